/*
 * Turns the wheel, shows the current offer and settles it once, by claim or by refusal. The
 * multiplier is kept in the handle, so the labels and the claim read the same field. Both answers
 * are recorded in claimed_ before the scene loads, and the first one blocks any other.
 */
#include "economy/spin_wheel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/core.h"
#include "core/game_data.h"
#include "economy/handle.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace Corvane::Tools::SpinWheel {
namespace {

constexpr int kGameScene = 1;
constexpr float kDegreesPerSecond = 180.0f;

}  // namespace

float SpinWheel::Multiplier() const {
    return handle ? handle->multiplier : 1.0f;
}

int SpinWheel::Bonus() const {
    const Core::GameData* data = Core::CORE::Data.get();
    const float earnings = data ? static_cast<float>(data->totalMoneyFromLevel()) : 0.0f;
    // Truncated first, then held at 0 or above: 2.5 times 25 earned is 62.5, which gives 62.
    return std::max(static_cast<int>(std::trunc(Multiplier() * earnings)), 0);
}

void SpinWheel::Update() {
    if (platform::RectTransform* w = wheel.get())
        w->transform().Rotate({0.0f, 0.0f, kDegreesPerSecond * scene().time().deltaTime});
    if (platform::Text* info = infoText.get()) info->SetText(fmt::format("Claim {}x", Multiplier()));
    if (platform::Text* money = moneyText.get()) money->SetText(fmt::format("+{}", Bonus()));
}

void SpinWheel::ButtonHandler() {
    if (claimed_) return;
    claimed_ = true;
    SetEnabled(false);
    if (Core::GameData* data = Core::CORE::Data.get()) data->SaveMoneyWithBonus(Multiplier());
    LoadGameScene();
}

void SpinWheel::RefuseOffer() {
    if (claimed_) return;
    // A stored false still fills the optional, so a refusal blocks a later claim as well.
    claimed_ = false;
    if (Core::GameData* data = Core::CORE::Data.get()) data->SaveMoney();
    LoadGameScene();
}

void SpinWheel::LoadGameScene() {
    if (platform::SceneManager* scenes = scene().services().scenes) scenes->LoadScene(kGameScene);
}

}  // namespace Corvane::Tools::SpinWheel
