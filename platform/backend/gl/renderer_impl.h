#pragma once
// Inside GlRenderer: the GL resources it owns and the passes of a frame. renderer.cpp draws the
// scene's cameras from their render queues, overlay_pass.cpp draws screen-space lists on top.
#include <string>

#include "platform/backend/gl/programs.h"
#include "platform/backend/gl/render_target.h"
#include "platform/backend/gl/renderer.h"
#include "platform/backend/gl/resource_cache.h"
#include "platform/backend/gl/stream_buffers.h"
#include "platform/render/particle_list.h"
#include "platform/render/render_queue.h"

namespace platform {

class Camera;
class Material;
class RenderRegistry;
class RenderSettings;

struct GlRenderer::Impl {
    bool gles = false;
    GlPrograms programs;
    GlRenderTarget target;
    GlResourceCache resources;
    GlStreamBuffers buffers;

    RenderQueue queue;       // the camera being drawn
    ParticleList particles;  // the frame's particles, shared by its cameras
    RenderStats* stats = nullptr;
    bool hasFrame = false;
    int frameIndex = 0;

    bool Init(int wantedSamples, std::string* error);

    // --- a camera's pass (renderer.cpp) ---
    void RenderCamera(Camera& camera, const RenderRegistry& registry, const RenderSettings& settings,
                      double time);
    void DrawSky(const Material& sky, const glm::mat4& viewProjection);
    void DrawQueue(const RenderView& view, const RenderSettings& settings);
    void SetLighting(const MainLight& light, const RenderSettings& settings);
    void SetBlend(BlendMode blend);
    void SetCull(bool doubleSided, bool mirrored);
    void BindSurfaceTexture(GLuint id, QuadImage image);
    void DrawMeshBatch(const MeshDraw& draw, const DrawBatch& batch);
    void DrawQuads(const QuadDraw& draw);

    // --- screen-space triangles over the frame (overlay_pass.cpp) ---
    void DrawList2D(const DrawList& list);
};

}  // namespace platform
