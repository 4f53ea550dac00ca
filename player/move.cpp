/*
 * Runs the player forward and decides what each touch does. OnStart resets speed and steering
 * bounds and switches the guns on one by one; OnUpdate advances the runner and raises the weapon
 * tier with height; OnTriggerEnter sorts contacts by component, tag, layer and finally name. A
 * lane gate ends the state: it stores the machine and lane on the runner, where Climb picks them
 * up. Weapon tier and money live in GameData, so they carry over between states.
 */
#include "player/move.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "combat/enemy_sm.h"
#include "combat/gun_controller.h"
#include "combat/level_block.h"
#include "combat/weapon_block.h"
#include "core/core.h"
#include "core/fx_manager.h"
#include "core/game_data.h"
#include "core/names.h"
#include "core/saturating.h"
#include "core/sound_manager.h"
#include "core/ui_manager.h"
#include "gates/obstacle_controller.h"
#include "gates/speed_modifier.h"
#include "gates/stair_sequence.h"
#include "kit/player_movement_controller.h"
#include "level/run_log.h"
#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/number_text.h"
#include "platform/core/scene.h"
#include "platform/motion/tweens.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/tweens.h"
#include "player/player_controller_sm.h"
#include "player/player_tuning.h"

namespace Corvane::Tools::States::PlayerControllerStates {
namespace {

using Corvane::Core::CORE;
using Corvane::Core::GameData;
using Corvane::Tools::LevelEditor::RunLog;
using Corvane::Tools::SP_Guns::GunController;
namespace Layers = Corvane::Core::Layers;
namespace Tags = Corvane::Core::Tags;

// The height label on the track reaches this far along it from its centre (world units), and a
// floating money text this far up and down from its centre (panel units).
constexpr float kHeightLabelHalfDepth = 0.4f;
constexpr float kMoneyTextHalfHeight = 50.0f;

// The icon of tier `index` on one of the HUD's weapon images.
void ShowIcon(const GameData& data, const platform::Ref<platform::Image>& image, int index) {
    platform::Image* img = image.get();
    if (!img) return;
    const auto i = static_cast<size_t>(index);
    // Each list has its own range check, so a short list leaves its property unchanged instead of
    // being read past the end.
    if (i < data.weaponIconList.size()) img->sprite = data.weaponIconList[i];
    if (i < data.iconScale.size()) img->transform().SetLocalScale(data.iconScale[i]);
}

}  // namespace

Move::Move(PlayerControllerSM& owner) : playerControllerSM(owner) {}

// Also runs after each climb, so the speed of a pad and the narrow bounds set by PlayerStairClamp
// end here.
void Move::OnStart() {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm) return;
    sm->isEnterGate = false;
    if (auto* mover = sm->playerMoveController.get()) mover->moveSpeed = sm->baseSpeed;
    weaponEnableCor = sm->StartRoutine(WeaponEnableCor(playerControllerSM));
    PlayerClampPosition();
}

// Gun i starts i times 0.15 s after the first, the third at 0.3 s. The runner is passed by value
// because the coroutine lives on after the call, and the loop tests it again after each wait.
platform::Routine Move::WeaponEnableCor(platform::Ref<PlayerControllerSM> sm) {
    // The list may grow while this runs: its length is read again before each gun.
    for (size_t i = 0; sm && i < sm->gunController.size(); ++i) {
        if (GunController* gun = sm->Gun(i)) gun->ShootEnable();
        co_await platform::Wait(0.15f);
    }
}

// Takes the steering range for the current number of guns. When the tuning has none for that
// number, the old range stays.
void Move::PlayerClampPosition() {
    PlayerControllerSM* sm = playerControllerSM.get();
    auto* mover = sm ? sm->playerMoveController.get() : nullptr;
    if (!mover) return;
    if (const std::optional<SteerBounds> bounds = sm->tuning.BoundsForGuns(sm->GunCount())) {
        mover->minSwipeClamp = bounds->min;
        mover->maxSwipeClamp = bounds->max;
    }
}

// Narrows steering to the lane about to be climbed. The lane type and the gate's x choose a row,
// and the gun count chooses the column: MID at x 1.6 with two guns gives 0.65 to 2.7. Where no row
// fits, or with more than three guns, the range is left alone.
void Move::PlayerStairClamp(float x) {
    PlayerControllerSM* sm = playerControllerSM.get();
    auto* mover = sm ? sm->playerMoveController.get() : nullptr;
    if (!mover) return;
    const int guns = sm->GunCount();
    if (guns < 1 || guns > 3) return;
    struct Row {
        float min[3];
        float max[3];
    };
    const Row* row = nullptr;
    static constexpr Row kHighRight{{1.2f, 1.65f, 1.7f}, {3.17f, 3.0f, 2.6f}};
    static constexpr Row kMidRight{{0.0f, 0.65f, 0.65f}, {2.9f, 2.7f, 2.6f}};
    static constexpr Row kMidCentre{{-1.05f, -0.6f, -0.6f}, {1.0f, 1.0f, 0.56f}};
    static constexpr Row kBasicRight{{-2.9f, -2.41f, -2.41f}, {-0.18f, -0.31f, -0.44f}};
    static constexpr Row kBasicLeft{{-3.1f, -2.6f, -2.71f}, {0.07f, 0.0f, -0.58f}};
    static constexpr Row kBasicFarLeft{{-3.0f, -2.6f, -2.7f}, {-1.35f, -1.3f, -1.8f}};
    switch (sm->sequenceType) {
        case Corvane::SequenceType::HIGH:
            if (x >= 2.2f) row = &kHighRight;
            break;
        case Corvane::SequenceType::MID:
            // The centre lane is matched by exactly 0, so a gate even slightly off centre and
            // below 1.6 gets no row.
            if (x >= 1.6f)
                row = &kMidRight;
            else if (x == 0.0f)
                row = &kMidCentre;
            break;
        case Corvane::SequenceType::BASIC:
            // The ranges meet at -2.2, and the earlier test wins there, so that value takes
            // kBasicLeft.
            if (x > 0.0f && x < 1.6f)
                row = &kBasicRight;
            else if (x >= -2.2f && x <= -1.6f)
                row = &kBasicLeft;
            else if (x <= -2.2f)
                row = &kBasicFarLeft;
            break;
        case Corvane::SequenceType::EMPTY:
            break;
    }
    if (!row) return;
    // The tables start at one gun. The range check at the top keeps this index within 0 to 2.
    const auto g = static_cast<size_t>(guns - 1);
    mover->minSwipeClamp = row->min[g];
    mover->maxSwipeClamp = row->max[g];
}

void Move::OnUpdate() {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm) return;
    platform::Transform& t = sm->transform();
    const float speed = sm->playerMoveController ? sm->playerMoveController->moveSpeed : 0.0f;
    // Follows the runner's own facing, so any turn of the transform bends the path. Without a
    // movement controller the speed is 0 and the runner stands still.
    t.SetPosition(t.position() + t.forward() * speed * sm->scene().time().deltaTime);
    // Comes after the move, so the label is placed from this frame's position.
    sm->AdjustHeightCanvasPosition();
    sm->AdjustWeaponProgress();
    sm->ActiveConveir();
    AdjustWeapon();
}

// Raises the tier by at most one per call, so a large jump in height is caught up over several
// frames. numberOfHeight is shared with Climb, which keeps a tier from being given twice.
void Move::AdjustWeapon() {
    PlayerControllerSM* sm = playerControllerSM.get();
    GameData* data = CORE::Data.get();
    if (!sm || !data) return;
    const auto& thresholds = data->weaponChangeOnHeightThreshold;
    const int last = static_cast<int>(thresholds.size()) - 1;
    int n = data->numberOfHeight;
    // Stops at the last tier: with three thresholds, tier 2 is final and its own threshold is not
    // used.
    if (n < 0 || n > last || sm->height < thresholds[static_cast<size_t>(n)] || n >= last) return;
    n = std::min(n + 1, last);
    data->numberOfHeight = n;
    if (GunController* gun = sm->Gun(0)) {
        // The weapon is exchanged with shooting off and then switched on again, unlike in Climb,
        // where the guns stay silent.
        gun->ShootDisable();
        gun->GetWeapon(n);
        gun->ShootEnable();
    }
    sm->AnnounceWeapon(n);
    ShowIcon(*data, data->currentWeaponImage, std::min(std::max(n, 0), 13));
    ShowIcon(*data, data->targetWeaponImage, std::min(std::max(n, 0), 12) + 1);
    // Climb starts this at zero, while here the difference is kept: a height of 27 against 25
    // leaves 2.
    sm->climbedStairAmaount = sm->height - sm->nextTargetStairAmaount;
    if (platform::Image* bar = data->weaponProgressIcon.get()) bar->fillAmount = 0.0f;
}

// Without this, a gun still waiting its turn would be switched on after Climb had silenced them
// all.
void Move::OnStop() {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (sm && weaponEnableCor) sm->StopRoutine(weaponEnableCor);
}

// Goes back to baseSpeed, not to the speed before the pad, so pads never add up.
// isCanColliderTrigger is not asked, so leaving a pad counts even while contacts are off.
void Move::OnTriggerExit(platform::Collider& other) {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm || !other.GetComponent<Corvane::SpeedModifier>()) return;
    if (auto* mover = sm->playerMoveController.get()) mover->moveSpeed = sm->baseSpeed;
}

// The target is fixed when called: from z 50 with a distance of 3 the tween heads for 47, even if
// the runner moves on meanwhile.
void Move::PushBack(const PushBackTuning& push) {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm) return;
    platform::Transform& t = sm->transform();
    platform::Tweens::MoveZ(t, t.position().z - push.distance, push.seconds).SetEase(platform::Ease::InQuad);
}

// The first matching kind handles the contact and returns, so the order of the tests decides for
// an object that fits several. Nothing is handled while isCanColliderTrigger is off, as during a
// climb.
void Move::OnTriggerEnter(platform::Collider& other) {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm || !sm->isCanColliderTrigger) return;
    platform::GameObject& go = other.gameObject();
    RunLog* log = RunLog::Of(sm->scene());

    // 1. Speed pad.
    if (auto* pad = go.GetComponent<Corvane::SpeedModifier>()) {
        // The sign chooses between multiplying and dividing: with a base of 6, a multiplier of 2
        // gives 12 and -2 gives 3. Zero takes the first branch, so it stops the runner and is
        // never a divisor.
        const float m = pad->Data.Multiplier;
        if (auto* mover = sm->playerMoveController.get())
            mover->moveSpeed = m >= 0.0f ? sm->baseSpeed * m : sm->baseSpeed / -m;
        Corvane::Core::FXManager::PlayFeedback("OnPlayerHit");
        return;
    }
    // 2. A dropped gun joins the player's guns.
    if (go.GetComponent<GunController>()) {
        if (log) log->NoteOutcome(go, RunLog::Outcome::Taken);
        PickUpGun(go);
        return;
    }
    // 3. Money.
    if (go.CompareTag(Tags::Money)) {
        if (log) log->NoteOutcome(go, RunLog::Outcome::Collected);
        CollectMoney(go);
        return;
    }
    // 4. Obstacle: pushed back; the second touch removes the touched part.
    if (go.CompareTag(Tags::Obstacle)) {
        // The count sits on the parent and is shared by its parts. Touching one part and then
        // another removes the second, and from then on each part goes at its first touch.
        if (auto* obstacle = go.GetComponentInParent<Corvane::ObstacleController>(true)) {
            obstacle->hitCount += 1;
            if (log) {
                log->CountHit(RunLog::HitBy::Obstacle);
                log->NoteOutcome(go, RunLog::Outcome::HitRunner);
            }
            Corvane::Core::FXManager::PlayFeedback("OnPlayerHit");
            PushBack(sm->tuning.obstaclePushBack);
            if (obstacle->hitCount >= 2) go.SetActive(false);
        }
        // Returns even without a controller, so a tagged object is never tried as one of the later
        // kinds.
        return;
    }
    // 5. Finish area: its camera takes over, following the player.
    if (go.CompareTag(Tags::Finish)) {
        if (log) log->NoteOutcome(go, RunLog::Outcome::Reached);
        Corvane::Core::FXManager::PlayFeedback("OnPlayerHit");
        if (platform::Transform* view = go.transform().GetChild(0)) {
            sm->finishCamera = view->gameObject();
            if (auto* vcam = view->gameObject().GetComponent<platform::VirtualCamera>()) {
                vcam->follow = sm->transform();
                vcam->lookAt = sm->transform();
            }
            // Switched on last, so the camera already has its targets when it becomes active.
            view->gameObject().SetActive(true);
        }
        return;
    }
    // 6. Enemy: pushed back and hurt by one; the third touch switches it off.
    if (go.layer() == Layers::Enemy) {
        if (auto* enemy = go.GetComponentInParent<Corvane::Enemy::EnemySM>(true)) {
            Corvane::Core::FXManager::PlayFeedback("OnPlayerHit");
            PushBack(sm->tuning.enemyPushBack);
            if (log) {
                log->CountHit(RunLog::HitBy::Enemy);
                log->NoteOutcome(enemy->gameObject(), RunLog::Outcome::HitRunner);
            }
            enemy->HitContanct(1.0f);
            enemy->playerHitCount += 1;
            // Switches off the whole enemy found above the collider, not just the part that was
            // touched.
            if (enemy->playerHitCount >= 3) enemy->gameObject().SetActive(false);
        }
        return;
    }
    // 7. Blocks: pushed back; the third touch switches the block off.
    if (go.layer() == Layers::Block) {
        // Shared by both kinds of block. An object carrying both components goes through it twice
        // and is pushed and counted for each.
        const auto contact = [this, sm, log](Corvane::BlockBehaviour& block) {
            Corvane::Core::FXManager::PlayFeedback("OnPlayerHit");
            PushBack(sm->tuning.blockPushBack);
            block.hitCount += 1;
            if (log) {
                log->CountHit(RunLog::HitBy::Block);
                log->NoteOutcome(block.gameObject(), RunLog::Outcome::HitRunner);
            }
            if (block.hitCount >= 3) block.gameObject().SetActive(false);
        };
        if (auto* block = go.GetComponent<Corvane::LevelBlock>()) contact(*block);
        if (auto* block = go.GetComponent<Corvane::WeaponBlock>()) contact(*block);
        return;
    }
    // 8. A lane gate of a stair machine: a full lane is climbed, any other gives nothing.
    namespace Names = Corvane::Core::ObjectNames;
    // Gates are known by object name alone, so renaming one in a level turns it into an object
    // that does nothing. Whatever matched no earlier kind also ends here and leaves at the null
    // check below.
    const std::string& name = go.name();
    Corvane::SequenceType lane = Corvane::SequenceType::EMPTY;
    if (name == Names::BasicGate)
        lane = Corvane::SequenceType::BASIC;
    else if (name == Names::MidGate)
        lane = Corvane::SequenceType::MID;
    else if (name == Names::HighGate)
        lane = Corvane::SequenceType::HIGH;
    auto* machine = lane != Corvane::SequenceType::EMPTY
                        ? go.GetComponentInParent<Corvane::StairSequence>(true)
                        : nullptr;
    if (!machine) return;
    // Must be set before ChangeState, as Climb reads it when it starts.
    sm->myCurrentSequence = machine;
    machine->TurnOffAllCollider();
    if (machine->IsLaneFull(lane)) {
        platform::Transform& gate = go.transform();
        platform::Tweens::MoveY(gate, gate.position().y - 3.0f, 0.5f);
        // Has to come before PlayerStairClamp, which chooses its table by this field.
        sm->sequenceType = lane;
        if (log) log->NoteClimb(machine->gameObject(), Corvane::SequenceTypeName(lane));
        PlayerStairClamp(gate.position().x);
    } else {
        // Climb still starts, but EMPTY sends it down its short path: new ground ahead and
        // straight back to running.
        sm->sequenceType = Corvane::SequenceType::EMPTY;
    }
    sm->ChangeState("Climb");
}

// Turns a dropped gun into a held one: it loses its physics, joins the list, jumps to its place
// beside the others and starts shooting on landing.
void Move::PickUpGun(platform::GameObject& gunObject) {
    PlayerControllerSM* sm = playerControllerSM.get();
    auto* gun = gunObject.GetComponent<GunController>();
    if (!sm || !gun) return;
    platform::Transform& g = gunObject.transform();
    platform::Tweens::Kill(g);
    // The box removed here may be the very collider that reported the touch, so OnTriggerEnter
    // must not use it after this call.
    if (auto* body = gunObject.GetComponent<platform::Rigidbody>()) sm->scene().DestroyImmediate(*body);
    if (auto* box = gunObject.GetComponent<platform::BoxCollider>()) sm->scene().DestroyImmediate(*box);
    // A gun already in the list is not added again. This comes before GunCount is read, since the
    // count chooses the landing place.
    if (std::find(sm->gunController.begin(), sm->gunController.end(), gun) == sm->gunController.end())
        sm->gunController.emplace_back(gun);
    g.SetParent(&sm->transform(), true);
    platform::Tweens::LocalRotate(g, glm::vec3(0.0f), 0.3f);

    glm::vec3 landing{0.0f};
    const int guns = sm->GunCount();
    // Places fill outwards on alternating sides: the second gun at -0.5, the third at 0.5, then -1
    // and 1. Any other count lands in the middle.
    switch (guns) {
        case 2:
            landing = {-0.5f, 0, 0};
            break;
        case 3:
            landing = {0.5f, 0, 0};
            break;
        case 4:
            landing = {-1.0f, 0, 0};
            break;
        case 5:
            landing = {1.0f, 0, 0};
            break;
        default:
            break;
    }
    // Held like the runner's own gun: in its hands, at its size, with a hit box of its own.
    if (GunController* first = sm->Gun(0); first && first != gun) {
        const platform::Transform& hand = first->transform();
        landing += glm::vec3(0.0f, hand.localPosition().y, hand.localPosition().z);
        platform::Tweens::Scale(g, hand.localScale(), 0.3f);
        CopyHitBox(*first, gunObject);
    }
    // One more gun makes the row wider, so the steering range is renewed at once instead of at the
    // next OnStart.
    if (const std::optional<SteerBounds> bounds = guns >= 2 ? sm->tuning.BoundsForGuns(guns) : std::nullopt)
        if (auto* mover = sm->playerMoveController.get()) {
            mover->minSwipeClamp = bounds->min;
            mover->maxSwipeClamp = bounds->max;
        }

    Corvane::Core::FXManager::PlayFeedback("OnPlayerHit");
    if (Corvane::SoundManager* sound = Corvane::SoundManager::instance.get()) {
        if (sound->myAudioSource) sound->myAudioSource->SetPitch(1.0f);
        sound->PlayOneShot(sound->weaponCollectSound);
    }
    if (platform::Transform* c0 = g.GetChild(0)) c0->gameObject().SetActive(false);

    // The jump ends 0.3 s later, when runner or gun may be gone, so the callback holds checked
    // references instead of raw pointers.
    platform::Ref<PlayerControllerSM> owner = playerControllerSM;
    platform::Ref<GunController> picked(gun);
    platform::Tweens::LocalJump(g, landing, 1.0f, 1, 0.3f).OnComplete([owner, picked] {
        if (!owner || !picked) return;
        // Depends on the order of the gun's children: the second child of its second child moves
        // over to the runner. If either is absent, the gun still starts shooting.
        platform::Transform* c1 = picked->transform().GetChild(1);
        if (platform::Transform* holder = c1 ? c1->GetChild(1) : nullptr)
            holder->SetParent(&owner->transform(), true);
        picked->ShootEnable();
    });
}

// Builds a matching holder and box under the new gun from the first gun's. Position and rotation
// are copied, scale is not.
void Move::CopyHitBox(const GunController& first, platform::GameObject& gunObject) {
    // The first gun's hit box: the "Player"-tagged box two levels below it (gun, holder, box).
    const platform::Transform& from = first.transform();
    const platform::Transform* holder = nullptr;
    const platform::BoxCollider* box = nullptr;
    for (int i = 0; i < from.childCount() && !box; ++i)
        for (int j = 0; j < from.GetChild(i)->childCount() && !box; ++j) {
            const platform::GameObject& candidate = from.GetChild(i)->GetChild(j)->gameObject();
            if (!candidate.CompareTag(Tags::Player)) continue;
            // A tagged object without a box leaves this null and the search goes on, so once a box
            // is found, holder is the child it belongs to.
            box = candidate.GetComponent<platform::BoxCollider>();
            holder = from.GetChild(i);
        }
    if (!box) return;
    // A gun picked up again keeps the one it was given.
    const platform::Transform& to = gunObject.transform();
    // The holder's name is the only sign of an earlier copy, so the new holder below must keep
    // that name.
    for (int i = 0; i < to.childCount(); ++i)
        if (to.GetChild(i)->name() == holder->name()) return;

    platform::Scene& scene = gunObject.scene();
    platform::GameObject& newHolder = scene.CreateGameObject(holder->name(), &gunObject.transform());
    // Local values are set after parenting, which gives the box the same offset from its gun as
    // the first one has.
    newHolder.transform().SetLocalPosition(holder->localPosition());
    newHolder.transform().SetLocalRotation(holder->localRotation());
    const platform::Transform& source = box->transform();
    platform::GameObject& hitBox = scene.CreateGameObject(source.name(), &newHolder.transform());
    hitBox.transform().SetLocalPosition(source.localPosition());
    hitBox.transform().SetLocalRotation(source.localRotation());
    hitBox.SetTag(Tags::Player);
    auto& body = hitBox.AddComponent<platform::Rigidbody>();
    // Kinematic and without gravity, the body follows the gun instead of falling or being thrown
    // about.
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& copy = hitBox.AddComponent<platform::BoxCollider>();
    copy.SetIsTrigger(box->isTrigger());
    copy.SetCenter(box->center());
    copy.SetSize(box->size());
}

// Pays for one coin and shows the sum. Without GameData the runner's own total still grows, but
// nothing is saved; without a game panel the payment stands and just the text is left out.
void Move::CollectMoney(platform::GameObject& money) {
    PlayerControllerSM* sm = playerControllerSM.get();
    GameData* data = CORE::Data.get();
    if (!sm) return;
    platform::Scene& scene = sm->scene();
    Corvane::Core::FXManager::PlayFeedback("OnMoneyCollect");
    scene.Instantiate(sm->dollarBlastparticle, money.transform().position() + glm::vec3(0.0f, 1.5f, 0.0f),
                      glm::quat(1, 0, 0, 0));
    // Switched off rather than destroyed, because its position is needed again for the floating
    // text.
    money.SetActive(false);

    int k = 0;
    if (data && !data->earnMoneyIncrease.empty()) {
        // Holds the index inside the list: with 5 entries, -1 reads entry 0 and 9 reads entry 4.
        // The test for an empty list must come first, as size() - 1 would wrap around.
        const size_t i = std::min(static_cast<size_t>(std::max(data->currentHeightIncreaseIndex, 0)),
                                  data->earnMoneyIncrease.size() - 1);
        k = data->earnMoneyIncrease[i];
    }
    const int r = scene.random().Range(k, k + 3);  // k … k + 2
    // With an income of 1.5, k of 4 and a default of 2, a coin pays 8, 9.5 or 11.
    const float a =
        sm->income * static_cast<float>(r) + static_cast<float>(data ? data->defaultGiveMoneyCount : 0);
    sm->earnedTotalMoneyCount += a;
    if (data) {
        data->SetMoney(Corvane::Core::SaturatingAdd(data->Money(), a));
        data->SaveMoney();
    }

    // The floating "+N$" beside the player, alternating right and left.
    Corvane::Core::UIManager* ui = CORE::UI.get();
    platform::RectTransform* panel = ui ? ui->panelGame.get() : nullptr;
    platform::GameObject* text = panel ? scene.Instantiate(sm->text_Money, &panel->transform()) : nullptr;
    if (!text) return;
    if (auto* label = text->GetComponent<platform::Text>())
        label->SetText("+" + platform::WholeNumberText(a) + "$");
    // The text starts from where the coin was on screen, in the panel's units. The runner's own
    // position is its feet, and below the feet lies the height label on the track: texts placed
    // from there piled onto it.
    glm::vec3 p{0.0f};
    std::optional<float> lowest;  // the panel's y under which the text would cover the height label
    // Without a main camera p stays at zero and lowest stays empty, so the text is placed from the
    // panel's origin with no lower limit.
    if (const platform::Camera* camera = platform::Camera::main(scene)) {
        // Treats screen pixels as the panel's world space, so it suits a panel whose canvas is
        // laid out in pixels.
        const auto toPanel = [&](const glm::vec3& world) {
            const glm::vec3 screen = camera->WorldToScreenPoint(world);
            return panel->transform().InverseTransformPoint({screen.x, screen.y, 0.0f});
        };
        p = toPanel(money.transform().position());
        // Takes the label's far edge along the track and adds half a text's height, since the text
        // is placed by its centre. An edge at -230 gives a limit of -180.
        if (const platform::Transform* label = sm->feetCanvasMoveElement.get())
            lowest = toPanel(label->position() + glm::vec3(0.0f, 0.0f, kHeightLabelHalfDepth)).y +
                     kMoneyTextHalfHeight;
    }
    const float d = static_cast<float>(scene.random().Range(90, 150));
    const float s = numberOfSide == 1 ? -50.0f : 200.0f;
    numberOfSide = numberOfSide == 1 ? 0 : 1;
    if (auto* rect = text->GetComponent<platform::RectTransform>()) {
        rect->anchoredPosition = {p.x + s, p.y - d};
        // Comes before the rise is worked out, so the text climbs from the corrected place: p.y of
        // -100 less 120 is -220, which a limit of -180 lifts to -180.
        if (lowest) rect->anchoredPosition.y = std::max(rect->anchoredPosition.y, *lowest);
        const float rise = static_cast<float>(scene.random().Range(40, 80));
        platform::Tweens::AnchorPosY(*rect, rect->anchoredPosition.y + rise, 1.3f);
    }
    if (auto* label = text->GetComponent<platform::Text>())
        platform::Tweens::Color(*label, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), 1.3f);
    if (platform::Transform* c0 = text->transform().GetChild(0))
        if (auto* icon = c0->gameObject().GetComponent<platform::Image>())
            platform::Tweens::Color(*icon, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), 1.3f);
    // Later than the 1.3 s tweens above, so they finish before their target goes.
    scene.Destroy(*text, 2.1f);
}

}  // namespace Corvane::Tools::States::PlayerControllerStates
