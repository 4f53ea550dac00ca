/*
 * Walks the runner up a lane as a chain of tweens: OnStart reads the stairs, PlayerTakeTheStairs
 * starts one step, and its completion runs StepCompleted, which starts the next. The last step
 * goes through CreateNewLevel, which shifts the world and leads back to the "Move" state. The lane
 * comes in through the runner's myCurrentSequence and sequenceType, so both must be set before
 * this state starts. While stairs are climbed, contacts are off until the shifted level has
 * arrived. OnUpdate handles weapon tiers meanwhile, with counters in GameData and on the runner
 * that Move uses too.
 */
#include "player/climb.h"

#include <algorithm>

#include "combat/gun_controller.h"
#include "core/core.h"
#include "core/fx_manager.h"
#include "core/game_data.h"
#include "core/names.h"
#include "core/sound_manager.h"
#include "gates/stair_sequence.h"
#include "level/run_log.h"
#include "platform/core/game_object.h"
#include "platform/core/number_text.h"
#include "platform/core/object_pool.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/tweens.h"
#include "platform/render/material_tweens.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/image.h"
#include "player/player_controller_sm.h"
#include "scenery/left_behind_pieces.h"

namespace Corvane::Tools::States::PlayerControllerStates {
namespace {

using Corvane::Core::CORE;
using Corvane::Core::GameData;
using Corvane::Tools::LevelEditor::RunLog;
using Corvane::Tools::SP_Guns::GunController;

// Where a fresh stretch of ground goes: past a staircase's top, or after the current stretch.
constexpr float kGroundAfterStairs = 217.57f;
constexpr float kGroundAfterGround = 434.5384f;
constexpr float kConveyorX = -4.254f;
// The level ahead rises and moves forward at this speed.
constexpr float kLevelShiftSpeed = 25.0f;

// Turns byte channels into the 0 to 1 floats that the colour tweens are given: 51 becomes 0.2 and
// 255 becomes 1.
glm::vec4 Channels(const glm::u8vec4& c) {
    return glm::vec4(c) / 255.0f;
}

// The two lists are checked separately, so an index past the end of one leaves just that property
// as it was. A negative index turns into a huge size_t and changes nothing.
void ShowIcon(const GameData& data, const platform::Ref<platform::Image>& image, int index) {
    platform::Image* img = image.get();
    if (!img) return;
    const auto i = static_cast<size_t>(index);
    if (i < data.iconScale.size()) img->transform().SetLocalScale(data.iconScale[i]);
    if (i < data.weaponIconList.size()) img->sprite = data.weaponIconList[i];
}

}  // namespace

Climb::Climb(PlayerControllerSM& owner) : playerControllerSM(owner) {}

// Null when the runner is gone, no sequence is set, or the sequence is of another type, so callers
// must check the result.
Corvane::StairSequence* Climb::Machine() const {
    PlayerControllerSM* sm = playerControllerSM.get();
    return sm ? dynamic_cast<Corvane::StairSequence*>(sm->myCurrentSequence.get()) : nullptr;
}

void Climb::OnStart() {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm) return;
    for (const auto& gun : sm->gunController)
        if (gun) gun->ShootDisable();
    Corvane::StairSequence* machine = Machine();
    // With EMPTY no lane is read, and an empty TargetStair then leads to the short path below.
    if (machine && sm->sequenceType != Corvane::SequenceType::EMPTY)
        TargetStair = machine->LaneList(sm->sequenceType);
    // The machine stays where it is while the level around it shifts.
    if (machine) machine->transform().SetParent(nullptr, true);

    if (TargetStair.empty()) {
        if (RunLog* log = RunLog::Of(sm->scene()); log && machine)
            log->NoteOutcome(machine->gameObject(), RunLog::Outcome::PassedThrough);
        // This path returns before isCanColliderTrigger is cleared. Within this state only
        // CreateNewLevel sets the flag again, and an empty lane never gets there.
        AdjustIfLevelEmpty();
        return;
    }
    PlayerTakeTheStairs(0);
    if (TargetStair.size() > 1) ApplyRotation();
    CullObjects();
    AdjustGateAudioSource();
    sm->isCanColliderTrigger = false;
}

// Starts the step onto one stair; height and counters go up here, as the step begins, not when it
// lands. An index past the end returns at once, which is how the chain stops: after the last of 20
// stairs StepCompleted asks for index 20.
void Climb::PlayerTakeTheStairs(int index) {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm || index < 0 || static_cast<size_t>(index) >= TargetStair.size()) return;
    platform::GameObject* stair = TargetStair[static_cast<size_t>(index)].get();
    if (!stair) return;
    currentStair = stair->transform();
    const glm::vec3 p = stair->transform().position();
    if (GameData* data = CORE::Data.get()) data->currentStairIndex += 1.0f;
    const int reached = index + 1;
    if (SoundManager* sound = SoundManager::instance.get()) {
        sound->PlayOneShot(sound->stairCreateSound);
        if (platform::AudioSource* source = sound->myAudioSource.get())
            source->SetPitch(source->pitch() - 0.01f);
    }
    AdJustFeetText(1);

    platform::Transform& t = sm->transform();
    platform::Tweens::MoveZ(t, p.z, kStepSeconds).SetEase(platform::Ease::OutQuad);
    // The tween can outlive this state, so it holds a weak pointer. The state must be owned by a
    // shared_ptr, otherwise this pointer is empty and the climb halts after one step.
    std::weak_ptr<Climb> self = weak_from_this();
    platform::Tweens::MoveY(t, p.y, kStepSeconds)
        .SetEase(platform::Ease::OutQuad)
        .OnComplete([self, reached] {
            // The locked pointer keeps the state alive until StepCompleted returns, even if a
            // ChangeState inside it lets go of the state.
            if (std::shared_ptr<Climb> climb = self.lock()) climb->StepCompleted(reached);
        });
}

void Climb::StepCompleted(int reached) {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm) return;
    // Here reached is a count, not an index: landing on index 19 of 20 stairs gives 20, and the
    // level is rebuilt.
    if (static_cast<size_t>(reached) == TargetStair.size()) CreateNewLevel();
    // Must come before the next step starts, because PlayerTakeTheStairs moves both currentStair
    // and currentStairIndex on to the following stair.
    if (platform::Transform* stair = currentStair.get()) MarkStair(stair->gameObject());
    PlayerTakeTheStairs(reached);
    Vibration();
    for (const auto& gun : sm->gunController)
        if (gun) gun->WeaponPunchScale();
}

// Colours the stair just reached: for good if it is a weapon change point, otherwise as a short
// flash. numberOfStairGreen names the threshold being waited for and stops at the last one, so
// with 4 thresholds it goes 2, 3, 3.
void Climb::MarkStair(platform::GameObject& stair) {
    GameData* data = CORE::Data.get();
    auto* r = stair.GetComponentInChildren<platform::MeshRenderer>(true);
    if (!data || !r) return;
    const auto& thresholds = data->weaponChangeOnHeightThreshold;
    const auto green = static_cast<size_t>(std::max(data->numberOfStairGreen, 0));
    // The exact float comparison works when the thresholds are whole numbers, as the counter grows
    // by 1 per stair. A threshold of 12.5 would never match a counter that began at a whole
    // number.
    const bool weaponPoint = green < thresholds.size() && data->currentStairIndex == thresholds[green];
    if (weaponPoint)
        data->numberOfStairGreen =
            std::min(data->numberOfStairGreen + 1, static_cast<int>(thresholds.size()) - 1);
    // Both material slots get a tween, but the field ends up holding the one for slot 0.
    for (int slot : {1, 0}) {
        platform::Material& material = r->material(slot);
        if (weaponPoint) {
            stairColorChangeTween =
                platform::Tweens::Color(*r, material, Channels(data->weaponChangePointColor), 0.25f);
        } else {
            // A flash that comes back to the stair's own colour.
            stairColorChangeTween =
                platform::Tweens::Color(*r, material, Channels(data->stairChangeColor), 0.05f)
                    .SetLoops(2, platform::LoopType::Yoyo)
                    .SetEase(platform::Ease::OutCubic);
        }
    }
}

void Climb::AdJustFeetText(int count) {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm) return;
    sm->height += static_cast<float>(count);
    sm->climbedStairAmaount += static_cast<float>(count);
    if (platform::TextMesh* label = sm->T_height.get())
        label->text = platform::WholeNumberText(sm->height) + " FT";
}

// Leans back in two halves of 0.25 s, the second delayed until the first is over. rotationTween
// holds just the second half.
void Climb::ApplyRotation() {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm) return;
    platform::Transform& t = sm->transform();
    platform::Tweens::Rotate(t, glm::vec3(-25.0f, 0.0f, 0.0f), 0.25f);
    rotationTween = platform::Tweens::Rotate(t, glm::vec3(-45.0f, 0.0f, 0.0f), 0.25f).SetDelay(0.25f);
}

// Hides what lies behind the machine. CreateNewLevel moves active children only, so pieces hidden
// here also stay out of the level shift.
void Climb::CullObjects() {
    PlayerControllerSM* sm = playerControllerSM.get();
    Corvane::StairSequence* machine = Machine();
    platform::GameObject* level = sm ? sm->LevelParent.get() : nullptr;
    if (!level || !machine) return;
    const float machineZ = machine->transform().position().z;
    for (platform::Transform* child : level->transform().children()) {
        platform::GameObject& go = child->gameObject();
        if (!go.activeSelf()) continue;
        if (child->position().z < machineZ && go.layer() != Corvane::Core::Layers::StayVisible)
            go.SetActive(false);
    }
}

// OnStart calls this after the first stair has already lowered the pitch, so the fall counts from
// the second stair: 0.99 after stair 2, 0.90 after stair 11.
void Climb::AdjustGateAudioSource() {
    SoundManager* sound = SoundManager::instance.get();
    platform::AudioSource* source = sound ? sound->myAudioSource.get() : nullptr;
    if (!source) return;
    source->SetPitch(1.0f);
    source->SetVolume(0.75f);
}

void Climb::LeaveBehind(platform::GameObject* piece) {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm || !piece) return;
    if (auto* pieces = sm->GetComponent<Corvane::LeftBehindPieces>()) pieces->Add(*piece);
}

// The new ground keeps the height of the old one, since nothing was climbed. Without an active
// ground the run simply resumes.
void Climb::AdjustIfLevelEmpty() {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm) return;
    Corvane::Core::FXManager::PlayFeedback("OnCantHaveStair");
    if (platform::GameObject* old = sm->activeGround.get()) {
        const glm::vec3 at = old->transform().position();
        sm->activeGround = sm->scene().pool().Spawn(sm->simpleGround, {0.0f, at.y, at.z + kGroundAfterGround},
                                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        LeaveBehind(old);
    }
    sm->ChangeState("Move");
}

void Climb::OnUpdate() {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm) return;
    AdjustWeapon();
    sm->AdjustWeaponProgress();
    sm->AdjustHeightCanvasPosition();
    sm->ActiveConveir();
    timer += sm->scene().time().deltaTime;
}

void Climb::AdjustWeapon() {
    PlayerControllerSM* sm = playerControllerSM.get();
    GameData* data = CORE::Data.get();
    if (!sm || !data || data->weaponChangeOnHeightThreshold.empty()) return;
    const auto& t = data->weaponChangeOnHeightThreshold;
    const int last = static_cast<int>(t.size()) - 1;
    const int n = data->numberOfHeight;
    // The last tier has nothing above it, so its threshold is not tested. With thresholds 10, 25
    // and 50, a height of 10 gives tier 1, 25 gives tier 2, and there it stays. One call raises
    // the tier by one at most.
    if (n < 0 || n >= last || sm->height < t[static_cast<size_t>(n)]) return;
    data->numberOfHeight = std::clamp(n + 1, 0, last);
    // Shooting stays off until the climb is over.
    if (GunController* gun = sm->Gun(0)) gun->GetWeapon(data->numberOfHeight);
    sm->AnnounceWeapon(data->numberOfHeight);
    ShowIcon(*data, data->currentWeaponImage, std::clamp(data->numberOfHeight, 0, 13));
    // The target is the tier after the current one, held at icon 13: tier 5 shows 5 and 6, tier 13
    // shows 13 twice.
    ShowIcon(*data, data->targetWeaponImage, std::clamp(data->numberOfHeight, 0, 12) + 1);
    sm->climbedStairAmaount = 0.0f;
    if (platform::Image* bar = data->weaponProgressIcon.get()) bar->fillAmount = 0.0f;
}

// Limits feedback to one per targetTime. The timer grows in OnUpdate, and exactly 0.15 s is still
// too soon.
void Climb::Vibration() {
    if (timer <= targetTime) return;
    timer = 0.0f;
    Corvane::Core::FXManager::PlayFeedback("OnMoneyCollect");
}

// Runs once, from the step that lands on the top stair. Positions are read before the tweens below
// start to move things.
void Climb::CreateNewLevel() {
    PlayerControllerSM* sm = playerControllerSM.get();
    Corvane::StairSequence* machine = Machine();
    platform::GameObject* topStair = TargetStair.empty() ? nullptr : TargetStair.back().get();
    if (!sm || !topStair) return;
    platform::Scene& scene = sm->scene();
    if (RunLog* log = RunLog::Of(scene))
        log->NoteOutcome(machine ? machine->gameObject() : sm->gameObject(), RunLog::Outcome::Reached);
    const glm::vec3 s = topStair->transform().position();
    const auto n = static_cast<float>(TargetStair.size());
    // Speed, not duration: 15 stairs rise at 5 units a second, 16 at 10, so a tall staircase does
    // not keep the ground lagging for long.
    const float riseSpeed = TargetStair.size() < 16 ? 5.0f : 10.0f;
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);

    if (TargetStair.size() > 1) {
        platform::GameObject* oldGround = sm->activeGround.get();
        // The new ground and conveyor appear at the old height and are lifted by the tweens
        // further down.
        const float groundY = oldGround ? oldGround->transform().position().y : s.y - 0.6f;
        sm->activeGround =
            scene.pool().Spawn(sm->simpleGround, {0.0f, groundY, s.z + kGroundAfterStairs}, none);
        LeaveBehind(oldGround);

        if (machine && !machine->Data.isLastSequnce) {
            platform::GameObject* oldConveyor = sm->activeConveyor.get();
            platform::GameObject* conveyor =
                scene.pool().Spawn(sm->conveyorGO, {kConveyorX, groundY, s.z}, none);
            if (conveyor) {
                const glm::vec3 last = sm->lastSequence ? sm->lastSequence->transform().position() : s;
                // The level has not moved yet, so the push it is about to get is added to the
                // measured distance. For 40 units and 20 stairs, g is 40 + 11 = 51, and the belt's
                // centre goes 25.5 past the top stair. Without a lastSequence the distance is 0
                // and g is 11.
                const float g = glm::distance(s, last) + n * kStairRun;
                platform::Transform& t = conveyor->transform();
                t.SetPosition({kConveyorX, groundY, s.z + g * 0.5f});
                const glm::vec3 scale = t.localScale();
                t.SetLocalScale({scale.x, scale.y, g});
                auto* belt = conveyor->GetComponentInChildren<platform::MeshRenderer>(true);
                // The chevrons keep the density of the belt this one takes over from.
                auto* oldBelt =
                    oldConveyor ? oldConveyor->GetComponentInChildren<platform::MeshRenderer>(true) : nullptr;
                const float oldLength = oldConveyor ? oldConveyor->transform().localScale().z : 0.0f;
                // Repeats per unit of length stay the same: 50 repeats on a belt of 100 become
                // 25.5 on one of 51. A zero old length is skipped to avoid dividing by it.
                if (belt && oldBelt && oldLength > 0.0f)
                    belt->material().mainTextureScale.y =
                        oldBelt->material().mainTextureScale.y / oldLength * g;
                sm->activeConveyor = conveyor;
                sm->activeGroundMat = belt;
                platform::Tweens::MoveY(t, s.y - 0.6f, riseSpeed)
                    .SetSpeedBased()
                    .SetEase(platform::Ease::InOutCirc);
            }
            LeaveBehind(oldConveyor);
        }
    }

    // The level ahead rises to the top stair and moves on by the staircase's length; contacts come
    // back once the finish has arrived (or, in a level without one, whatever arrives last).
    platform::Ref<PlayerControllerSM> owner = playerControllerSM;
    const auto contactsBack = [owner] {
        if (owner) owner->isCanColliderTrigger = true;
    };
    platform::GameObject* level = sm->LevelParent.get();
    // The active children are gathered first, so the search for the finish and the tweens work on
    // the same set.
    std::vector<platform::Transform*> moving;
    if (level)
        for (platform::Transform* child : level->transform().children())
            if (child->gameObject().activeSelf()) moving.push_back(child);
    const platform::Transform* finish = nullptr;
    for (platform::Transform* child : moving)
        if (child->gameObject().name() == Corvane::Core::ObjectNames::Finish) finish = child;
    if (!finish && !moving.empty()) finish = moving.back();
    for (platform::Transform* child : moving) {
        // Every gathered child goes to the same world height, that of the top stair, whatever
        // height it had before.
        platform::Tweens::MoveY(*child, s.y, kLevelShiftSpeed).SetSpeedBased();
        platform::Tween z =
            platform::Tweens::LocalMoveZ(*child, child->localPosition().z + n * kStairRun, kLevelShiftSpeed)
                .SetSpeedBased();
        // Contacts wait for the forward move alone: 20 stairs make 11 units, or 0.44 s at this
        // speed.
        if (child == finish) z.OnComplete(contactsBack);
    }
    // With nothing to move no tween would ever call back, and the runner would stay without
    // contacts.
    if (!finish) contactsBack();

    if (platform::GameObject* ground = sm->activeGround.get())
        platform::Tweens::MoveY(ground->transform(), s.y - 0.6f, riseSpeed)
            .SetSpeedBased()
            .SetEase(platform::Ease::InOutCirc);

    if (TargetStair.size() > 1) {
        // A climb of two stairs ends after 0.3 s while the lean takes 0.5 s, so a running lean has
        // to be stopped or it would fight the return to upright. Killing must come before the new
        // Rotate, which would otherwise be killed too.
        platform::Tweens::Kill(sm->transform());
        platform::Tweens::Rotate(sm->transform(), glm::vec3(0.0f), kStepSeconds).OnComplete([owner] {
            if (owner) owner->ChangeState("Move");
        });
    } else {
        // A single stair never leaned the runner, so there is no rotation to wait for.
        sm->ChangeState("Move");
    }

    // Covers the stairs of all lanes in stairList, not just the climbed one. The delay matters
    // because StepCompleted still colours the top stair after this returns.
    if (machine)
        for (const auto& stair : machine->stairList)
            if (stair) scene.pool().Despawn(*stair, 2.5f);
    Corvane::Core::FXManager::PlayFeedback("OnPlayerHit");
}

void Climb::OnStop() {
    if (SoundManager* sound = SoundManager::instance.get())
        if (platform::AudioSource* source = sound->myAudioSource.get()) source->SetPitch(1.0f);
}

}  // namespace Corvane::Tools::States::PlayerControllerStates
