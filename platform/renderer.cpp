/*
 * Saves the frame from ReadPixels as a PNG, returning false when there is no frame or writing
 * fails.
 */
#include "platform/renderer.h"

#include "platform/log.h"
#include "platform/texture.h"

namespace platform {

bool Renderer::SaveScreenshot(const std::string& path) {
    std::shared_ptr<Texture> frame = ReadPixels();
    if (!frame) {
        Log::Warning("screenshot {} not written: nothing has been rendered", path);
        return false;
    }
    return frame->SavePng(path);
}

}  // namespace platform
