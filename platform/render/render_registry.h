#pragma once
// The scene's lists of what the renderer and the camera system look at, kept by the components
// themselves as they are enabled and disabled, so a frame never searches the whole scene.
#include <algorithm>
#include <vector>

#include "platform/core/scene.h"

namespace platform {

class RendererComponent;
class Camera;
class Light;
class ParticleSystem;
class VirtualCamera;

class RenderRegistry : public SceneModule {
  public:
    // The scene's registry, made on first use.
    static RenderRegistry& Of(Scene& scene) {
        if (auto* r = scene.GetModule<RenderRegistry>()) return *r;
        return scene.AddModule<RenderRegistry>();
    }

    // Active in the hierarchy (their own enabled flags are checked by the users).
    std::vector<RendererComponent*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<VirtualCamera*> virtualCameras;

    template <typename T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    // Keeps the order of the rest (draw order and camera ties depend on it).
    template <typename T>
    static void Remove(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
};

}  // namespace platform
