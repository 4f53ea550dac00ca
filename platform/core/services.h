#pragma once
// The engine services a scene's behaviours reach through Scene::services().
// The engine (or a test fixture) owns them; a scene only refers to them.
#include <memory>

namespace platform {

class SettingsStore;
class RemoteConfig;
class Analytics;
class Resources;
class Haptics;
class TemplateLibrary;
class SceneManager;
class Input;
class AudioSystem;
class PhysicsBackend;

// Makes the backend of a scene's physics world; the program chooses it (Bullet).
using PhysicsBackendFactory = std::unique_ptr<PhysicsBackend> (*)();

struct Services {
    SettingsStore* settings = nullptr;
    RemoteConfig* remoteConfig = nullptr;
    Analytics* analytics = nullptr;
    Resources* resources = nullptr;
    Haptics* haptics = nullptr;
    TemplateLibrary* templates = nullptr;
    SceneManager* scenes = nullptr;
    Input* input = nullptr;        // pointer, keys and touches of this frame
    AudioSystem* audio = nullptr;  // the mixer behind every audio source
    // Used when a scene's physics world is first needed; null where nothing uses physics.
    PhysicsBackendFactory physics = nullptr;
};

}  // namespace platform
