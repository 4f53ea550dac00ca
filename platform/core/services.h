#pragma once
// The engine services a scene's behaviours reach through Scene::services().
// The engine (or a test fixture) owns them; a scene only refers to them.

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
};

}  // namespace platform
