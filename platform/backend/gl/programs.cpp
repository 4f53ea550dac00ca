/*
 * Builds the three shader programs one after another and then looks up their uniform locations,
 * which the passes use on every draw.
 */
#include "platform/backend/gl/programs.h"

#include "platform/backend/gl/shaders.h"

namespace platform {

GlPrograms::~GlPrograms() {
    // GL ignores program 0, so a partly built set can be deleted too.
    glDeleteProgram(surface);
    glDeleteProgram(sky);
    glDeleteProgram(overlay);
}

bool GlPrograms::Build(bool gles, std::string* error) {
    // Each build runs only if the one before succeeded, so `error` keeps the first failure and
    // testing `overlay` covers all three.
    surface = BuildProgram(GlShader::Surface, gles, error);
    sky = surface ? BuildProgram(GlShader::Sky, gles, error) : 0;
    overlay = sky ? BuildProgram(GlShader::Overlay, gles, error) : 0;
    if (!overlay) return false;

    auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    // The values fill the struct by position, so this order must match the field order in
    // programs.h.
    su = {loc(surface, "u_viewProj"),    loc(surface, "u_uvTransform"), loc(surface, "u_texture"),
          loc(surface, "u_textureMode"), loc(surface, "u_lit"),         loc(surface, "u_cameraPos"),
          loc(surface, "u_lightDir"),    loc(surface, "u_lightColor"),  loc(surface, "u_ambient"),
          loc(surface, "u_rim"),         loc(surface, "u_rimPower"),    loc(surface, "u_fog"),
          loc(surface, "u_fogRange")};
    sk = {loc(sky, "u_invViewProj"), loc(sky, "u_top"), loc(sky, "u_bottom"), loc(sky, "u_blend")};
    ov = {loc(overlay, "u_screen"), loc(overlay, "u_texture"), loc(overlay, "u_textureMode")};
    return true;
}

}  // namespace platform
