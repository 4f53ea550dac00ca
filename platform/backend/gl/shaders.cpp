/*
 * Keeps the GLSL of three programs, builds them, and describes to GL how vertex and instance data
 * feed them. BuildProgram takes a source pair from GetShaderSource, puts the version line in
 * front, compiles both stages through Compile and links them. The layout locations in the shader
 * text must agree with the kAttr constants used by the attribute functions, since nothing looks
 * them up by name. SetupVertexAttributes prepares a vertex array, and PointInstanceAttributes must
 * then aim its instance slots at a buffer before an instanced draw.
 */
#include "platform/backend/gl/shaders.h"

#include <vector>

namespace platform {

namespace {

// Lit, unlit, scrolling and transparent surfaces; one instance per mesh renderer (model matrix
// and colour per instance), or a single identity instance for geometry built on the CPU.
const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_color;

uniform mat4 u_viewProj;
uniform vec4 u_uvTransform;  // xy tiling, zw offset

out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;

void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Normals through the inverse scale: exact for rotation and scale without shear.
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    v_normal = m * (a_normal / max(s2, vec3(1e-12)));
    v_worldPos = world.xyz;
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
    v_color = a_color * i_color;
    gl_Position = u_viewProj * world;
}
)";

// Lighting blends from u_ambient to u_lightColor by wrap: a normal facing the light gives 1,
// side-on gives 0.5 and a blend of 0.25 * 0.35 + 0.5 * 0.65 = 0.41, facing away gives 0. Back
// faces flip their normal first, so both sides of a thin surface are lit. Fog comes last, over lit
// and unlit colours alike: with a range of 10 to 30, a point 15 away is a quarter fogged. The 1e-4
// floor avoids dividing by zero when start and end are equal. Alpha is left as texture times
// colour.
const char* kSurfaceFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_texture;
uniform int u_textureMode;  // 0: RGBA, 1: red channel as alpha (font atlas)
uniform float u_lit;        // 1: lit, 0: unlit
uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;    // direction the light travels
uniform vec3 u_lightColor;  // colour of the fully lit side
uniform vec3 u_ambient;     // colour of the side turned away
uniform vec4 u_rim;         // rgb colour, a strength
uniform float u_rimPower;
uniform vec4 u_fog;         // rgb colour, a: 1 when on
uniform vec2 u_fogRange;    // start, end

layout(location = 0) out vec4 o_color;

void main() {
    vec4 texel = texture(u_texture, v_uv);
    if (u_textureMode == 1) texel = vec4(1.0, 1.0, 1.0, texel.r);
    vec4 base = texel * v_color;
    vec3 color = base.rgb;
    if (u_lit > 0.5) {
        vec3 n = normalize(v_normal);
        vec3 v = normalize(u_cameraPos - v_worldPos);
        if (!gl_FrontFacing) n = -n;
        // Half-Lambert: the light wraps round the shape, so nothing goes flat black.
        float wrap = dot(n, -u_lightDir) * 0.5 + 0.5;
        vec3 light = mix(u_ambient, u_lightColor, wrap * wrap * 0.35 + wrap * 0.65);
        float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), u_rimPower) * u_rim.a;
        color = color * light + u_rim.rgb * rim * (0.35 + 0.65 * wrap);
    }
    if (u_fog.a > 0.5) {
        float d = length(u_cameraPos - v_worldPos);
        float f = clamp((d - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 1e-4), 0.0, 1.0);
        color = mix(color, u_fog.rgb, f);
    }
    o_color = vec4(color, base.a);
}
)";

// The sky: one triangle over the screen, coloured by how far up the view direction points.
const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel is taken back to the world on the near (-1) and far (1) planes, and the difference
// after the divide by w is the view direction. The triangle's corners are (-1,-1), (3,-1) and
// (-1,3), so v_ndc runs from -1 to 1 across the screen. u_blend.x must be less than u_blend.y, as
// smoothstep is undefined otherwise; with 0 and 0.5, a direction y of 0.25 gives an even mix.
const char* kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_invViewProj;
uniform vec4 u_top;
uniform vec4 u_bottom;
uniform vec2 u_blend;  // elevation (direction y) where the bottom colour ends and the top one is full
layout(location = 0) out vec4 o_color;
void main() {
    vec4 a = u_invViewProj * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float t = smoothstep(u_blend.x, u_blend.y, dir.y);
    o_color = mix(u_bottom, u_top, t);
}
)";

// Screen-space draw lists (UI, overlays): pixels with the origin at the bottom-left.
const char* kOverlayVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// In mode 1 the texel becomes white with the red channel as alpha, so glyphs take the vertex
// colour: red 0.5 under alpha 0.8 comes out at alpha 0.4.
const char* kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_textureMode;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 texel = texture(u_texture, v_uv);
    if (u_textureMode == 1) texel = vec4(1.0, 1.0, 1.0, texel.r);
    o_color = texel * v_color;
}
)";

const char* Name(GlShader shader) {
    switch (shader) {
        case GlShader::Surface:
            return "surface";
        case GlShader::Sky:
            return "sky";
        case GlShader::Overlay:
            return "overlay";
    }
    return "?";
}

// Returns a shader object the caller must delete, or 0 after deleting it here. `log` is written
// only on failure.
GLuint Compile(GLenum stage, const std::string& source, std::string& log) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so reading it as a string below works even when the driver
        // reports an empty log.
        std::vector<char> buf(static_cast<size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, buf.data());
        log = buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlShaderSource GetShaderSource(GlShader shader) {
    switch (shader) {
        case GlShader::Surface:
            return {kSurfaceVertex, kSurfaceFragment};
        case GlShader::Sky:
            return {kSkyVertex, kSkyFragment};
        case GlShader::Overlay:
            return {kOverlayVertex, kOverlayFragment};
    }
    return {"", ""};
}

// glVertexAttribPointer records the GL_ARRAY_BUFFER bound at the time of the call, so both the
// vertex array and its vertex buffer must be bound before this runs.
void SetupVertexAttributes() {
    const GLsizei stride = sizeof(GlVertex);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, position)));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, normal)));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, uv)));
    glEnableVertexAttribArray(kAttrColor);
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, color)));
    // Slots 4 to 8: four matrix columns and the colour. Divisor 1 advances them once per instance
    // instead of once per vertex. They have no pointers yet; PointInstanceAttributes sets those.
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(kAttrInstanceModel + i);
        glVertexAttribDivisor(kAttrInstanceModel + i, 1);
    }
}

// Moves the start of the instance data by shifting the pointers, because GL 3.3 and ES 3.0 draws
// have no base-instance argument. An instance is 80 bytes, so `first` = 3 puts the base at 240 and
// the matrix columns at 240, 256, 272 and 288. The pointers stay in the vertex array until set
// again, and `buffer` is left bound to GL_ARRAY_BUFFER.
void PointInstanceAttributes(GLuint buffer, size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(DrawInstance);
    const size_t base = first * sizeof(DrawInstance);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kAttrInstanceModel + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
    glVertexAttribPointer(kAttrInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(DrawInstance, color)));
}

// The caller owns the returned program. `error` may be null and is left alone on success.
GLuint BuildProgram(GlShader shader, bool gles, std::string* error) {
    const GlShaderSource src = GetShaderSource(shader);
    // The version directive has to come before any other code, hence in front of the source. ES
    // fragment shaders have no default float precision; desktop GLSL accepts the precision lines
    // without effect.
    const std::string header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                    : "#version 330 core\nprecision highp float;\nprecision highp int;\n";
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, header + src.vertex, log);
    if (!vs) {
        if (error) *error = std::string("vertex shader \"") + Name(shader) + "\": " + log;
        return 0;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + src.fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        if (error) *error = std::string("fragment shader \"") + Name(shader) + "\": " + log;
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Once attached, the shaders are only marked for deletion here and go when the program does,
    // so this holds for a failed link too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(static_cast<size_t>(std::max(len, 1)));
        glGetProgramInfoLog(program, len, nullptr, buf.data());
        if (error) *error = std::string("program \"") + Name(shader) + "\" does not link: " + buf.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace platform
