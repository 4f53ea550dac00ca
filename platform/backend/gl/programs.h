#pragma once
// The renderer's three GL programs and the uniform locations it sets on them.
#include "platform/backend/gl/gl_api.h"

#include <string>

namespace platform {

class GlPrograms {
  public:
    GlPrograms() = default;
    GlPrograms(const GlPrograms&) = delete;
    GlPrograms& operator=(const GlPrograms&) = delete;
    ~GlPrograms();

    // Builds every program for the current context; false, with the first failure in `error`.
    bool Build(bool gles, std::string* error);

    GLuint surface = 0, sky = 0, overlay = 0;

    // Lit, unlit and blended meshes and the queue's quads.
    struct {
        GLint viewProj, uvTransform, texture, textureMode, lit, cameraPos, lightDir, lightColor, ambient, rim,
            rimPower, fog, fogRange;
    } su{};
    // The sky's gradient, drawn as one triangle over the whole view.
    struct {
        GLint invViewProj, top, bottom, blend;
    } sk{};
    // Screen-space draw lists.
    struct {
        GLint screen, texture, textureMode;
    } ov{};
};

}  // namespace platform
