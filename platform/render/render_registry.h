#pragma once
// The scene's lists of what the renderer and the camera system look at, kept by the components
// themselves as they are enabled and disabled, so a frame never searches the whole scene.
#include "platform/core/scene.h"
#include "platform/render/registry_list.h"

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
    RegistryList<RendererComponent> renderers;
    RegistryList<Camera> cameras;
    RegistryList<Light> lights;
    RegistryList<ParticleSystem> particleSystems;
    RegistryList<VirtualCamera> virtualCameras;

    template <typename T>
    static void Add(RegistryList<T>& list, T* item) {
        list.Add(item);
    }
    // Keeps the order of the rest (draw order and camera ties depend on it).
    template <typename T>
    static void Remove(RegistryList<T>& list, T* item) {
        list.Remove(item);
    }
};

}  // namespace platform
