/*
 * Runs a gate from its parameters to its exit, with Data as the state that everything shares.
 * Start reads Data for the labels, the look and the path, so LoadParameters has to come before it.
 * After that, bullets go through IncreaseGateValue, which works off the lock or raises the value,
 * and the runner goes through OnTriggerEnter, which hands the value over and starts SlideDown.
 * Text and materials change only in UpdateGate, so a new value has to be followed by a call to it.
 */
#include "gates/multiplier_gate.h"

#include <algorithm>

#include "core/core.h"
#include "core/fx_manager.h"
#include "core/game_data.h"
#include "core/names.h"
#include "core/runner.h"
#include "core/sound_manager.h"
#include "gates/cage_piece.h"
#include "gates/gate_movement.h"
#include "level/run_log.h"
#include "platform/core/game_object.h"
#include "platform/core/number_text.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/fx/particle_system.h"
#include "platform/motion/spline_follower.h"
#include "platform/motion/tweens.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"

namespace Corvane::Gameplay::Gate {
namespace {

using Corvane::Tools::LevelEditor::RunLog;

constexpr float kPunch = 0.1f;
constexpr float kPunchSeconds = 0.2f;
constexpr int kPunchVibrato = 10;
// Cage pieces are pushed with a force of 80 to 119 for one physics step.
constexpr int kPieceForceMin = 80;
constexpr int kPieceForceEnd = 120;
// The stacked gates that go with this one: their colliders meet this sphere.
constexpr float kStackRadius = 1.0f;
// With the radius of 1 the sphere reaches from 0.5 below the gate's position to 1.5 above it.
constexpr float kStackLift = 0.5f;

// Clamping the centre to the box gives the box's nearest point, which is the centre itself when it
// lies inside. Squared lengths are compared, and touching counts: with radius 1 and a box starting
// 0.7 above the centre, 0.49 <= 1 is a meeting.
bool SphereMeetsBox(const glm::vec3& center, float radius, const platform::Bounds& box) {
    const glm::vec3 nearest = glm::clamp(center, box.min(), box.max());
    const glm::vec3 d = nearest - center;
    return glm::dot(d, d) <= radius * radius;
}

// Tests the underlying number, since an enum can hold one that has no name. This relies on
// FIRERATE being the lowest and HEIGHT the highest of the four, with nothing else between them.
bool KnownType(PowerType type) {
    const auto t = static_cast<int32_t>(type);
    return t >= static_cast<int32_t>(PowerType::FIRERATE) && t <= static_cast<int32_t>(PowerType::HEIGHT);
}

}  // namespace

void MultiplierGate::Awake() {
    RegisterInvokable("GetNeighbors", [this] { GetNeighbors(); });
}

void MultiplierGate::Start() {
    // Until this call has run, passing the gate switches off nothing beside it.
    Invoke("GetNeighbors", 0.5f);
    // The cage goes over the value, which stays readable: the player sees what opening it is worth.
    if (Data.isLockedGate)
        if (platform::GameObject* cage = lockedItems.get()) cage->SetActive(true);
    // isGameStart is still false here, so VibrationPlay returns at once and the gate appears
    // without a punch or particles. Setting the flag earlier would change that.
    UpdateGate();
    SetMoveData();
    isGameStart = true;
}

void MultiplierGate::Update() {
    const float dt = scene().time().deltaTime;
    // Counted before the early returns, because VibrationPlay needs the elapsed time on gates that
    // never slide too.
    time += dt;
    if (!Data.isRightMove) return;
    Corvane::Runner* player = Corvane::Runner::Current();
    const Corvane::Core::GameData* data = Corvane::Core::CORE::Data.get();
    if (!player || !data) return;
    if (glm::distance(player->RunnerTransform().position(), transform().position()) >
        data->moveDistanceController)
        return;
    // The placed object moves, so the turning points are track positions wherever it was placed.
    platform::Transform* placed = transform().parent();
    // A gate without a parent, as it is once SlideDownRoutine has detached it, is stepped by its
    // own transform.
    platform::Transform& t = placed ? *placed : transform();
    slide.Step(t, dt);
}

void MultiplierGate::OnTriggerEnter(platform::Collider& other) {
    Corvane::Runner* player = Corvane::Runner::Current();
    if (!player || !player->isCanColliderTrigger) return;
    if (!other.gameObject().CompareTag(Corvane::Core::Tags::Player)) return;
    if (!Data.isLockedGate) {
        Corvane::Core::FXManager::PlayFeedback("OnMoneyCollect");
        // The list can contain this gate's own collider, as GetNeighbors does not leave it out;
        // SlideDown switches that one off anyway.
        if (_myNeighborGates)
            for (const platform::Ref<platform::Collider>& neighbour : *_myNeighborGates)
                if (platform::Collider* c = neighbour.get()) c->SetEnabled(false);
        // A type outside the four gives the runner nothing and leaves the gate standing, though
        // its neighbours are already off.
        if (!KnownType(Data.Type)) return;
        if (RunLog* log = RunLog::Of(scene())) log->NoteOutcome(gameObject(), RunLog::Outcome::PassedThrough);
        // The collider may sit on a child of the runner, so the component is looked up on the root
        // of its hierarchy.
        auto* runner = other.transform().root().gameObject().GetComponent<Corvane::Runner>();
        if (runner) runner->SetStatus(CurrentValue(), StatusFor(Data.Type));
        SlideDown();
        return;
    }
    // From the second entry on, a locked gate does nothing at all: no feedback, no logged outcome,
    // no push.
    if (totalEnter > 0) return;
    Corvane::Core::FXManager::PlayFeedback("OnPlayerHit");
    if (RunLog* log = RunLog::Of(scene())) log->NoteOutcome(gameObject(), RunLog::Outcome::HitRunner);
    platform::Transform& runner = player->RunnerTransform();
    // Back is towards lower z: a runner at z 40 is brought to 37.5 in a quarter of a second.
    platform::Tweens::MoveZ(runner, runner.position().z - kPushBackDistance, kPushBackSeconds)
        .SetEase(platform::Ease::InQuad);
    totalEnter += 1;
}

void MultiplierGate::IncreaseGateValue(float amount) {
    if (Data.isLockedGate) {
        Data.totalHitAmaount += 1;
        platform::Random& random = scene().random();
        // With a target of 3, hits 1 and 2 end in this branch and leave the value alone, and hit 3
        // goes on to open the lock.
        if (Data.totalHitAmaount < Data.targetHitAmaount) {
            // The hit has been counted by now, so a cage with fewer pieces than the target still
            // opens on time.
            if (pieces.empty()) return;
            const int index = random.Range(0, static_cast<int>(pieces.size()));
            const float force = static_cast<float>(random.Range(kPieceForceMin, kPieceForceEnd));
            if (platform::GameObject* piece = pieces[static_cast<size_t>(index)].get())
                CagePiece::KnockOff(*piece, {0.0f, 0.0f, -force});
            // Dropped from the list even when the reference is empty, so that no later hit draws
            // the same piece while it is flying and records a wrong rest pose.
            pieces.erase(pieces.begin() + index);
            return;
        }
        // The lock opens, and this hit counts on the value too.
        Data.isLockedGate = false;
        for (const platform::Ref<platform::GameObject>& ref : pieces) {
            const float force = static_cast<float>(random.Range(kPieceForceMin, kPieceForceEnd));
            // The upper end is exclusive, so 0 to 99 can come up and 51 of those 100 numbers send
            // the piece backwards.
            const bool backwards = random.Range(0, 100) <= 50;
            if (platform::GameObject* piece = ref.get())
                CagePiece::KnockOff(*piece, {0.0f, 0.0f, backwards ? -force : force});
        }
        // KnockOff has already detached the pieces, so switching off the cage does not hide them
        // in flight.
        if (platform::GameObject* cage = lockedItems.get()) cage->SetActive(false);
        if (platform::GameObject* labels = mainText.get()) labels->SetActive(true);
    }
    bool added = true;
    // Three of the values are shown as whole numbers, so a hit adds at least 1 to them and the
    // label visibly moves: 10 hit with 0.2 becomes 11. Damage shows a decimal and takes the amount
    // as it is, so 0.2 becomes 0.4.
    switch (Data.Type) {
        case PowerType::FIRERATE:
            Data.FireRate += std::max(amount, 1.0f);
            break;
        case PowerType::RANGE:
            Data.Range += std::max(amount, 1.0f);
            break;
        case PowerType::HEIGHT:
            Data.Height += std::max(amount, 1.0f);
            break;
        case PowerType::DAMAGE:
            Data.Damage += amount;
            break;
        default:
            added = false;
    }
    if (added)
        if (Corvane::SoundManager* sound = Corvane::SoundManager::instance.get())
            sound->PlayOneShot(sound->otherElementSound);
    UpdateGate();
}

void MultiplierGate::UpdateGate() {
    if (platform::TextMesh* power = T_Power.get()) power->text = PowerName(Data.Type);
    if (platform::TextMesh* label = T_Level.get()) label->gameObject().SetActive(true);
    // Off first and on again only for HEIGHT, so a gate whose type has changed keeps no stairs.
    if (platform::GameObject* stairs = stairAC.get()) stairs->SetActive(false);
    if (KnownType(Data.Type)) {
        if (platform::TextMesh* label = T_Level.get()) label->text = ValueLabel(Data.Type, CurrentValue());
        if (Data.Type == PowerType::HEIGHT)
            if (platform::GameObject* stairs = stairAC.get()) stairs->SetActive(true);
    }
    // A locked gate stays grey whatever its value, and returns before the punch and the particles.
    if (Data.isLockedGate) {
        ApplyLook(grayMaterials);
        return;
    }
    const bool red = IsRed();
    ApplyLook(red ? redMaterials : greenMaterials);
    VibrationPlay(false, red);
}

void MultiplierGate::ApplyLook(const GateMaterials& look) {
    if (platform::GameObject* panel = gateMesh.get())
        if (auto* r = panel->GetComponent<platform::MeshRenderer>()) r->material() = look.gate;
    if (platform::GameObject* header = headerMesh.get())
        if (auto* r = header->GetComponent<platform::MeshRenderer>()) r->material() = look.header;
}

void MultiplierGate::VibrationPlay(bool stairGate, bool isRed) {
    // Hits 0.1 seconds apart with a countTime of 0.15 punch on the first and the third; the second
    // still raises the value but is not animated.
    if (!isGameStart || time <= countTime) return;
    platform::SplineFollower* follower = splineFollower.get();
    platform::Transform& s = follower ? follower->transform() : transform();
    // A punch lasts 0.2 seconds and a new one may come after 0.15, so the old one can be cut off
    // in mid-stretch. Resetting the scale to 1 keeps such leftovers from adding up, and means the
    // punched object has to be authored at scale 1.
    vibrationTween.Kill();
    s.SetLocalScale(glm::vec3(1.0f));
    platform::Ref<platform::Transform> target(&s);
    vibrationTween = platform::Tweens::PunchScale(s, glm::vec3(kPunch), kPunchSeconds, kPunchVibrato, 1.0f)
                         .OnComplete([target] {
                             if (target) target->SetLocalScale(glm::vec3(1.0f));
                         });
    time = 0.0f;
    if (stairGate) return;
    if (platform::ParticleSystem* ps = (isRed ? particleRed : particleGreen).get()) {
        ps->gameObject().SetActive(true);
        ps->Play();
    }
}

// Unlike VibrationPlay, this drops a request that arrives during a punch instead of restarting it,
// so there is no half-finished scale to reset.
void MultiplierGate::VisualFeedback() {
    if (feedbackTween.IsPlaying()) return;
    feedbackTween =
        platform::Tweens::PunchScale(transform(), glm::vec3(kPunch), kPunchSeconds, kPunchVibrato, 1.0f);
}

void MultiplierGate::SetMoveData() {
    if (!Data.canMove || Data.isRightMove) return;
    platform::SplineFollower* follower = splineFollower.get();
    const platform::SplinePath* path = splineComputer.get();
    // A path needs two points to lead anywhere; without them the gate stays where it was placed.
    if (!follower || !path || path->pointCount() < 2) return;
    follower->SetEnabled(true);
    // The speed is handed over once, so a later SetMoveSpeed reaches the follower only through
    // another call of SetMoveData.
    follower->followSpeed = Data.MoveAmount;
    // Without isPingPong the follower keeps the wrap mode it was authored with.
    if (Data.isPingPong) follower->wrapMode = platform::SplineWrapMode::PingPong;
}

// Keeps only colliders whose own object carries a MultiplierGate, whatever else shares the layers.
// The result replaces the old list in one go, and an empty one still counts as found.
void MultiplierGate::GetNeighbors() {
    std::vector<platform::Ref<platform::Collider>> found;
    for (platform::Collider* c :
         platform::Physics::OverlapSphere(scene(), transform().position(), kNeighbourRadius, layerMask,
                                          platform::QueryTriggerInteraction::Collide))
        if (c->gameObject().GetComponent<MultiplierGate>()) found.emplace_back(c);
    _myNeighborGates = std::move(found);
}

void MultiplierGate::SlideDown() {
    if (slideDownTween) return;
    if (platform::Collider* c = gateCollider.get()) c->SetEnabled(false);
    // Collected before the routine starts, while this gate still stands at the height the search
    // measures from.
    const std::vector<MultiplierGate*> stacked = StackedGates();
    // The handle has to be set before the loop below. Stacked gates find each other, so the call
    // comes back to this gate, and the check at the top is what ends the recursion.
    slideDownTween = StartRoutine(SlideDownRoutine());
    for (MultiplierGate* gate : stacked)
        gate->SlideDown();
}

std::vector<MultiplierGate*> MultiplierGate::StackedGates() const {
    // Searched by shape rather than by a physics query: a passed gate has just switched off its
    // neighbours' colliders, and the gates stacked on it are among them.
    std::vector<MultiplierGate*> out;
    const glm::vec3 center = transform().position() + glm::vec3(0.0f, kStackLift, 0.0f);
    // Each gate that is found searches around itself in turn, so a tall stack goes down link by
    // link even where its top is out of this sphere's reach.
    for (MultiplierGate* gate : scene().FindObjectsOfType<MultiplierGate>()) {
        if (gate == this) continue;
        const platform::Collider* c = gate->gateCollider.get();
        if (c && SphereMeetsBox(center, kStackRadius, c->bounds())) out.push_back(gate);
    }
    return out;
}

platform::Routine MultiplierGate::SlideDownRoutine() {
    if (platform::Collider* c = gateCollider.get()) c->SetEnabled(false);
    // It sinks where it is: off its path, out of the level's hierarchy.
    if (platform::SplineFollower* follower = splineFollower.get()) follower->SetEnabled(false);
    transform().SetParent(nullptr, true);
    platform::Tweens::MoveY(transform(), transform().position().y - kSlideDownDepth, kSlideDownSeconds);
    // Waits exactly as long as the tween runs, so the gate is switched off once it is 2.8 units
    // down. slideDownTween stays set, so IsGoing remains true afterwards.
    co_await platform::Wait(kSlideDownSeconds);
    gameObject().SetActive(false);
}

std::string MultiplierGate::SaveParameters() {
    // The component's path is the one in use, so it is copied into Data first; otherwise the
    // points from the last load would be saved.
    if (const platform::SplinePath* path = splineComputer.get()) {
        Data.SplineType = path->type;
        Data.splinePoints = path->points();
    }
    return Corvane::Tools::LevelEditor::SaveRecordParameters(Data);
}

// A failed load returns before the path is touched. Labels and look are not redrawn here: Start
// does that, or a call to UpdateGate.
platform::JsonResult MultiplierGate::LoadParameters(std::optional<platform::JsonView> parameters) {
    if (auto r = Corvane::Tools::LevelEditor::LoadRecordParameters(parameters, Data, gameObject().name()); !r)
        return r;
    if (platform::SplinePath* path = splineComputer.get()) {
        path->SetPoints(Data.splinePoints);
        path->type = Data.SplineType;
    }
    return {};
}

float MultiplierGate::CurrentValue() const {
    switch (Data.Type) {
        case PowerType::FIRERATE:
            return Data.FireRate;
        case PowerType::RANGE:
            return Data.Range;
        case PowerType::DAMAGE:
            return Data.Damage;
        case PowerType::HEIGHT:
            return Data.Height;
    }
    return 0.0f;
}

std::string MultiplierGate::ValueLabel(PowerType type, float value) {
    // Rounding comes before the sign: a damage of 0.04 turns into "0.0" and gets no plus, while 12
    // turns into "+12".
    const std::string number = platform::FixedText(value, type == PowerType::DAMAGE ? 1 : 0);
    // The sign follows the number shown, so nothing shows "+0".
    if (number == "0" || number == "0.0" || number.front() == '-') return number;
    return "+" + number;
}

const char* MultiplierGate::StatusFor(PowerType type) {
    namespace Status = Corvane::Core::PlayerStatus;
    switch (type) {
        case PowerType::FIRERATE:
            return Status::FireRate;
        case PowerType::RANGE:
            return Status::Range;
        case PowerType::DAMAGE:
            // The only type passed on under a different name.
            return Status::Value;
        case PowerType::HEIGHT:
            return Status::Height;
    }
    return "";
}

std::string MultiplierGate::PowerName(PowerType type) {
    switch (type) {
        case PowerType::FIRERATE:
            return "FIRERATE";
        case PowerType::RANGE:
            return "RANGE";
        case PowerType::DAMAGE:
            return "DAMAGE";
        case PowerType::HEIGHT:
            return "HEIGHT";
    }
    // An unknown type shows up on the gate as its number.
    return std::to_string(static_cast<int32_t>(type));
}

// Zero is not red, so a fire rate of -1 turns green with the next hit. DAMAGE and HEIGHT gates
// stay green even below zero.
bool MultiplierGate::IsRed() const {
    return (Data.Type == PowerType::FIRERATE && Data.FireRate < 0.0f) ||
           (Data.Type == PowerType::RANGE && Data.Range < 0.0f);
}

std::vector<Corvane::Tools::LevelEditor::ParameterDescription> MultiplierGate::ParameterDescriptions() {
    // Left out of the Damage entry, because IncreaseGateValue sets no minimum there.
    const char* valueNote = " Only the value of the gate's Type counts; a bullet hit adds at least 1.";
    // The figures in these texts, such as the 2.5 units of kPushBackDistance, are typed in by hand
    // and have to be updated together with the code they describe.
    std::vector<Corvane::Tools::LevelEditor::ParameterDescription> out = {
        {.name = "FireRate",
         .meaning = std::string("Value of a FIRERATE gate: running through adds value / 50 to the fire "
                                "rate (kept within 0.1 … 2). Red while below 0.") +
                    valueNote,
         .min = -1000.0,
         .max = 1000.0},
        {.name = "Range",
         .meaning = std::string("Value of a RANGE gate: running through adds value / 80 seconds to the "
                                "bullets' life (kept within 0.7 … 3). Red while below 0.") +
                    valueNote,
         .min = -1000.0,
         .max = 1000.0},
        {.name = "Damage",
         .meaning = "Value of a DAMAGE gate, shown with one decimal: running through adds it to the bonus "
                    "damage of every hit (kept within 0.05 … 3). A bullet hit adds the runner's bonus "
                    "damage as it is.",
         .units = "damage",
         .min = -3.0,
         .max = 3.0},
        {.name = "Height",
         .meaning = std::string("Value of a HEIGHT gate: running through adds it to the runner's height.") +
                    valueNote,
         .units = "feet",
         .min = -1000.0,
         .max = 1000.0},
        {.name = "Type",
         .meaning = "Which statistic the gate shows and changes.",
         .values = {"FIRERATE", "RANGE", "DAMAGE", "HEIGHT"}},
        {.name = "isLockedGate",
         .meaning = "Grey and caged: bullets knock the cage's pieces off, and the gate opens on hit number "
                    "targetHitAmaount. Running into it before that pushes the runner back 2.5 units, once, "
                    "and gives nothing."},
        {.name = "targetHitAmaount",
         .meaning = "Hits that open a locked gate; the opening hit also raises the value. 0 or 1: the "
                    "first hit opens it.",
         .units = "hits",
         .min = 0.0,
         .max = 100.0},
        {.name = "totalHitAmaount",
         .meaning = "Hits already counted on the lock; leave it at 0.",
         .units = "hits",
         .min = 0.0,
         .max = 100.0},
    };
    // The phrase completes the isPingPong sentence after "otherwise". The returned vector is a
    // temporary, so its entries can be moved out.
    for (auto& d : GateMovementDescriptions("it jumps from the path's end back to its start."))
        out.push_back(std::move(d));
    return out;
}

}  // namespace Corvane::Gameplay::Gate
