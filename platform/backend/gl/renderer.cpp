// A frame: each enabled camera clears, draws its sky, then executes its render queue; the UI's
// draw list goes on top and the multisampled target is resolved.
#include "platform/backend/gl/renderer.h"

#include "platform/backend/gl/gl_api.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/backend/gl/renderer_impl.h"
#include "platform/camera/camera.h"
#include "platform/core/scene.h"
#include "platform/fx/camera_shake.h"
#include "platform/fx/particle_system.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "platform/ui/system.h"

namespace platform {

bool GlRenderer::Impl::Init(int wantedSamples, std::string* error) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // OpenGL ES contexts name themselves in the version string; the flag tells Build which kind of
    // shader to make.
    gles = version && std::strstr(version, "OpenGL ES") != nullptr;
    if (!programs.Build(gles, error)) return false;
    buffers.Create();
    target.ChooseSamples(wantedSamples);
    // This failure writes no message, so Create supplies its general one.
    return glGetError() == GL_NO_ERROR;
}

// Draws one camera into its part of the target: clear, sky, then queue. The target must be bound
// and sized already.
void GlRenderer::Impl::RenderCamera(Camera& camera, const RenderRegistry& registry,
                                    const RenderSettings& settings, double time) {
    const int width = target.width(), height = target.height();
    // The camera gets the target's size before its pixel size and view are asked for.
    camera.SetTargetSize(width, height);
    const glm::vec4 r = camera.rect;
    // The rectangle holds fractions of the target: x 0.5 of a width of 1920 starts at pixel 960.
    const GLint vx = static_cast<GLint>(r.x * width), vy = static_cast<GLint>(r.y * height);
    const GLsizei vw = camera.pixelWidth(), vh = camera.pixelHeight();
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor, which keeps this camera's clear off its
    // neighbours.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);

    RenderView view = camera.renderView();
    // Shifted before the sky and the queue take the view, so both follow the shake.
    if (const auto* shake = camera.GetComponent<CameraShake>()) view.ShiftEye(shake->currentOffset());

    // glClear leaves depth untouched while depth writes are masked off, as they are after a
    // blended draw.
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags != CameraClearFlags::Nothing) {
        const glm::vec4 c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The background colour has been cleared by now, so it remains visible when the settings hold
    // no skybox.
    if (camera.clearFlags == CameraClearFlags::Skybox && settings.skybox)
        DrawSky(*settings.skybox, view.viewProjection);

    // The queue is rebuilt for each camera, while `particles` was filled once by Render for the
    // whole frame.
    queue.Build(view, registry, settings, particles, time);
    DrawQueue(view, settings);
}

// With the depth test off nothing is written to the depth buffer either, so everything drawn later
// is unaffected by the sky.
void GlRenderer::Impl::DrawSky(const Material& sky, const glm::mat4& viewProjection) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(programs.sky);
    // The inverse takes points on the screen back into the world.
    const glm::mat4 inv = glm::inverse(viewProjection);
    glUniformMatrix4fv(programs.sk.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform4fv(programs.sk.top, 1,
                 glm::value_ptr(sky.GetColor("_TopColor", glm::vec4(0.43f, 0.78f, 1, 1))));
    glUniform4fv(programs.sk.bottom, 1,
                 glm::value_ptr(sky.GetColor("_BottomColor", glm::vec4(1, 0.85f, 0.91f, 1))));
    const glm::vec4 blend = sky.GetVector("_Blend", glm::vec4(-0.25f, 0.45f, 0, 0));
    glUniform2f(programs.sk.blend, blend.x, blend.y);
    // The triangle takes no vertex attributes, but a core profile still needs a vertex array bound
    // to draw.
    glBindVertexArray(buffers.emptyVertexArray());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats->drawCalls++;
    stats->triangles++;
}

// Draws the built queue in the order opaque, shadows, transparent. Instances and quads are
// uploaded once up front, and each batch then only points at its part.
void GlRenderer::Impl::DrawQueue(const RenderView& view, const RenderSettings& settings) {
    buffers.UploadInstances(queue.instances());
    if (!queue.quadIndices().empty()) buffers.UploadQuads(queue.quadVertices(), queue.quadIndices());

    // Uniforms go to the program in use, so this precedes SetLighting and all the draws below.
    glUseProgram(programs.surface);
    glUniformMatrix4fv(programs.su.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(programs.su.cameraPos, 1, glm::value_ptr(view.position));
    glUniform1i(programs.su.texture, 0);
    SetLighting(queue.light(), settings);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two surfaces at the same depth the one drawn later shows.
    glDepthFunc(GL_LEQUAL);

    // The environment is read once per process. When the variable is set, each camera's queue is
    // listed on stderr before it is drawn; the drawing itself does not change.
    static const bool dump = std::getenv("R2_DUMP") != nullptr;
    if (dump) {
        std::fprintf(stderr, "FRAME\n");
        for (const DrawBatch& b : queue.opaqueBatches()) {
            const MeshDraw& d = queue.opaque()[b.item];
            std::fprintf(stderr, "O mesh=%p v=%zu idx=%u n=%zu tex=%p lit=%d ds=%d mir=%d uv=%g,%g,%g,%g mat=%s\n", (void*)d.key.mesh, d.mesh->positions.size(), d.key.indexCount, b.instanceCount, (void*)d.key.texture, d.key.lit, d.key.doubleSided, d.key.mirrored, d.key.uvTransform.x, d.key.uvTransform.y, d.key.uvTransform.z, d.key.uvTransform.w, d.material ? d.material->shader.c_str() : "-");
        }
        for (const DrawBatch& b : queue.transparentBatches()) {
            const TransparentDraw& t = queue.transparent()[b.item];
            if (t.isQuads) std::fprintf(stderr, "TQ order=%d stage=%d depth=%g img=%d blend=%d\n", t.order, (int)t.stage, t.depth, (int)t.quads.image, (int)t.quads.blend);
            else std::fprintf(stderr, "TM order=%d depth=%g mesh=%p v=%zu n=%zu tex=%p blend=%d lit=%d ds=%d a=%g\n", t.order, t.depth, (void*)t.mesh.key.mesh, t.mesh.mesh->positions.size(), b.instanceCount, (void*)t.mesh.key.texture, (int)t.mesh.key.blend, t.mesh.key.lit, t.mesh.key.doubleSided, t.mesh.instance.color.a);
        }
    }
    // Opaque batches come first because they write the depth that shadows and transparent draws
    // are tested against.
    for (const DrawBatch& b : queue.opaqueBatches())
        DrawMeshBatch(queue.opaque()[b.item], b);
    for (const QuadDraw& merged : queue.mergedOpaque())
        DrawQuads(merged);

    if (queue.shadowBatch().instanceCount > 0) {
        // Pulled towards the camera so the discs win over the ground they lie on.
        glEnable(GL_POLYGON_OFFSET_FILL);
        // The first value scales with the polygon's depth slope, the second counts the smallest
        // depth steps: a polygon without slope moves 4 steps nearer.
        glPolygonOffset(-1.0f, -4.0f);
        DrawMeshBatch(queue.shadowDraw(), queue.shadowBatch());
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Kept in the queue's order, since blending depends on what is already there. Quads and meshes
    // share one list so that they can interleave.
    for (const DrawBatch& b : queue.transparentBatches()) {
        const TransparentDraw& t = queue.transparent()[b.item];
        if (t.isQuads) {
            DrawQuads(t.quads);
        } else {
            DrawMeshBatch(t.mesh, b);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The scissor limits blits as well. DrawList2D returns early on an empty list, and Resolve
    // would then copy only this camera's rectangle.
    glDisable(GL_SCISSOR_TEST);
}

// Sets the uniforms that hold for the whole queue; the surface program must be in use.
void GlRenderer::Impl::SetLighting(const MainLight& light, const RenderSettings& settings) {
    const auto& su = programs.su;
    glUniform3fv(su.lightDir, 1, glm::value_ptr(light.direction));
    glUniform3fv(su.lightColor, 1, glm::value_ptr(light.color));
    glUniform3fv(su.ambient, 1, glm::value_ptr(glm::vec3(settings.ambientColor)));
    glUniform4f(su.rim, settings.rimColor.r, settings.rimColor.g, settings.rimColor.b, settings.rimStrength);
    glUniform1f(su.rimPower, settings.rimPower);
    // The fourth component is the fog switch, 1 or 0, not an alpha.
    glUniform4f(su.fog, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b,
                settings.fog ? 1.0f : 0.0f);
    glUniform2f(su.fogRange, settings.fogStart, settings.fogEnd);
}

// Sets blending and depth writes together: opaque draws write depth, blended ones are tested
// against it without writing, so they do not hide each other.
void GlRenderer::Impl::SetBlend(BlendMode b) {
    if (b == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Alpha mixes by source alpha. The remaining mode adds light and keeps the target's alpha: 0.4
    // at alpha 0.5 over 0.3 gives 0.5.
    if (b == BlendMode::Alpha)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

void GlRenderer::Impl::SetCull(bool doubleSided, bool mirrored) {
    // The front face is left as it was; the next single-sided draw sets it again.
    if (doubleSided) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors z (left-handed world, right-handed GL), so outward faces turn clockwise
    // on screen; a mirroring model matrix turns them back.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
}

void GlRenderer::Impl::BindSurfaceTexture(GLuint id, QuadImage image) {
    glActiveTexture(GL_TEXTURE0);
    // DrawQueue has pointed the sampler at unit 0, so the texture has to be bound there. TextureId
    // and FontTexture return a cached id without binding it.
    glBindTexture(GL_TEXTURE_2D, id);
    // The surface program's texture modes: 0 colour, 1 coverage from the single channel.
    glUniform1i(programs.su.textureMode, image == QuadImage::FontAtlas ? 1 : 0);
}

// One instanced call of the batch's instances.
void GlRenderer::Impl::DrawMeshBatch(const MeshDraw& d, const DrawBatch& batch) {
    const DrawKey& k = d.key;
    // Leaves the mesh's vertex array bound. Attribute pointers belong to the bound array, so
    // PointInstances must follow.
    resources.MeshVertexArray(d.mesh);
    // OpenGL 3.3 and ES 3.0 draw calls take no base instance, so the batch's start is set through
    // the attributes instead.
    buffers.PointInstances(batch.firstInstance);
    SetBlend(k.blend);
    SetCull(k.doubleSided, k.mirrored);
    glUniform1f(programs.su.lit, k.lit ? 1.0f : 0.0f);
    glUniform4fv(programs.su.uvTransform, 1, glm::value_ptr(k.uvTransform));
    BindSurfaceTexture(resources.TextureId(d.texture), QuadImage::Texture);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(k.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(k.firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(batch.instanceCount));
    stats->drawCalls++;
    stats->instances += static_cast<int>(batch.instanceCount);
    // Triangles per instance times instances: 36 indices and 10 instances give 12 * 10 = 120.
    stats->triangles += static_cast<int>(k.indexCount / 3 * batch.instanceCount);
}

// Draws a range of the quads uploaded by DrawQueue as a single instance, through the same program
// and state as the meshes.
void GlRenderer::Impl::DrawQuads(const QuadDraw& d) {
    glBindVertexArray(buffers.quadVertexArray());
    buffers.PointInstances(0);  // the identity instance
    SetBlend(d.blend);
    SetCull(d.doubleSided, false);  // the quads are in world space: no mirroring left to undo
    glUniform1f(programs.su.lit, d.lit ? 1.0f : 0.0f);
    glUniform4fv(programs.su.uvTransform, 1, glm::value_ptr(d.uvTransform));
    BindSurfaceTexture(
        d.image == QuadImage::FontAtlas ? resources.FontTexture() : resources.TextureId(d.texture), d.image);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(d.firstIndex) * sizeof(uint32_t)), 1);
    stats->drawCalls++;
    // Adds the draw's mesh count, not the one instance GL sees, so merging does not lower the
    // figure.
    stats->instances += static_cast<int>(d.meshCount);
    stats->triangles += static_cast<int>(d.indexCount / 3);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because deleting the unique_ptr needs the complete Impl. The members' destructors
// call GL, so the context must still be current.
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error, int msaaSamples) {
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    // Set before anything draws, as the passes count through this pointer. It stays valid when the
    // unique_ptr moves, because the renderer itself does not.
    r->impl_->stats = &r->stats_;
    std::string why;
    if (!r->impl_->Init(msaaSamples, &why)) {
        if (error) *error = why.empty() ? "the GL context lacks what the renderer needs" : why;
        return nullptr;
    }
    return r;
}

int GlRenderer::msaaSamples() const {
    return impl_->target.samples();
}

void GlRenderer::Finish() {
    glFinish();
}

// Draws the scene's whole frame: sizes the target, sorts the cameras, gathers particles, draws
// each camera, lays the UI on top and resolves.
void GlRenderer::Render(Scene& scene, int width, int height) {
    // A window of size 0 still gets a target of one pixel.
    width = std::max(width, 1);
    height = std::max(height, 1);
    Impl& d = *impl_;
    // The counts start over here only, so a later DrawOverlay adds to the same frame's figures.
    stats_ = {};
    d.target.Ensure(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, d.target.drawFbo());

    RenderSettings& settings = RenderSettings::Of(scene);
    settings.screenSize = {width, height};
    RenderRegistry& registry = RenderRegistry::Of(scene);

    std::vector<Camera*> cameras;
    for (Camera* c : registry.cameras)
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    // Lower depth is drawn first and so ends up underneath. The stable sort keeps cameras of equal
    // depth in registry order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    // Gathered once, before the cameras, because every camera's queue reads the same list.
    d.particles.Clear();
    for (const ParticleSystem* ps : registry.particleSystems)
        if (ps->isActiveAndEnabled() && !ps->particles().empty()) ps->AppendTo(d.particles);

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // The target is reused between frames, so when the first camera does not clear colour, or
    // there is none, the last frame would show through.
    if (cameras.empty() || cameras.front()->clearFlags == CameraClearFlags::Depth ||
        cameras.front()->clearFlags == CameraClearFlags::Nothing) {
        // The sky's lower colour stands in as background, or black without a skybox or that
        // property.
        const glm::vec4 c = settings.skybox ? settings.skybox->GetColor("_BottomColor", glm::vec4(0, 0, 0, 1))
                                            : glm::vec4(0, 0, 0, 1);
        glClearColor(c.r, c.g, c.b, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cameras) {
        d.RenderCamera(*c, registry, settings, scene.time().time);
        stats_.cameras++;
    }

    if (auto* ui = scene.GetModule<UiSystem>()) d.DrawList2D(ui->drawList());
    d.target.Resolve();
    d.hasFrame = true;
    // Dropped meshes and textures are looked for on frame 120, 240 and so on, so their GL objects
    // can outlive them by up to 120 frames.
    if (++d.frameIndex % 120 == 0) d.resources.Collect();
}

// Adds to the frame already drawn and resolves again; repeated calls build up until the next
// Render. Before the first Render there is nothing to draw on.
void GlRenderer::DrawOverlay(const DrawList& list) {
    Impl& d = *impl_;
    if (!d.hasFrame) return;
    glBindFramebuffer(GL_FRAMEBUFFER, d.target.drawFbo());
    d.DrawList2D(list);
    d.target.Resolve();
}

// Returns null before the first Render. The rows come as GL delivers them, bottom row first.
std::shared_ptr<Texture> GlRenderer::ReadPixels() {
    Impl& d = *impl_;
    if (!d.hasFrame) return nullptr;
    const int width = d.target.width(), height = d.target.height();
    auto tex = std::make_shared<Texture>(width, height);
    // glReadPixels cannot read a multisampled framebuffer, so the resolved one is read.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.target.resolveFbo());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, tex->mutablePixels().data());
    glBindFramebuffer(GL_FRAMEBUFFER, d.target.drawFbo());
    // What is on screen is opaque, whatever alpha the blending left behind.
    auto& px = tex->mutablePixels();
    // Alpha is the fourth byte of each pixel: indices 3, 7, 11 and so on.
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    tex->MarkChanged();
    return tex;
}

// Fills the whole window, stretching each axis on its own. The clear leaves it black when no frame
// exists yet.
void GlRenderer::Present(int drawableWidth, int drawableHeight) {
    Impl& d = *impl_;
    const int width = d.target.width(), height = d.target.height();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.target.resolveFbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (d.hasFrame) {
        // Equal sizes copy pixel for pixel; 1280x720 shown at 2560x1440 is filtered.
        const bool same = drawableWidth == width && drawableHeight == height;
        glBlitFramebuffer(0, 0, width, height, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                          same ? GL_NEAREST : GL_LINEAR);
    }
    // The window stays bound; Render, DrawOverlay and ReadPixels bind their own framebuffers.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
