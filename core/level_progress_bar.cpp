#include "core/level_progress_bar.h"

#include <algorithm>

#include "core/names.h"
#include "core/runner.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"

namespace Corvane::Core {
namespace {

// A level without a finish (one that failed to build) is looked at again now and then, not
// every frame.
constexpr float kSearchSeconds = 0.5f;

}  // namespace

float LevelProgressBar::Progress(float z, float finishZ) {
    if (finishZ <= 0.0f) return 0.0f;
    return std::clamp(z / finishZ, 0.0f, 1.0f);
}

void LevelProgressBar::Update() {
    platform::Image* bar = fill.get();
    Runner* runner = Runner::Current();
    if (!bar || !runner) return;
    platform::GameObject* level = runner->LevelRoot();
    if (!level) return;
    if (level_.get() != &level->transform()) {
        // A new level (or the first): the bar starts over.
        level_ = level->transform();
        finish_ = nullptr;
        bar->fillAmount = 0.0f;
    }
    if (!finish_) {
        searchCooldown_ -= scene().time().deltaTime;
        if (searchCooldown_ > 0.0f) return;
        searchCooldown_ = kSearchSeconds;
        platform::Transform& root = level->transform();
        for (int i = 0; i < root.childCount(); ++i)
            if (platform::Transform* child = root.GetChild(i);
                child && child->gameObject().name() == ObjectNames::Finish)
                finish_ = *child;
        if (!finish_) return;
    }
    const float z = runner->RunnerTransform().position().z;
    bar->fillAmount = std::max(bar->fillAmount, Progress(z, finish_->position().z));
}

}  // namespace Corvane::Core
