#pragma once
// One hidden offscreen window and GL context shared by the render tests. Without a working GL
// context the tests fail loudly: a machine that cannot render must not pass them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backend/gl_renderer.h"
#include "platform/backend/sdl_window.h"

namespace render_test {

inline platform::SdlWindow* SharedWindow(std::string* error = nullptr) {
    static std::string why;
    static std::unique_ptr<platform::SdlWindow> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        platform::SdlWindowConfig config;
        config.width = 64;
        config.height = 64;
        config.hidden = true;
        config.vsync = false;
        return platform::SdlWindow::Create(config, &why);
    }();
    if (error) *error = why;
    return window.get();
}

// A renderer on the shared context; fails the calling test when there is none.
inline std::unique_ptr<platform::GlRenderer> MakeRenderer() {
    std::string error;
    platform::SdlWindow* window = SharedWindow(&error);
    if (!window) {
        ADD_FAILURE() << "no offscreen GL context: " << error;
        return nullptr;
    }
    window->MakeCurrent();
    auto renderer = platform::GlRenderer::Create(&error);
    if (!renderer) ADD_FAILURE() << "renderer could not start: " << error;
    return renderer;
}

inline std::string OutputPath(const std::string& name) {
    return std::string(RUNSHOT_BINARY_DIR) + "/" + name;
}

}  // namespace render_test
