/*
 * Keeps the run's statistics and turns the height into a place in the world, a weapon tier and HUD
 * progress. Start loads the stored upgrades before it changes to Idle, since that change by name
 * places the player, level, ground and belt at the current height. AdjustPlatform writes the tier
 * into the shared GameData, and AdjustWeaponProgress reads it back to pick the two thresholds the
 * bar runs between. The belt is fitted later by two delayed calls, GetLastSequnce and then
 * FixedSizeConveir, which also finds the renderer that ActiveConveir scrolls.
 */
#include "player/player_controller_sm.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/gun_controller.h"
#include "combat/weapons.h"
#include "core/core.h"
#include "core/fx_manager.h"
#include "core/game_data.h"
#include "core/level_manager.h"
#include "core/saturating.h"
#include "core/ui_manager.h"
#include "gates/stair_machine.h"
#include "kit/player_movement_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/scene.h"
#include "platform/io/analytics.h"
#include "platform/io/settings_store.h"
#include "platform/motion/tweens.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/idle.h"
#include "player/move.h"
#include "player/stop.h"

namespace Corvane::Tools::States {
namespace {

using Corvane::Core::CORE;
using Corvane::Core::GameData;

std::string Feet(float height) {
    return platform::WholeNumberText(height) + " FT";
}

std::string Whole(float v) {
    return platform::WholeNumberText(v) + " ";
}

// The sprite and scale of weapon icon `index`, on a HUD image reset to scale 1 first.
void ShowIcon(const GameData& data, const platform::Ref<platform::Image>& image, int index) {
    platform::Image* img = image.get();
    if (!img) return;
    img->transform().SetLocalScale(glm::vec3(1.0f));
    // A negative index becomes a huge size_t and so fails both bounds checks. The lists are
    // checked apart: an icon without an entry in iconScale keeps scale 1.
    const auto i = static_cast<size_t>(index);
    if (i < data.weaponIconList.size()) img->sprite = data.weaponIconList[i];
    if (i < data.iconScale.size()) img->transform().SetLocalScale(data.iconScale[i]);
}

}  // namespace

void PlayerControllerSM::Awake() {
    instance = this;
    MakeCurrent(*this, *this);
    // Invoke uses these names, so they must match the strings in Start and GetLastSequnce letter
    // for letter.
    RegisterInvokable("GetLastSequnce", [this] { GetLastSequnce(); });
    RegisterInvokable("FixedSizeConveir", [this] { FixedSizeConveir(); });
}

void PlayerControllerSM::Start() {
    if (auto* mover = playerMoveController.get()) baseSpeed = mover->moveSpeed;
    // Must come before ChangeState, whose AdjustPlatform(false) reads the height. Each call also
    // sends its analytics event, so a start reports all four.
    for (int k = 0; k < 4; ++k)
        SetUpgradeDatas(k);
    ChangeState("Idle");
    if (platform::SettingsStore* settings = scene().services().settings)
        highScoreIndex = Core::ReadSetting(*settings, Core::SettingKeys::HighScore);
    // The belt is fitted about 0.6 s after start: 0.5 s here and 0.1 s more in GetLastSequnce.
    Invoke("GetLastSequnce", 0.5f);
}

void PlayerControllerSM::OnDestroy() {
    StateMachine::OnDestroy();
    // A newer controller may have taken over `instance` in its Awake; without this test,
    // destroying the old one would clear it.
    if (instance.get() == this) instance.reset();
    ForgetCurrent(*this);
}

platform::Transform& PlayerControllerSM::RunnerTransform() {
    return transform();
}

void PlayerControllerSM::MoveNextPanel() {
    canPass = true;
    // The cast gives null in any other state, and then only canPass is raised.
    if (auto* stop = dynamic_cast<PlayerControllerStates::Stop*>(currentState.get())) stop->Pay();
}

void PlayerControllerSM::ChangeState(const std::string& stateName) {
    namespace S = PlayerControllerStates;
    if (stateName == "Idle") {
        ChangeState(std::make_shared<S::Idle>(*this));
        AdjustPlatform(false);
    } else if (stateName == "Move") {
        ChangeState(std::make_shared<S::Move>(*this));
    } else if (auto it = stateFactories.find(stateName); it != stateFactories.end() && it->second) {
        // Idle and Move are matched first, so a factory registered under either name is never
        // used. An empty factory is passed over like an unknown name.
        ChangeState(it->second(*this));
    }
}

void PlayerControllerSM::RegisterState(std::string name, StateFactory factory) {
    stateFactories[std::move(name)] = std::move(factory);
}

PlayerControllerSM::GunController* PlayerControllerSM::Gun(size_t index) const {
    return index < gunController.size() ? gunController[index].get() : nullptr;
}

void PlayerControllerSM::AnnounceWeapon(int tier) {
    Core::FXManager::PlayFeedback("OnWeaponEvolve");
    // "SHOTGUN_MID" reads "SHOTGUN MID".
    std::string name = Tools::SP_Guns::WeaponName(static_cast<Tools::SP_Guns::Weapons>(tier));
    std::replace(name.begin(), name.end(), '_', ' ');
    if (Core::UIManager* ui = Core::CORE::UI.get()) ui->ShowWeaponBanner(name);
}

void PlayerControllerSM::SetStatus(float amount, const std::string& status) {
    if (status == Core::PlayerStatus::Range) {
        // Amounts are scaled to the statistic: 40 adds 40 / 80 = 0.5 to the range, but 40 / 50 =
        // 0.8 to the fire rate. Value and height take the amount as it is.
        fireRange += amount / 80.0f;
    } else if (status == Core::PlayerStatus::FireRate) {
        fireRate += amount / 50.0f;
    } else if (status == Core::PlayerStatus::Value) {
        value += amount;
    } else if (status == Core::PlayerStatus::Height) {
        height += amount;
        // Raised along with the height so that the progress bar keeps up between calls of
        // AdjustPlatform, which works it out afresh.
        climbedStairAmaount += amount;
        if (platform::TextMesh* t = T_height.get()) t->text = Feet(height);
        if (platform::Transform* feet = feetCanvasMoveElement.get())
            platform::Tweens::PunchScale(*feet, glm::vec3(0.4f), 0.5f, 10, 1.0f);
    }
    // Applied whatever the status was: a range of 2.8 raised by 0.5 ends at 3.0, not 3.3. Height
    // has no limit here.
    fireRange = std::clamp(fireRange, 0.7f, 3.0f);
    fireRate = std::clamp(fireRate, 0.1f, 2.0f);
    value = std::clamp(value, 0.05f, 3.0f);
}

void PlayerControllerSM::SetUpgradeDatas(int numberButton) {
    platform::SettingsStore* settings = scene().services().settings;
    const char* eventName = nullptr;
    switch (numberButton) {
        case 0:
            if (settings) height = settings->GetFloat(Core::SettingKeys::Height.key, height);
            if (GameData* data = CORE::Data.get())
                data->currentStairIndex =
                    settings ? settings->GetFloat(Core::SettingKeys::Height.key, height) : height;
            eventName = "Height_Upgrade";
            break;
        case 1:
            if (settings) fireRange = settings->GetFloat(Core::SettingKeys::Range.key, fireRange);
            eventName = "Range_Upgrade";
            break;
        case 2:
            if (settings) income = settings->GetFloat(Core::SettingKeys::Income.key, income);
            eventName = "Income_Upgrade";
            break;
        case 3:
            if (settings) fireRate = settings->GetFloat(Core::SettingKeys::FireRate.key, fireRate);
            eventName = "FireRate_Upgrade";
            break;
        default:
            // Leaves before the report, so eventName is never null there.
            return;
    }
    const int level = CORE::LevelManager ? Core::SaturatingAdd(CORE::LevelManager->currentLevel, 1) : 1;
    if (platform::Analytics* analytics = scene().services().analytics) analytics->Custom(eventName, level);
}

void PlayerControllerSM::AdjustPlatform(bool buy) {
    GameData* data = CORE::Data.get();
    // Holds when no weapon threshold lies above the height: the tier already in GameData then
    // stays.
    int tier = data ? data->numberOfHeight : 0;
    if (data) {
        const auto& thresholds = data->weaponChangeOnHeightThreshold;
        for (size_t i = 0; i < thresholds.size(); ++i) {
            // The first threshold above the height decides, so the list must be ascending. With
            // 10, 25 and 50, a height of 12 gives tier 1, and exactly 25 gives tier 2 because the
            // test is strict.
            if (height < thresholds[i]) {
                const int n = static_cast<int>(i);
                data->numberOfHeight = n;
                data->numberOfStairGreen = n;
                tier = n;
                if (GunController* gun = Gun(0)) gun->GetWeapon(n);
                ShowIcon(*data, data->currentWeaponImage, std::min(std::max(n, 0), 13));
                ShowIcon(*data, data->targetWeaponImage, std::min(std::max(n + 1, 0), 12));
                break;
            }
        }
        // Above the last elevation threshold the last step holds: a coin is worth no less there.
        const auto& elevation = data->extraHealthPerElevationThreshold;
        // With steps 5, 20 and 50, a height of 20 gives index 2; a height of 60 finds none and
        // gets index 2 as well. An empty list leaves the index unchanged.
        const auto above =
            std::find_if(elevation.begin(), elevation.end(), [this](float t) { return height < t; });
        if (above != elevation.end())
            data->currentHeightIncreaseIndex = static_cast<int>(above - elevation.begin());
        else if (!elevation.empty())
            data->currentHeightIncreaseIndex = static_cast<int>(elevation.size()) - 1;
    }

    platform::Transform& self = transform();
    if (buy) {
        // While this is set, a call with buy false moves nothing, so an instant placement cannot
        // cut the rise short. The texts below are still updated.
        isBuy = true;
        // An earlier rise would otherwise go on pulling the player toward its old height.
        platform::Tweens::Kill(self);
        // The tween can outlive the controller, so the callback holds a Ref and tests it instead
        // of capturing `this`.
        platform::Ref<PlayerControllerSM> owner(this);
        // Speed-based, so 5 means units per second: from 10 to 20 takes 2 s. Level, ground and
        // belt use the same speed and so keep their spacing if they start in step.
        platform::Tweens::MoveY(self, height, 5.0f).SetSpeedBased().OnComplete([owner] {
            if (owner) owner->isBuy = false;
        });
        if (activeLevel) platform::Tweens::MoveY(activeLevel->transform(), height, 5.0f).SetSpeedBased();
        if (activeGround)
            platform::Tweens::MoveY(activeGround->transform(), height - 0.6f, 5.0f).SetSpeedBased();
        if (activeConveyor)
            platform::Tweens::MoveY(activeConveyor->transform(), height - 0.6f, 5.0f).SetSpeedBased();
    } else if (!isBuy) {
        self.SetPosition({0.0f, height, 0.0f});
        if (activeLevel) activeLevel->transform().SetPosition({0.0f, height, 0.0f});
        const float y = self.position().y - 0.6f;
        if (activeGround) activeGround->transform().SetPosition({0.0f, y, 0.0f});
        if (activeConveyor) activeConveyor->transform().SetPosition({-4.254f, y, 0.0f});
    }

    if (platform::TextMesh* t = T_height.get()) t->text = Feet(height);

    // Lower end of the tier: tier 1 takes thresholds[0]. For tier 0, or a tier beyond the list,
    // previousStairAmaount keeps what it held.
    if (tier >= 1 && data && static_cast<size_t>(tier) <= data->weaponChangeOnHeightThreshold.size())
        previousStairAmaount = data->weaponChangeOnHeightThreshold[static_cast<size_t>(tier - 1)];
    climbedStairAmaount = height - previousStairAmaount;
    if (platform::Text* t = currentWeaponHeight.get()) t->SetText(Whole(height));
}

void PlayerControllerSM::AdjustWeaponProgress() {
    GameData* data = CORE::Data.get();
    if (!data || data->weaponChangeOnHeightThreshold.empty()) return;
    const auto& thresholds = data->weaponChangeOnHeightThreshold;
    // The empty list has returned above, so the upper bound is at least 0, as std::clamp requires.
    const int n = std::clamp(data->numberOfHeight, 0, static_cast<int>(thresholds.size()) - 1);
    const float p = n >= 1 ? thresholds[static_cast<size_t>(n - 1)] : 0.0f;
    previousStairAmaount = p;
    nextTargetStairAmaount = thresholds[static_cast<size_t>(n)];

    platform::Image* bar = data->weaponProgressIcon.get();
    // Without a bar image the field carries the fill from call to call.
    float f = bar ? bar->fillAmount : weaponProgressFillAmaount;
    // The share of the remaining gap closed this frame: 0.01 s closes half, 0.02 s or more closes
    // all of it. The clamp keeps a long frame from overshooting.
    const float t = std::clamp(scene().time().deltaTime * 50.0f, 0.0f, 1.0f);
    // Two equal thresholds leave no span to progress through: show the bar full.
    const float span = nextTargetStairAmaount - p;
    // With thresholds 10 and 25, a height of 12 has climbed 2 of a span of 15, so the bar heads
    // for about 0.13.
    const float target = span > 0.0f ? climbedStairAmaount / span : 1.0f;
    f += (target - f) * t;
    weaponProgressFillAmaount = f;
    if (bar) bar->fillAmount = f;

    // Tier 0 has no lower threshold, so the text keeps the height that AdjustPlatform wrote.
    if (n > 0)
        if (platform::Text* cur = currentWeaponHeight.get()) cur->SetText(Whole(previousStairAmaount));
    if (platform::Text* next = targetWeaponHeight.get()) next->SetText(Whole(nextTargetStairAmaount));
}

void PlayerControllerSM::AdjustHeightCanvasPosition() {
    if (platform::Transform* feet = feetCanvasMoveElement.get())
        feet->SetPosition(transform().position() + glm::vec3(0.0f, 0.0f, -1.3f));
}

void PlayerControllerSM::ActiveConveir() {
    platform::MeshRenderer* r = activeGroundMat.get();
    if (!r) return;
    // Adding the frame time scrolls one texture unit per second at any frame rate.
    targetOffSetY += scene().time().deltaTime;
    r->material().mainTextureOffset = {0.0f, targetOffSetY};
}

void PlayerControllerSM::GetLastSequnce() {
    for (Corvane::StairMachine* s : scene().FindObjectsOfType<Corvane::StairMachine>())
        if (s->isActiveAndEnabled()) allSequence.emplace_back(s);
    Invoke("FixedSizeConveir", 0.1f);
}

void PlayerControllerSM::FixedSizeConveir() {
    Corvane::StairMachine* farthest = nullptr;
    // Minus infinity lets a machine at a negative z win too. Of two at the same z, the first found
    // stays.
    float farthestZ = -std::numeric_limits<float>::infinity();
    for (const auto& s : allSequence) {
        if (!s) continue;
        const float z = s->transform().position().z;
        if (z > farthestZ) {
            farthestZ = z;
            farthest = s.get();
        }
    }
    platform::GameObject* conveyor = activeConveyor.get();
    // Without a stair machine the belt keeps its authored size; it still scrolls.
    if (farthest) {
        lastSequence = farthest;
        farthest->MarkAsLast();
        const glm::vec3 player = transform().position();
        const float d = glm::distance(player, farthest->transform().position());
        if (conveyor) {
            platform::Transform& t = conveyor->transform();
            // With the player at z 0 and the machine 40 ahead, the centre is z 20 and the length
            // scale 46. The halved distance is a centre only while the player stands at z 0.
            t.SetPosition({-4.25f, player.y - 0.6f, d * 0.5f});
            // Read before the new scale is set, because the texture correction needs the old
            // length: going from 92 to 46 halves the texture scale.
            const glm::vec3 s = t.localScale();
            t.SetLocalScale({s.x, s.y, d + 6.0f});
            // Keep the chevrons their size on the shorter belt.
            if (s.z > 0.0f)
                if (auto* belt = conveyor->GetComponentInChildren<platform::MeshRenderer>(true))
                    belt->material().mainTextureScale.y *= (d + 6.0f) / s.z;
        }
    }
    // Done even when no stair machine was found, since ActiveConveir returns early without this
    // renderer.
    if (conveyor) activeGroundMat = conveyor->GetComponentInChildren<platform::MeshRenderer>(true);
}

}  // namespace Corvane::Tools::States
