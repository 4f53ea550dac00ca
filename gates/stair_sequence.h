#pragma once
// A stair machine: one to three lanes side by side (basic, mid, high), each with a capacity in
// stairs, a fill bar, a "+N" label and a lane gate the runner can run through. Stair gates send
// their stairs here on carriers; the carriers queue at the intake and unload onto its stack.
// Every delivered stair reserves one lane stair (basic first, then mid, then high) from the pool,
// hidden; once the runner is near, every full lane builds its staircase step by step, using up
// one intake stair per step while the machine's hand swings.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/names.h"
#include "core/runner.h"
#include "gates/stair_machine.h"
#include "level/i_level_object.h"
#include "level/parameter_description.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/io/json_fields.h"

namespace platform {
class Collider;
class GameObject;
class TextMesh;
class Transform;
}  // namespace platform

namespace Corvane {

class StairSequence : public StairMachine, public Corvane::Tools::LevelEditor::ILevelObject {
  public:
    struct PrefabData {
        int32_t machineID = 0;
        float numberBasicCapacity = 10.0f;
        float numberMidCapacity = 15.0f;
        float numberHighCapacity = 20.0f;
        bool isLastSequnce = false;
        SequenceType mySequenceType = SequenceType::BASIC;
        static constexpr auto Fields() {
            return std::make_tuple(platform::Field("machineID", &PrefabData::machineID),
                                   platform::Field("numberBasicCapacity", &PrefabData::numberBasicCapacity),
                                   platform::Field("numberMidCapacity", &PrefabData::numberMidCapacity),
                                   platform::Field("numberHighCapacity", &PrefabData::numberHighCapacity),
                                   platform::Field("isLastSequnce", &PrefabData::isLastSequnce),
                                   platform::Field("mySequenceType", &PrefabData::mySequenceType));
        }
    };

    using StairList = std::vector<platform::Ref<platform::GameObject>>;

    // Every lane stair spawned for this machine, in spawn order.
    StairList stairList;
    // The intake stack: delivered stairs waiting here, index 0 at the bottom.
    StairList otherStair;
    // Every stair the carriers delivered, in delivery order.
    StairList newAddedStair;
    // The carrier queue; index 0 is the carrier at the intake.
    StairList stairSmList;
    int numberNewAddedStairIndexChecker = 0;  // entries of newAddedStair put on the intake stack
    int numberhandAnimationChecker = 0;       // intake stairs the lane builds have used up
    int numberHandAnimationTarget = 0;        // intake stairs the started lane builds will use up
    int numberbasicStairOn = 0;               // lane stairs shown, per lane
    int numberMidStairOn = 0;
    int numberHighStairOn = 0;
    bool isBasicSpawnInitialize = false;  // the lane's build has started
    bool isMidSpawnInitialize = false;
    bool isHighSpawnInitialize = false;
    // Lane stairs to spawn: the stairs delivered so far.
    int addStair = 0;

    // --- authored ---
    // The intake point: its y is the bottom of the intake stack, its z the head of the queue.
    platform::Ref<platform::Transform> stairTargetPosition;
    std::string stairPrefab = Core::Templates::Stair;
    // The layouts: [0] one lane, [1] two lanes, [2] three lanes. Each has one child per lane; in
    // it, child 0 is the lane's bar (its child 1 the fill) and child 2 the capacity label. The
    // lane gates, named BASIC_GATE, MID_GATE and HIGH_GATE, are found by the runner's contact.
    platform::Ref<platform::GameObject> typeElements[3];
    platform::Ref<platform::Transform> machineHand;
    uint32_t layerMask = 1u << Core::Layers::LaneGate;  // where the lane gates are looked for

    StairList basicStairGateList;
    StairList midSideStairList;
    StairList HighSideStairList;

    // Bound by SetMesh. A bar's fill is the local x scale of its fill object, 0 … 1, growing
    // from the bar's left end.
    platform::Ref<platform::TextMesh> basicTargetCapacity_Text;
    platform::Ref<platform::TextMesh> midTargetCapacity_Text;
    platform::Ref<platform::TextMesh> highTargetCapacity_Text;
    platform::Ref<platform::Transform> basicFillAmaountImage;
    platform::Ref<platform::Transform> midFillAmaountImage;
    platform::Ref<platform::Transform> highFillAmaountImage;

    platform::RoutineHandle stairFillAmaountCor;
    // The runner has come within 10 units (one-way).
    bool isCanInitializeStair = false;
    PrefabData Data;

    int32_t myMachineID() const { return Data.machineID; }

    // What each parameter means, for the template reference and the level checker.
    static std::vector<Corvane::Tools::LevelEditor::ParameterDescription> ParameterDescriptions();

    // A lane's x across the track and its stair width in the machine's layout; false when the
    // layout has no such lane.
    static bool LaneGeometry(SequenceType layout, SequenceType lane, float& x, float& width);

    // The lane list, capacity and stairs shown of a lane (BASIC, MID or HIGH).
    StairList& LaneList(SequenceType lane);
    float LaneCapacity(SequenceType lane) const;
    // Full: its capacity is at most the number of stairs in its list.
    bool IsLaneFull(SequenceType lane);
    // The fill shown on a lane's bar, 0 when it has none.
    float LaneFill(SequenceType lane) const;

    // Shows the layout and binds its bars and labels.
    void SetMesh();
    // Starts the build of every full lane that has not started.
    void GetStair();
    platform::Routine BasicCapacity(float positionX, float localScaleX);
    platform::Routine MidCapacity(float positionX, float localScaleX);
    platform::Routine HighCapacity(float positionX, float localScaleX);
    // (Re)starts the spawn routine AddStair.
    void StairFillAmaountCor();
    platform::Routine AddStair();
    // First level: the basic lane fills by itself.
    void Create();
    // Moves delivered stairs onto the intake stack; a carrier's unloading starts it.
    platform::Routine PushStack();
    // Uses up the bottom stair of the intake stack.
    void PopStack();
    // Switches off the lane gates; the runner entering one calls it.
    void TurnOffAllCollider();
    float GetHigh(const platform::GameObject& stair) const;
    // World z of a carrier's queue slot: the carriers wait 1.2 apart behind the intake.
    float GetZPosition(const platform::GameObject& carrier) const;
    // The carrier's place in the queue, -1 when not queued.
    int GetStairSMIndex(const platform::GameObject& carrier) const;

    void MarkAsLast() override { Data.isLastSequnce = true; }

    std::string SaveParameters() override;
    platform::JsonResult LoadParameters(std::optional<platform::JsonView> parameters) override;

    void Start() override;
    void Update() override;

  private:
    platform::Routine LaneBuild(SequenceType lane, float positionX, float localScaleX);
    bool& LaneStarted(SequenceType lane);
    int& LaneShown(SequenceType lane);
    platform::Ref<platform::Transform>& LaneFillBar(SequenceType lane);
    void SpawnFor(SequenceType lane);
    void RestHand();

    // The base offset of the lane being built.
    glm::vec3 firstStairPos{0.0f, 0.0f, 0.33f};
    std::vector<platform::Ref<platform::Collider>> _myNeighborGates;
};

}  // namespace Corvane
