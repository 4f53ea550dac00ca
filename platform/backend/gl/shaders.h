#pragma once
// The renderer's GLSL, written once for GLSL 3.30 core and GLSL ES 3.00: the version line (and
// nothing else) differs, so the same shaders run on desktop GL and in WebGL 2.
#include "platform/backend/gl/gl_api.h"

#include <cstddef>
#include <string>

#include "platform/render/render_queue.h"

namespace platform {

// Vertex attribute slots shared by every 3D program.
enum GlAttribute : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrColor = 3,
    kAttrInstanceModel = 4,  // four vec4 columns: 4..7
    kAttrInstanceColor = 8,
};

// What the surface program reads per vertex (meshes and the queue's quads alike) and per instance.
using GlVertex = QuadVertex;
static_assert(sizeof(DrawInstance) == sizeof(glm::vec4) * 5, "DrawInstance is read as five vec4");

// Points the vertex attributes of the bound vertex array at the bound GL_ARRAY_BUFFER of GlVertex,
// and turns on the per-instance attributes.
void SetupVertexAttributes();
// Points the per-instance attributes of the bound vertex array at `first` onwards in `buffer`, a
// buffer of DrawInstance.
void PointInstanceAttributes(GLuint buffer, size_t first);

enum class GlShader { Surface, Sky, Overlay };

struct GlShaderSource {
    const char* vertex;
    const char* fragment;
};

GlShaderSource GetShaderSource(GlShader shader);

// Compiles and links a program with the version line for the current context (ES or desktop);
// 0 and a message naming the shader and the compiler's complaint on failure.
GLuint BuildProgram(GlShader shader, bool gles, std::string* error);

}  // namespace platform
