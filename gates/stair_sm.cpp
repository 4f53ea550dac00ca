/*
 * Turns bullet hits into a growing stack of stairs and drives the gate's label, look and shake. A
 * hit enters through IncreaseGateValue: on a locked gate it first wears down the cage, then it
 * adds a stair through AddStairToStack or, with the stack full, switches to the Move state.
 * UpdateGate then redraws everything from Data and the stack size, so it has to run after either
 * has changed. Awake must come before Start, which schedules by name the lookup that Awake
 * registers.
 */
#include "gates/stair_sm.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/core.h"
#include "core/fx_manager.h"
#include "core/game_data.h"
#include "core/runner.h"
#include "core/sound_manager.h"
#include "gates/cage_piece.h"
#include "gates/gate_movement.h"
#include "gates/stair_idle.h"
#include "gates/stair_move.h"
#include "gates/stair_sequence.h"
#include "level/run_log.h"
#include "platform/core/game_object.h"
#include "platform/core/object_pool.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/spline_follower.h"
#include "platform/motion/tweens.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"

namespace Corvane::Stair {
namespace {

using Corvane::Core::CORE;
using Corvane::Tools::LevelEditor::RunLog;

glm::vec4 Channels(const glm::u8vec4& c) {
    return glm::vec4(c) / 255.0f;
}

// A missing part or one without a renderer is skipped, so a gate may be authored without a frame
// or header mesh.
void SetLook(const platform::Ref<platform::GameObject>& part, const platform::Material& material) {
    if (!part) return;
    if (auto* r = part->GetComponentInChildren<platform::MeshRenderer>(true)) r->SetMaterial(material);
}

}  // namespace

// The path component holds the live shape, so its type and points are copied into Data before
// writing; without one, Data is written as it stands.
std::string StairSM::SaveParameters() {
    if (platform::SplinePath* path = splineComputer.get()) {
        Data.SplineType = path->type;
        Data.splinePoints = path->points();
    }
    return Corvane::Tools::LevelEditor::SaveRecordParameters(Data);
}

platform::JsonResult StairSM::LoadParameters(std::optional<platform::JsonView> parameters) {
    if (auto r = Corvane::Tools::LevelEditor::LoadRecordParameters(parameters, Data, gameObject().name()); !r)
        return r;
    if (platform::SplinePath* path = splineComputer.get()) {
        path->type = Data.SplineType;
        // An empty point list leaves the path's own points in place, while the spline type is
        // overwritten either way.
        if (!Data.splinePoints.empty()) path->SetPoints(Data.splinePoints);
    }
    // Before Start this refreshes label and look without a shake, as VibrationPlay returns while
    // isGameStart is false.
    if (!isGameStart) UpdateGate();
    return {};
}

void StairSM::Awake() {
    RegisterInvokable("GetStairTargetSequence", [this] { GetStairTargetSequence(); });
}

void StairSM::Start() {
    isGameStart = true;
    if (Data.isLockedGate) {
        if (mainText) mainText->SetActive(false);
        if (lockedItems) lockedItems->SetActive(true);
    }
    UpdateGate();
    Invoke("GetStairTargetSequence", 0.5f);
    ChangeState(std::make_shared<Idle>(*this));
}

// When several machines share the ID, the last one visited wins; with no match the reference stays
// as it was.
void StairSM::GetStairTargetSequence() {
    for (Corvane::StairSequence* machine : scene().FindObjectsOfType<Corvane::StairSequence>())
        if (machine->Data.machineID == Data.machineID) StairSequence = machine;
}

void StairSM::UpdateGate() {
    if (T_Power) T_Power->text = "STAIRGATE";
    if (T_Level) {
        T_Level->gameObject().SetActive(true);
        const int n = static_cast<int>(stairs.size());
        // The sixteenth stair still reads "+15 FT", since the label stops one short of the stack's
        // limit.
        T_Level->text = n == 0 ? "+0 FT" : fmt::format("+{} FT", std::min(n, kMaxShownStairs));
    }
    if (Data.isLockedGate) {
        SetLook(gateMesh, frameLocked);
        SetLook(headerMesh, headerLocked);
        // Returning here also skips the shake, so a caged gate doesn't bounce.
        return;
    }
    SetLook(gateMesh, frameOpen);
    SetLook(headerMesh, headerOpen);
    VibrationPlay();
}

platform::Transform& StairSM::Body() const {
    platform::SplineFollower* follower = splineFollower.get();
    return follower ? follower->transform() : transform();
}

void StairSM::VibrationPlay() {
    platform::SplineFollower* follower = splineFollower.get();
    if (!isGameStart || time <= countTime || !follower) return;
    time = 0.0f;
    platform::Transform& body = follower->transform();
    // Punches last 0.2 s but may start a little over 0.15 s apart by default, so one can begin
    // while the last still runs. Resetting the scale here and on completion keeps the leftovers
    // from adding up.
    body.SetLocalScale(glm::vec3(1.0f));
    platform::Ref<platform::Transform> target(body);
    platform::Tweens::PunchScale(body, glm::vec3(0.1f), 0.2f, 10, 1.0f).OnComplete([target] {
        if (target) target->SetLocalScale(glm::vec3(1.0f));
    });
}

void StairSM::KnockOffPiece() {
    if (pieces.empty()) return;
    platform::Random& random = scene().random();
    const auto index = static_cast<size_t>(random.Range(0, static_cast<int>(pieces.size())));
    const auto f = static_cast<float>(random.Range(80, 120));
    platform::Ref<platform::GameObject> piece = pieces[index];
    // The entry goes even if its object is already gone, so no piece is picked twice and OpenLock
    // handles just those still hanging.
    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(index));
    if (piece) Gameplay::Gate::CagePiece::KnockOff(*piece, -f * transform().forward());
}

void StairSM::OpenLock() {
    Data.isLockedGate = false;
    platform::Random& random = scene().random();
    for (const auto& piece : pieces) {
        const auto f = static_cast<float>(random.Range(80, 120));
        // A roll up to 50 throws the piece against the gate's forward direction, a higher one
        // along it, so the cage bursts both ways.
        const int r = random.Range(0, 100);
        const glm::vec3 push = f * transform().forward() * (r <= 50 ? -1.0f : 1.0f);
        if (piece) Gameplay::Gate::CagePiece::KnockOff(*piece, push);
    }
    if (lockedItems) lockedItems->SetActive(false);
    if (mainText) mainText->SetActive(true);
}

void StairSM::IncreaseGateValue(float /*amount*/) {
    // Once the gate is in Move, hits neither add stairs nor count towards the money.
    if (StateName() == "Move") return;
    if (Data.isLockedGate) {
        Data.totalHitAmaount += 1;
        // With a target of 3 and a count of 0, hits one and two each knock off a piece; the third
        // opens the cage and carries on below as a normal hit. A target of 0 or 1 opens at the
        // first.
        if (Data.totalHitAmaount < Data.targetHitAmaount) {
            KnockOffPiece();
            return;
        }
        OpenLock();
    }
    // Counted before the capacity test, so the hit that finds the stack full and sends the gate
    // off is paid too.
    if (Core::GameData* data = CORE::Data.get()) data->numberOfStair += 1.0f;
    if (static_cast<int>(stairs.size()) < kMaxStairs)
        AddStairToStack();
    else
        ChangeState(std::make_shared<Move>(
            *this, true, glm::vec3(-4.4f, transform().position().y, transform().position().z)));
    UpdateGate();
}

void StairSM::AddStairToStack() {
    if (SoundManager* sound = SoundManager::instance.get()) {
        sound->PlayOneShot(sound->stairCreateSound);
        if (platform::AudioSource* source = sound->myAudioSource.get())
            source->SetPitch(source->pitch() + 0.01f);
    }
    // Spawning under the body rather than the gate's root makes the stairs follow its path and
    // shake.
    platform::Transform& gate = Body();
    platform::GameObject* stair = scene().pool().Spawn(stairPrefab, &gate);
    if (stair) {
        if (const Core::GameData* data = CORE::Data.get())
            if (auto* r = stair->GetComponentInChildren<platform::MeshRenderer>(true)) {
                r->material(1).color = Channels(data->stairSelfColor);
                r->material(0).color = Channels(data->stairSecondColor);
            }
        stairs.emplace_back(stair);
        const float k = static_cast<float>(currentStairCount);
        // Each step rises 0.25 and goes 0.25 further along world z. For an unturned gate at the
        // origin, with forward +z and up +y, index 4 lands at y 0 + 1 - 0.25 = 0.75 and z 0.025 +
        // 1 - 0.5 = 0.525.
        stair->transform().SetPosition(firstStairPos + gate.position() +
                                       glm::vec3(0.0f, 0.25f * k, 0.25f * k) - 0.5f * gate.forward() -
                                       0.25f * gate.up());
        const glm::vec3 s = stair->transform().localScale();
        // Fixes the width before the punch starts, so the punch plays around the final scale.
        stair->transform().SetLocalScale({2.0f, s.y, s.z});
        platform::Tweens::PunchScale(stair->transform(), glm::vec3(0.2f), 0.25f, 10, 1.0f);
    }
    currentStairCount += 1;
    if (platform::Transform* slider = sliderObject.get()) {
        constexpr float kRest = 0.3454379f;
        // Snapping to rest first gives every dip the same starting height, even when hits come
        // faster than the 0.2 s the bounce takes.
        slider->SetLocalPosition({0.0f, kRest, 0.0f});
        platform::Ref<platform::Transform> target(slider);
        platform::Tweens::LocalMoveY(*slider, -0.21f, 0.15f).OnComplete([target] {
            if (target) platform::Tweens::LocalMoveY(*target, kRest, 0.05f);
        });
    }
}

void StairSM::OnTriggerEnter(platform::Collider& other) {
    Corvane::Runner* player = Corvane::Runner::Current();
    if (!player || !player->isCanColliderTrigger) return;
    // totalEnter lets the push back happen once per gate; later contacts and those with an opened
    // gate do nothing.
    if (!other.gameObject().CompareTag(Core::Tags::Player) || !Data.isLockedGate || totalEnter > 0) return;
    Corvane::Core::FXManager::PlayFeedback("OnPlayerHit");
    if (RunLog* log = RunLog::Of(scene())) log->NoteOutcome(gameObject(), RunLog::Outcome::HitRunner);
    platform::Transform& t = player->RunnerTransform();
    // A runner at z 40 is carried back to 37.5, measured from where the contact happened.
    platform::Tweens::MoveZ(t, t.position().z - 2.5f, 0.25f).SetEase(platform::Ease::InQuad);
    totalEnter += 1;
}

std::vector<Corvane::Tools::LevelEditor::ParameterDescription> StairSM::ParameterDescriptions() {
    std::vector<Corvane::Tools::LevelEditor::ParameterDescription> out = {
        {.name = "machineID",
         .meaning = "The stair machine (its machineID) that receives this gate's stairs; every gate needs "
                    "a machine further along with the same number.",
         .min = 0.0,
         .max = 1000.0},
        {.name = "isLockedGate",
         .meaning = "Starts caged: hits only break the cage until it opens, and touching it pushes the "
                    "runner back 2.5 units (once)."},
        {.name = "targetHitAmaount",
         .meaning = "Hits that open the cage of a locked gate; the opening hit already adds a stair.",
         .units = "hits",
         .min = 0.0,
         .max = 1000.0},
        {.name = "totalHitAmaount",
         .meaning = "Hits already counted on the cage when the level starts (normally 0).",
         .units = "hits",
         .min = 0.0,
         .max = 1000.0},
    };
    // The movement parameters come from the shared gate list, with the stair gate's own
    // end-of-path wording passed in.
    for (auto& d :
         Corvane::Gameplay::Gate::GateMovementDescriptions("it runs its path once and stays at the end."))
        out.push_back(std::move(d));
    return out;
}

}  // namespace Corvane::Stair
