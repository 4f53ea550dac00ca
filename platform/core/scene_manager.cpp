#include "platform/core/scene_manager.h"

#include "platform/core/log.h"

namespace platform {

SceneManager::SceneManager(Services services, uint64_t seed) : services_(services), seed_(seed) {
    services_.scenes = this;
    scene_ = std::make_unique<Scene>(services_, seed_);
}

SceneManager::~SceneManager() {
    scene_.reset();
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    builders_[buildIndex] = {std::move(name), std::move(builder)};
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!Has(buildIndex)) {
        Log::Warning("no scene with build index {}", buildIndex);
        return false;
    }
    pendingIndex_ = buildIndex;
    return true;
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    if (!Has(buildIndex)) {
        Log::Warning("no scene with build index {}", buildIndex);
        return false;
    }
    pendingIndex_ = -1;
    if (scene_ && activeIndex_ >= 0 && onSceneUnloading) onSceneUnloading(*scene_);
    // The clock carries over, as game time does across scene loads.
    Time carried = scene_ ? scene_->time() : Time{};
    carried.deltaTime = 0.0f;
    carried.inFixedStep = false;
    // A fresh random stream per load keeps runs reproducible from the seed alone.
    const uint64_t seed = seed_ + static_cast<uint64_t>(loadCount_);
    scene_.reset();
    scene_ = std::make_unique<Scene>(services_, seed);
    scene_->time() = carried;
    activeIndex_ = buildIndex;
    activeName_ = builders_[buildIndex].name;
    ++loadCount_;
    if (onSceneCreated) onSceneCreated(*scene_);
    // A scene wakes as a whole, once its builder has made every object.
    scene_->BeginBuild();
    builders_[buildIndex].builder(*scene_);
    scene_->EndBuild();
    return true;
}

void SceneManager::Frame(float unscaledDeltaTime) {
    scene_->Frame(unscaledDeltaTime);
    if (pendingIndex_ >= 0) LoadSceneNow(pendingIndex_);
}

}  // namespace platform
