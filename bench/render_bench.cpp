// Cost of rendering one frame offscreen (SDL's offscreen driver, Mesa): 2,000 mesh renderers
// sharing 10 meshes, in 10 colours of one lit material, all in view, with a few shadow casters.
// The counters report the draw calls, triangles and instances of the frame.
//
//   build/bench/render_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/backend/gl/renderer.h"
#include "platform/backend/sdl/window.h"
#include "platform/camera/camera.h"
#include "platform/core/scene.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

namespace {

// Members are destroyed in reverse order, so the renderer goes before the window it was created
// after.
struct Setup {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
};

// Built on the first call and then shared by both benchmarks. On failure the renderer stays null,
// which callers must check before drawing.
Setup& Gl() {
    static Setup setup = [] {
        Setup s;
        // The final 0 keeps a driver already set in the environment. It must come before the
        // window is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SdlWindowConfig config;
        config.hidden = true;
        config.vsync = false;
        // The window can be tiny because Render is given its own 540 by 960 size.
        config.width = config.height = 16;
        std::string error;
        s.window = SdlWindow::Create(config, &error);
        if (s.window) s.renderer = GlRenderer::Create(&error);
        if (!s.renderer) std::fprintf(stderr, "no GL: %s\n", error.c_str());
        return s;
    }();
    return setup;
}

// Builds a scene the caller owns, with the objects, a tagged camera and a light.
std::unique_ptr<Scene> Crowd(int objects) {
    auto scene = std::make_unique<Scene>();
    const std::shared_ptr<Mesh> meshes[10] = {
        Mesh::Cube(),
        Mesh::Sphere(),
        Mesh::Cylinder(),
        Mesh::Capsule(),
        Mesh::Cone(),
        Mesh::SawDisc(),
        Mesh::Quad(),
        Mesh::RoundedCube(),
        Mesh::Sphere(0.5f, 12, 8),
        Mesh::Cube({1, 0.5f, 2}),
    };
    for (int i = 0; i < objects; ++i) {
        GameObject& go = scene->CreateGameObject("Thing");
        // Fills rows of 40 along x, 5 rows high, in layers 3 apart along z. For i = 1234, x is 34
        // - 20 = 14, y is 30 % 5 = 0 and z is 6 * 3 + 5 = 23.
        go.transform().SetPosition({static_cast<float>(i % 40) - 20.0f, static_cast<float>((i / 40) % 5),
                                    static_cast<float>(i / 200) * 3.0f + 5.0f});
        go.transform().SetLocalScale(glm::vec3(0.6f));
        const float hue = static_cast<float>(i % 10) / 10.0f;
        // Mesh and hue both follow i % 10, so there are ten pairings, not a hundred: i = 1237
        // takes meshes[7] and colour (0.7, 0.3, 0.5).
        auto& r =
            go.AddComponent<MeshRenderer>(meshes[i % 10], Material("Lit", {hue, 1.0f - hue, 0.5f, 1.0f}));
        // With 2,000 objects this gives 20 casters, all using meshes[0].
        r.castShadows = i % 100 == 0;
    }
    GameObject& cam = scene->CreateGameObject("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 12, -14});
    cam.transform().LookAt(glm::vec3(0, 0, 18));
    cam.AddComponent<Camera>().fieldOfView = 70.0f;
    scene->CreateGameObject("Sun").AddComponent<Light>().transform().SetEulerAngles({50, 30, 0});
    return scene;
}

void Report(benchmark::State& state, const RenderStats& stats) {
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["instances"] = stats.instances;
}

void BM_RenderFrame(benchmark::State& state) {
    Setup& gl = Gl();
    // The return keeps the null renderer from being used below.
    if (!gl.renderer) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    auto scene = Crowd(static_cast<int>(state.range(0)));
    // The scene is stepped once, outside the loop, so its logic is not timed.
    scene->Frame(1.0f / 60.0f);
    gl.renderer->Render(*scene, 540, 960);  // uploads the meshes once
    gl.renderer->Finish();
    for (auto _ : state) {
        gl.renderer->Render(*scene, 540, 960);
        gl.renderer->Finish();
    }
    // Read after the loop, so the counters describe one frame rather than a sum.
    Report(state, gl.renderer->stats());
}
BENCHMARK(BM_RenderFrame)->Arg(2000)->Unit(benchmark::kMillisecond);

// Every object moves each frame, so every world matrix is recomputed.
void BM_RenderFrameMoving(benchmark::State& state) {
    Setup& gl = Gl();
    if (!gl.renderer) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    auto scene = Crowd(static_cast<int>(state.range(0)));
    // Gathered before timing, so the loop does not pay for walking the scene's list.
    std::vector<Transform*> transforms;
    for (GameObject* go : scene->RootObjects())
        transforms.push_back(&go->transform());
    float t = 0.0f;
    for (auto _ : state) {
        // Adds 0.9 degrees per iteration, so the angle differs from the previous frame's. Setting
        // the rotations is part of the measured time.
        t += 0.01f;
        for (Transform* tr : transforms)
            tr->SetLocalEulerAngles({0.0f, t * 90.0f, 0.0f});
        gl.renderer->Render(*scene, 540, 960);
        gl.renderer->Finish();
    }
    Report(state, gl.renderer->stats());
}
BENCHMARK(BM_RenderFrameMoving)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
