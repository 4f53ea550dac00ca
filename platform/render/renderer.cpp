/*
 * Saves the last frame by handing the backend's pixel readback to the texture's PNG writer.
 */
#include "platform/render/renderer.h"

#include "platform/render/texture.h"

namespace platform {

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) {
    std::shared_ptr<Texture> frame = ReadPixels();
    if (!frame) {
        // A null `error` is allowed; the result alone then tells of failure.
        if (error) *error = "nothing has been rendered";
        return false;
    }
    return frame->SavePng(path, error);
}

}  // namespace platform
