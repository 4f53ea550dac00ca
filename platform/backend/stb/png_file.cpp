/*
 * Saves and loads whole images through stb in a single call, with pixels tightly packed at four
 * bytes each.
 */
#include "platform/backend/stb/png_file.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>

namespace platform::PngFile {

bool Write(const std::string& path, int width, int height, const uint8_t* rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

bool Read(const std::string& path, Image& image, std::string& error) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb convert to RGBA whatever channels the file has, which the size copied
    // below relies on.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = stbi_failure_reason();
        return false;
    }
    image.width = w;
    image.height = h;
    image.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace platform::PngFile
