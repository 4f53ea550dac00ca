#pragma once
// PNG files over stb_image and stb_image_write (kept out of the engine's headers). Pixels are
// RGBA, 8 bits a channel, row 0 at the top as in the file.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::PngFile {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// False when the file could not be written.
bool Write(const std::string& path, int width, int height, const uint8_t* rgba);
// False, with `error` set, when the file could not be read as an image.
bool Read(const std::string& path, Image& image, std::string& error);

}  // namespace platform::PngFile
