#pragma once
// Scenes by build index. A load requested during a frame happens after that frame ends: every
// object of the old scene is destroyed and the new one is built by its registered builder.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/scene.h"

namespace platform {

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    SceneManager(Services services, uint64_t seed);
    ~SceneManager();

    void Register(int buildIndex, std::string name, Builder builder);
    bool Has(int buildIndex) const { return builders_.count(buildIndex) > 0; }
    int sceneCountInBuildSettings() const { return static_cast<int>(builders_.size()); }

    // Deferred to the end of the current frame; false (with a warning) for an unknown index.
    bool LoadScene(int buildIndex);
    // Replaces the current scene right now (start-up, tests); not from inside a frame.
    bool LoadSceneNow(int buildIndex);

    Scene& scene() { return *scene_; }
    int activeBuildIndex() const { return activeIndex_; }
    const std::string& activeName() const { return activeName_; }
    // Scenes built since start, the first one included.
    int loadCount() const { return loadCount_; }
    bool loadPending() const { return pendingIndex_ >= 0; }

    // One frame of the current scene, then any load it asked for.
    void Frame(float unscaledDeltaTime);

    // Called before the new scene's builder runs (modules such as physics attach here).
    std::function<void(Scene&)> onSceneCreated;
    // Called with the current scene just before a load replaces it, while all of it still exists.
    std::function<void(Scene&)> onSceneUnloading;

  private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    Services services_;
    uint64_t seed_;
    std::map<int, Entry> builders_;
    std::unique_ptr<Scene> scene_;
    int activeIndex_ = -1;
    std::string activeName_;
    int pendingIndex_ = -1;
    int loadCount_ = 0;
};

}  // namespace platform
