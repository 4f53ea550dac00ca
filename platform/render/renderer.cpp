/*
 * Writes the backend's ReadPixels result out as a PNG, so this code needs no graphics API.
 */
#include "platform/render/renderer.h"

#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace platform {

bool Renderer::SaveScreenshot(const std::string& path) {
    std::shared_ptr<Texture> frame = ReadPixels();
    // Null must stop here, before the dereference below.
    if (!frame) {
        Log::Warning("screenshot {} not written: nothing has been rendered", path);
        return false;
    }
    return frame->SavePng(path);
}

}  // namespace platform
