/*
 * Turns delivered stairs into climbable staircases. A carrier's Move state raises addStair, which
 * AddStair works off by spawning hidden lane stairs, and starts PushStack, which piles the
 * delivered stairs at the intake. Once Update sees the runner near, GetStair starts one LaneBuild
 * for a lane that is full, and SpawnFor calls GetStair again for lanes that fill later. The builds
 * run as routines side by side and share the intake stack, the hand counters and firstStairPos, so
 * what one of them leaves there may have changed after a wait.
 */
#include "gates/stair_sequence.h"

#include <algorithm>
#include <cmath>

#include "core/core.h"
#include "core/game_data.h"
#include "core/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/number_text.h"
#include "platform/core/object_pool.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/tweens.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"

namespace Corvane {
namespace {

using Corvane::Core::CORE;

// Ordered from left to right. SetMesh pairs entry k with child k of the layout, so this order must
// match the order of the children.
constexpr SequenceType kLanes[] = {SequenceType::BASIC, SequenceType::MID, SequenceType::HIGH};
constexpr float kHandRestX = -2.86f;

// Missing game data counts as the first level too, so the machine then fills its basic lane by
// itself.
bool FirstLevel() {
    const Core::GameData* data = CORE::Data.get();
    return !data || data->LastLevel() <= 0;
}

// Bytes to the 0 to 1 range: 255 becomes 1.0 and 51 becomes 0.2.
glm::vec4 Channels(const glm::u8vec4& c) {
    return glm::vec4(c) / 255.0f;
}

// The pitch stays raised for the next call: ten steps of 0.01 climb from 1.0 to 1.1, until
// GetStair sets it back to 1.
void PlayStairSound(float pitchStep) {
    SoundManager* sound = SoundManager::instance.get();
    if (!sound) return;
    sound->PlayOneShot(sound->stairCreateSound);
    if (platform::AudioSource* source = sound->myAudioSource.get())
        source->SetPitch(source->pitch() + pitchStep);
}

}  // namespace

std::string StairSequence::SaveParameters() {
    return Corvane::Tools::LevelEditor::SaveRecordParameters(Data);
}

// The bars and labels follow the loaded values when SetMesh next runs.
platform::JsonResult StairSequence::LoadParameters(std::optional<platform::JsonView> parameters) {
    return Corvane::Tools::LevelEditor::LoadRecordParameters(parameters, Data, gameObject().name());
}

// On false, x and width are left as the caller set them.
bool StairSequence::LaneGeometry(SequenceType layout, SequenceType lane, float& x, float& width) {
    struct Row {
        float x, width;
    };
    // Per layout: basic, mid, high.
    static constexpr Row kBasic[] = {{0.0f, 6.6f}};
    static constexpr Row kMid[] = {{-1.6f, 3.5f}, {1.5f, 3.0f}};
    static constexpr Row kHigh[] = {{-2.2f, 2.25f}, {0.0f, 2.25f}, {2.2f, 2.25f}};
    const auto lanes = static_cast<int>(layout) + 1;  // BASIC 1, MID 2, HIGH 3
    const auto k = static_cast<int>(lane);
    // Must come before the row is read, as a table has one row per lane of its layout. HIGH (2) in
    // a MID layout (2 lanes) stops here.
    if (layout == SequenceType::EMPTY || lane == SequenceType::EMPTY || k >= lanes) return false;
    const Row& row = layout == SequenceType::BASIC ? kBasic[k]
                     : layout == SequenceType::MID ? kMid[k]
                                                   : kHigh[k];
    x = row.x;
    width = row.width;
    return true;
}

// Any value but MID and HIGH, EMPTY included, ends up at the basic lane, here and in the lane
// lookups below, so a caller must pass a lane that exists.
StairSequence::StairList& StairSequence::LaneList(SequenceType lane) {
    if (lane == SequenceType::MID) return midSideStairList;
    if (lane == SequenceType::HIGH) return HighSideStairList;
    return basicStairGateList;
}

float StairSequence::LaneCapacity(SequenceType lane) const {
    if (lane == SequenceType::MID) return Data.numberMidCapacity;
    if (lane == SequenceType::HIGH) return Data.numberHighCapacity;
    return Data.numberBasicCapacity;
}

// A capacity of 0 is full with an empty list.
bool StairSequence::IsLaneFull(SequenceType lane) {
    return LaneCapacity(lane) <= static_cast<float>(LaneList(lane).size());
}

bool& StairSequence::LaneStarted(SequenceType lane) {
    if (lane == SequenceType::MID) return isMidSpawnInitialize;
    if (lane == SequenceType::HIGH) return isHighSpawnInitialize;
    return isBasicSpawnInitialize;
}

int& StairSequence::LaneShown(SequenceType lane) {
    if (lane == SequenceType::MID) return numberMidStairOn;
    if (lane == SequenceType::HIGH) return numberHighStairOn;
    return numberbasicStairOn;
}

platform::Ref<platform::Transform>& StairSequence::LaneFillBar(SequenceType lane) {
    if (lane == SequenceType::MID) return midFillAmaountImage;
    if (lane == SequenceType::HIGH) return highFillAmaountImage;
    return basicFillAmaountImage;
}

// Reads the bar as it is drawn, which lags behind the lane's count while SpawnFor's tween runs.
float StairSequence::LaneFill(SequenceType lane) const {
    // Repeats the choice of LaneFillBar, which is not const and so can't be called from here.
    const platform::Ref<platform::Transform>& bar = lane == SequenceType::MID    ? midFillAmaountImage
                                                    : lane == SequenceType::HIGH ? highFillAmaountImage
                                                                                 : basicFillAmaountImage;
    return bar ? bar->localScale().x : 0.0f;
}

void StairSequence::Start() {
    // Comes before the search so that the gates are looked for with the other layouts already
    // switched off.
    SetMesh();
    _myNeighborGates.clear();
    for (platform::Collider* c :
         platform::Physics::OverlapSphere(scene(), transform().position(), 6.0f, layerMask))
        _myNeighborGates.emplace_back(c);
}

// Can run again after a change of type: the old layout is hidden and the old bindings dropped
// first, so with EMPTY or a missing layout the bars stay null and their users skip them.
void StairSequence::SetMesh() {
    for (auto& layout : typeElements)
        if (layout) layout->SetActive(false);
    basicTargetCapacity_Text.reset();
    midTargetCapacity_Text.reset();
    highTargetCapacity_Text.reset();
    basicFillAmaountImage.reset();
    midFillAmaountImage.reset();
    highFillAmaountImage.reset();
    // Must return before the lookup below, since typeElements has no entry for EMPTY.
    if (Data.mySequenceType == SequenceType::EMPTY) return;

    platform::GameObject* layout = typeElements[static_cast<int>(Data.mySequenceType)].get();
    if (!layout) return;
    layout->SetActive(true);
    const int lanes = static_cast<int>(Data.mySequenceType) + 1;
    for (int k = 0; k < lanes; ++k) {
        const SequenceType lane = kLanes[k];
        platform::Transform* laneChild = layout->transform().GetChild(k);
        if (!laneChild) continue;
        platform::Transform* bar = laneChild->GetChild(0);
        platform::Transform* label = laneChild->GetChild(2);
        LaneFillBar(lane) = bar ? bar->GetChild(1) : nullptr;
        platform::TextMesh* text = label ? label->gameObject().GetComponent<platform::TextMesh>() : nullptr;
        if (lane == SequenceType::BASIC) basicTargetCapacity_Text = text;
        if (lane == SequenceType::MID) midTargetCapacity_Text = text;
        if (lane == SequenceType::HIGH) highTargetCapacity_Text = text;
        if (text) text->text = "+" + platform::WholeNumberText(LaneCapacity(lane));
        // Bars start empty; SpawnFor grows them from here.
        if (platform::Transform* fill = LaneFillBar(lane).get()) {
            const glm::vec3 s = fill->localScale();
            fill->SetLocalScale({0.0f, s.y, s.z});
        }
    }
}

void StairSequence::Update() {
    if (isCanInitializeStair) return;
    Runner* player = Runner::Current();
    if (!player) return;
    if (glm::distance(transform().position(), player->RunnerTransform().position()) >= 10.0f) return;
    // From here on SpawnFor calls GetStair itself, so a lane that fills after the runner has come
    // near starts building at once.
    isCanInitializeStair = true;
    if (FirstLevel()) Create();
    GetStair();
}

// Asks for the basic lane's stairs with no carrier involved: a capacity of 10 makes addStair 10.
void StairSequence::Create() {
    addStair = static_cast<int>(std::trunc(Data.numberBasicCapacity));
    StairFillAmaountCor();
}

// Stopping the old routine keeps a single spawner at work. Nothing is lost, because progress is
// kept in stairList: with 7 spawned and addStair raised from 10 to 15, the new routine spawns the
// remaining 8.
void StairSequence::StairFillAmaountCor() {
    if (stairFillAmaountCor) StopRoutine(stairFillAmaountCor);
    stairFillAmaountCor = StartRoutine(AddStair());
}

// Reserves one hidden stair for the lane, for LaneBuild to show later. The stair must be in the
// lane's list before the fill is worked out and GetStair asks whether the lane is full.
void StairSequence::SpawnFor(SequenceType lane) {
    platform::GameObject* stair = scene().pool().Spawn(stairPrefab, &transform());
    if (!stair) return;
    stair->SetActive(false);
    stairList.emplace_back(stair);
    StairList& list = LaneList(lane);
    list.emplace_back(stair);
    // The fourth stair of a lane of 10 gives 0.4. AddStair picks a lane when its capacity is above
    // its count, so the divisor is above 0.
    const float fill = static_cast<float>(list.size()) / LaneCapacity(lane);
    if (platform::Transform* bar = LaneFillBar(lane).get()) {
        // The tween holds a Ref and checks it at each use, because the bar may be gone before the
        // 0.25 s are over.
        platform::Ref<platform::Transform> target(bar);
        platform::Tweens::Float(
            *this, [target] { return target ? target->localScale().x : 0.0f; },
            [target](float v) {
                if (!target) return;
                const glm::vec3 s = target->localScale();
                target->SetLocalScale({v, s.y, s.z});
            },
            fill, 0.25f);
    }
    if (isCanInitializeStair) GetStair();
}

// In a HIGH layout with capacities 10, 15 and 20, an addStair of 30 gives 10 basic, 15 mid and 5
// high stairs.
platform::Routine StairSequence::AddStair() {
    const SequenceType layout = Data.mySequenceType;
    if (layout == SequenceType::EMPTY) co_return;
    // The total can stand in for the basic lane's own count: until that lane is full, no other
    // lane gets a stair.
    const auto spawned = [this] { return static_cast<float>(stairList.size()); };
    while (static_cast<int>(stairList.size()) < addStair) {
        // Basic first; the other lanes take what the basic lane cannot hold.
        if (Data.numberBasicCapacity > spawned())
            SpawnFor(SequenceType::BASIC);
        else if (layout != SequenceType::BASIC &&
                 Data.numberMidCapacity > static_cast<float>(midSideStairList.size()))
            SpawnFor(SequenceType::MID);
        else if (layout == SequenceType::HIGH &&
                 Data.numberHighCapacity > static_cast<float>(HighSideStairList.size()))
            SpawnFor(SequenceType::HIGH);
        // A pass spawns at most one stair. The wait also lets the frame go on when no lane has
        // room.
        co_await platform::Wait(0.015f);
    }
}

// Runs many times, from Update and after later spawns; the started flag keeps a lane from being
// built twice.
void StairSequence::GetStair() {
    if (SoundManager* sound = SoundManager::instance.get())
        if (platform::AudioSource* source = sound->myAudioSource.get()) source->SetPitch(1.0f);
    for (SequenceType lane : kLanes) {
        float x = 0.0f, width = 0.0f;
        if (!LaneGeometry(Data.mySequenceType, lane, x, width)) continue;
        if (!IsLaneFull(lane) || LaneStarted(lane)) continue;
        if (lane == SequenceType::BASIC) StartRoutine(BasicCapacity(x, width));
        if (lane == SequenceType::MID) StartRoutine(MidCapacity(x, width));
        if (lane == SequenceType::HIGH) StartRoutine(HighCapacity(x, width));
        LaneStarted(lane) = true;
        // The swing loops without end until RestHand kills it.
        if (platform::Transform* hand = machineHand.get())
            platform::Tweens::LocalMoveX(*hand, -5.0f, 0.06f).SetLoops(-1, platform::LoopType::Yoyo);
    }
    // Create fills the lane without a delivery, so PopStack may find no intake stairs to count and
    // can't be relied on to rest the hand.
    if (FirstLevel()) RestHand();
}

// The endless swing has to be killed first, or it would go on pulling the hand away from its rest
// place. Calling this on a resting hand does no harm.
void StairSequence::RestHand() {
    platform::Transform* hand = machineHand.get();
    if (!hand) return;
    platform::Tweens::Kill(*hand);
    platform::Tweens::LocalMoveX(*hand, kHandRestX, 0.06f);
}

// This and the next two just name the lane; LaneBuild does the work.
platform::Routine StairSequence::BasicCapacity(float positionX, float localScaleX) {
    return LaneBuild(SequenceType::BASIC, positionX, localScaleX);
}

platform::Routine StairSequence::MidCapacity(float positionX, float localScaleX) {
    return LaneBuild(SequenceType::MID, positionX, localScaleX);
}

platform::Routine StairSequence::HighCapacity(float positionX, float localScaleX) {
    return LaneBuild(SequenceType::HIGH, positionX, localScaleX);
}

// Shows one stair per pass, from the bottom step up, and uses up one intake stair along with it.
platform::Routine StairSequence::LaneBuild(SequenceType lane, float positionX, float localScaleX) {
    const float capacity = LaneCapacity(lane);
    // Adds up over the lanes: builds of 10 and 15 make 25, so the hand goes on swinging until the
    // intake stairs of both are used.
    numberHandAnimationTarget += static_cast<int>(std::trunc(capacity));
    const Core::GameData* data = CORE::Data.get();
    for (int i = LaneShown(lane); capacity > static_cast<float>(i); ++i) {
        LaneShown(lane) += 1;
        PlayStairSound(0.01f);
        // Set again on every pass, not once before the loop: another lane's build may have changed
        // it during the wait, and PopStack below reads it to find the lane.
        firstStairPos = {positionX, 0.0f, 0.33f};
        StairList& list = LaneList(lane);
        // A missing stair still takes its step and its intake stair, so the steps above it keep
        // their places.
        platform::GameObject* stair =
            static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get() : nullptr;
        if (stair) {
            if (auto* r = stair->GetComponentInChildren<platform::MeshRenderer>(true); r && data) {
                r->material(1).color = Channels(data->stairSelfColor);
                r->material(0).color = Channels(data->stairSecondColor);
            }
            stair->SetActive(true);
            const float step = static_cast<float>(i);
            // Step 3 stands 0.6 above the machine and 0.33 + 1.65 = 1.98 further along z.
            stair->transform().SetPosition(transform().position() +
                                           glm::vec3(positionX, 0.2f * step, 0.33f + 0.55f * step));
            const glm::vec3 s = stair->transform().localScale();
            stair->transform().SetLocalScale({localScaleX, s.y, s.z});
            platform::Tweens::PunchScale(stair->transform(), glm::vec3(0.6f), 0.25f, 10, 1.0f);
        }
        PopStack();
        co_await platform::Wait(0.05f);
    }
}

// With an empty stack nothing is counted towards resting the hand.
void StairSequence::PopStack() {
    if (otherStair.empty()) return;
    platform::Ref<platform::GameObject> bottom = otherStair.front();
    // Taken off before the heights are set below, so the stairs left move down one index, which is
    // 0.25 lower.
    otherStair.erase(otherStair.begin());
    if (platform::GameObject* stair = bottom.get()) {
        platform::Scene* s = &scene();
        const float laneX = transform().position().x + firstStairPos.x;
        // The stair goes back to the pool when it reaches the lane. The Ref is checked because the
        // stair may be gone by then.
        platform::Tweens::MoveX(stair->transform(), laneX, 0.25f).OnComplete([s, bottom] {
            if (bottom) s->pool().Despawn(*bottom);
        });
    }
    numberhandAnimationChecker += 1;
    if (numberhandAnimationChecker >= numberHandAnimationTarget) RestHand();
    for (const auto& stair : otherStair)
        if (stair) platform::Tweens::MoveY(stair->transform(), GetHigh(*stair), 0.15f);
}

// Expects a stair that is on the intake stack, as both callers pass; one that isn't there gets the
// height just above the top. The third stair, index 2, sits 0.5 above the base.
float StairSequence::GetHigh(const platform::GameObject& stair) const {
    const auto it = std::find(otherStair.begin(), otherStair.end(), &stair);
    const float index = static_cast<float>(it - otherStair.begin());
    const float base = stairTargetPosition ? stairTargetPosition->position().y : transform().position().y;
    return base + index * 0.25f;
}

// Move queues its carrier before asking for the slot; a carrier not in the queue would get the
// place behind the last one. With the head at z 50, index 2 waits at 47.6.
float StairSequence::GetZPosition(const platform::GameObject& carrier) const {
    const auto it = std::find(stairSmList.begin(), stairSmList.end(), &carrier);
    const float index = static_cast<float>(it - stairSmList.begin());
    const float head = stairTargetPosition ? stairTargetPosition->position().z : transform().position().z;
    return head + index * -1.2f;
}

// The -1 keeps a carrier that isn't queued apart from index 0, at which Move unloads.
int StairSequence::GetStairSMIndex(const platform::GameObject& carrier) const {
    const auto it = std::find(stairSmList.begin(), stairSmList.end(), &carrier);
    return it == stairSmList.end() ? -1 : static_cast<int>(it - stairSmList.begin());
}

// Carries on where earlier deliveries ended, because the index is a member: after 5 stairs, a
// delivery of 3 handles entries 5, 6 and 7. Move must add its stairs to newAddedStair before
// starting this.
platform::Routine StairSequence::PushStack() {
    for (int i = numberNewAddedStairIndexChecker; i < static_cast<int>(newAddedStair.size()); ++i) {
        otherStair.push_back(newAddedStair[static_cast<size_t>(i)]);
        const float intakeZ =
            stairTargetPosition ? stairTargetPosition->position().z : transform().position().z;
        // The whole stack is sent to its places again, as PopStack may have shifted it since the
        // last pass. The x is the kBeltX that Move uses.
        for (const auto& stair : otherStair)
            if (stair) platform::Tweens::Move(stair->transform(), {-4.2f, GetHigh(*stair), intakeZ}, 0.15f);
        numberNewAddedStairIndexChecker += 1;
        if (numberNewAddedStairIndexChecker >= static_cast<int>(newAddedStair.size())) {
            // Everything delivered so far is on the stack: the head carrier leaves the queue and
            // the others move up a slot.
            if (!stairSmList.empty()) stairSmList.erase(stairSmList.begin());
            // Runs after the head is erased, so GetZPosition already gives the new slots: the
            // second carrier goes from 1.2 behind the intake to the intake itself.
            for (const auto& carrier : stairSmList)
                if (carrier)
                    platform::Tweens::MoveZ(carrier->transform(), GetZPosition(*carrier), 15.0f)
                        .SetSpeedBased()
                        .SetDelay(0.35f);
        }
        co_await platform::Wait(0.05f);
    }
}

// Works on the list Start gathered and skips colliders that are gone by now.
void StairSequence::TurnOffAllCollider() {
    for (const auto& c : _myNeighborGates)
        if (c) c->SetEnabled(false);
}

std::vector<Corvane::Tools::LevelEditor::ParameterDescription> StairSequence::ParameterDescriptions() {
    // The shared middle of three descriptions. Each begins with a std::string, since two plain
    // character pointers can't be joined with +.
    const char* capacity =
        "lane's capacity: the stairs it needs to be climbable, shown as \"+N\" over the lane. A lane "
        "is full once it holds at least this many; a fraction rounds up (4.5 needs 5).";
    // The names are spelled as in PrefabData::Fields; a renamed field has to change in both
    // places.
    return {
        {.name = "machineID",
         .meaning = "The number stair gates name in their machineID to send their stairs here.",
         .min = 0.0,
         .max = 1000.0},
        {.name = "numberBasicCapacity",
         .meaning = std::string("The basic (leftmost) ") + capacity + " Delivered stairs fill it first.",
         .units = "stairs",
         .min = 0.0,
         .max = 100.0},
        {.name = "numberMidCapacity",
         .meaning = std::string("The mid ") + capacity + " Filled once the basic lane is full.",
         .units = "stairs",
         .min = 0.0,
         .max = 100.0},
        {.name = "numberHighCapacity",
         .meaning = std::string("The high (rightmost) ") + capacity + " Filled once the mid lane is full.",
         .units = "stairs",
         .min = 0.0,
         .max = 100.0},
        {.name = "isLastSequnce",
         .meaning = "Set by the game on the farthest machine of the level; no conveyor is laid past it."},
        {.name = "mySequenceType",
         .meaning = "The lanes: BASIC one lane across the track, MID two (x -1.6 and 1.5), HIGH three "
                    "(x -2.2, 0, 2.2), EMPTY none (the runner passes through).",
         .values = {"BASIC", "MID", "HIGH", "EMPTY"}},
    };
}

}  // namespace Corvane
