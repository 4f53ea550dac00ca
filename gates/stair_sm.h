#pragma once
// A stair gate across the track in front of a stair machine. Every bullet that hits it adds one
// stair to a stack on the gate (up to 16) and counts one stair for the end-of-level money. Once
// the runner is past it (or its stack overflows) the gate sinks, a carrier appears at the left
// edge of the track, the stairs jump onto it one by one, and it takes them along the conveyor to
// the stair machine with the same machineID, queues there and unloads them onto its intake.
// Like a power gate it can be locked (a cage shot open; touching it pushes the runner back) and
// can slide side to side or follow a spline path.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "combat/bullet_target.h"
#include "core/names.h"
#include "level/i_level_object.h"
#include "level/parameter_description.h"
#include "platform/core/object.h"
#include "platform/io/json_fields.h"
#include "platform/motion/spline_path.h"
#include "platform/render/material.h"
#include "states/state_machine.h"

namespace platform {
class Collider;
class GameObject;
class SplineFollower;
class TextMesh;
class Transform;
}  // namespace platform

namespace Corvane {
class StairSequence;
}

namespace Corvane::Stair {

class StairSM : public Corvane::Tools::States::StateMachine,
                public Corvane::Tools::LevelEditor::ILevelObject,
                public Corvane::Tools::SP_Guns::BulletTarget {
  public:
    struct PrefabData {
        int32_t machineID = 0;
        bool isLockedGate = false;
        int32_t targetHitAmaount = 0;
        int32_t totalHitAmaount = 0;
        std::vector<platform::SplinePoint> splinePoints;
        bool canMove = false;
        float MoveAmount = 1.0f;
        bool isRightMove = false;
        bool isPingPong = false;
        platform::SplineType SplineType = platform::SplineType::CatmullRom;
        static constexpr auto Fields() {
            return std::make_tuple(platform::Field("machineID", &PrefabData::machineID),
                                   platform::Field("isLockedGate", &PrefabData::isLockedGate),
                                   platform::Field("targetHitAmaount", &PrefabData::targetHitAmaount),
                                   platform::Field("totalHitAmaount", &PrefabData::totalHitAmaount),
                                   platform::Field("splinePoints", &PrefabData::splinePoints),
                                   platform::Field("canMove", &PrefabData::canMove),
                                   platform::Field("MoveAmount", &PrefabData::MoveAmount),
                                   platform::Field("isRightMove", &PrefabData::isRightMove),
                                   platform::Field("isPingPong", &PrefabData::isPingPong),
                                   platform::Field("SplineType", &PrefabData::SplineType));
        }
    };

    // The most stairs a gate holds; a hit beyond it sends the gate off.
    static constexpr int kMaxStairs = 16;
    // The label never shows more than this.
    static constexpr int kMaxShownStairs = 15;

    // Seconds since the last vibration punch; the Idle state advances it.
    float time = 0.0f;

    // --- authored ---
    platform::Ref<platform::TextMesh> T_Level;  // "+N FT"
    platform::Ref<platform::TextMesh> T_Power;  // the title
    platform::Ref<platform::Collider> gateCollider;
    uint32_t layerMask = 0;  // not read by the stair gate
    platform::Ref<platform::GameObject> gateMesh;
    platform::Ref<platform::GameObject> headerMesh;
    platform::Ref<platform::GameObject> mainText;     // the labels, hidden while locked
    platform::Ref<platform::GameObject> lockedItems;  // the cage
    std::string stairPrefab = Core::Templates::Stair;
    // Bounces with each new stair; the runner is past the gate once beyond its z.
    platform::Ref<platform::Transform> sliderObject;
    platform::Ref<platform::Transform> wood;
    platform::Ref<platform::SplinePath> splineComputer;
    // Moves the gate's body; its object is what sinks and what the vibration punch shakes.
    platform::Ref<platform::SplineFollower> splineFollower;
    // The frame's and the header's look, open and locked.
    platform::Material frameOpen, headerOpen, frameLocked, headerLocked;
    std::vector<platform::Ref<platform::GameObject>> pieces;  // cage pieces

    // The target machine, found half a second after start.
    platform::Ref<Corvane::StairSequence> StairSequence;
    // The stairs on the gate, bottom first.
    std::vector<platform::Ref<platform::GameObject>> stairs;
    glm::vec3 firstStairPos{0.0f, 0.0f, 0.025f};
    // The least number of seconds between two vibration punches.
    float countTime = 0.15f;
    // Push backs given by the locked gate.
    int totalEnter = 0;
    // Stairs added so far: the height index of the next one.
    int currentStairCount = 0;
    bool isGameStart = false;
    // The stairs moved onto the carrier, in the order they were moved.
    std::vector<platform::Ref<platform::GameObject>> RoadStairList;
    std::string carrier = Core::Templates::StairCarrier;
    PrefabData Data;

    float MoveSpeed() const { return Data.MoveAmount; }
    void SetMoveSpeed(float v) { Data.MoveAmount = v; }
    bool IsMoveable() const { return Data.canMove; }
    void SetIsMoveable(bool v) { Data.canMove = v; }
    bool IsPingPong() const { return Data.isPingPong; }
    void SetIsPingPong(bool v) { Data.isPingPong = v; }

    // The part of the gate that follows its path, sinks and shakes: the follower's object (the
    // gate's own when it has none). Its hit box is what bullets and the runner meet, and the
    // stairs stack on it.
    platform::Transform& Body() const;

    // One bullet hit: every counted hit is one stair, whatever the amount.
    void IncreaseGateValue(float amount);
    void OnBulletHit(float amount) override { IncreaseGateValue(amount); }
    void UpdateGate();
    void VibrationPlay();
    void GetStairTargetSequence();

    // What each parameter means, for the template reference and the level checker.
    static std::vector<Corvane::Tools::LevelEditor::ParameterDescription> ParameterDescriptions();

    std::string SaveParameters() override;
    platform::JsonResult LoadParameters(std::optional<platform::JsonView> parameters) override;

    void Awake() override;
    void Start() override;
    // The gate handles the runner's contact itself; its states get none.
    void OnTriggerEnter(platform::Collider& other) override;

  private:
    void KnockOffPiece();
    void OpenLock();
    void AddStairToStack();
};

}  // namespace Corvane::Stair
