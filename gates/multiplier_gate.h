#pragma once
// A power gate standing across the track. It shows one of the player's four statistics and a
// signed value; every bullet that hits it raises the value, and the runner passing through takes
// the value as a change of that statistic, switches off the gates beside it (only one gate of a
// row counts) and sends the gate sinking into the track. A locked gate is grey and caged: bullets
// knock the cage's pieces off one by one, and only after enough hits does the gate open; running
// into it before that pushes the runner back once. A gate may slide from side to side or follow
// its own path.
//
// The behaviour sits on the gate's moving body: its trigger volume (tagged Multiplier, on the
// bullet-target layer) is what both bullets and the runner meet, and the path it may follow
// belongs to the placed object above it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/bullet_target.h"
#include "core/runner.h"
#include "gates/side_slide.h"
#include "level/i_level_object.h"
#include "level/parameter_description.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/io/json_fields.h"
#include "platform/motion/spline_path.h"
#include "platform/motion/tween_manager.h"
#include "platform/render/material.h"

namespace platform {
class Collider;
class GameObject;
class ParticleSystem;
class SplineFollower;
class TextMesh;
}  // namespace platform

namespace Corvane::Gameplay::Gate {

class MultiplierGate : public platform::Behaviour,
                       public Corvane::Tools::LevelEditor::ILevelObject,
                       public Corvane::Tools::SP_Guns::BulletTarget {
  public:
    struct PrefabData {
        float FireRate = 10.0f;
        float Range = 10.0f;
        float Damage = 0.2f;
        float Height = 5.0f;  // feet
        PowerType Type = PowerType::FIRERATE;
        // The path's control points, in the local space of the placed object.
        std::vector<platform::SplinePoint> splinePoints;
        bool canMove = false;
        float MoveAmount = 1.0f;
        bool isRightMove = false;
        bool isPingPong = true;
        platform::SplineType SplineType = platform::SplineType::CatmullRom;
        bool isLockedGate = false;
        int32_t targetHitAmaount = 3;
        int32_t totalHitAmaount = 0;

        static constexpr auto Fields() {
            using platform::Field;
            return std::make_tuple(
                Field("FireRate", &PrefabData::FireRate), Field("Range", &PrefabData::Range),
                Field("Damage", &PrefabData::Damage), Field("Height", &PrefabData::Height),
                Field("Type", &PrefabData::Type), Field("splinePoints", &PrefabData::splinePoints),
                Field("canMove", &PrefabData::canMove), Field("MoveAmount", &PrefabData::MoveAmount),
                Field("isRightMove", &PrefabData::isRightMove), Field("isPingPong", &PrefabData::isPingPong),
                Field("SplineType", &PrefabData::SplineType),
                Field("isLockedGate", &PrefabData::isLockedGate),
                Field("targetHitAmaount", &PrefabData::targetHitAmaount),
                Field("totalHitAmaount", &PrefabData::totalHitAmaount));
        }
    };

    // The panel and header materials of one look (green, red, grey).
    struct GateMaterials {
        platform::Material gate;
        platform::Material header;
    };

    // Gates whose colliders lie within this radius are switched off once this one is passed.
    static constexpr float kNeighbourRadius = 6.0f;
    // A running-in on a locked gate: back along the track by this much.
    static constexpr float kPushBackDistance = 2.5f;
    static constexpr float kPushBackSeconds = 0.25f;
    // The exit: down by this much in this time, then switched off.
    static constexpr float kSlideDownDepth = 2.8f;
    static constexpr float kSlideDownSeconds = 0.5f;

    // --- authored ---
    platform::Ref<platform::TextMesh> T_Level;  // the value
    platform::Ref<platform::TextMesh> T_Power;  // the power's name
    platform::Ref<platform::Collider> gateCollider;
    // Layers searched for neighbouring gates.
    uint32_t layerMask = 0;
    platform::Ref<platform::GameObject> gateMesh;
    platform::Ref<platform::GameObject> headerMesh;
    platform::Ref<platform::SplinePath> splineComputer;
    // Moves this object along the path; disabled unless the gate follows it.
    platform::Ref<platform::SplineFollower> splineFollower;
    platform::Ref<platform::ParticleSystem> particleGreen;
    platform::Ref<platform::ParticleSystem> particleRed;
    SideSlide slide;
    platform::Ref<platform::GameObject> mainText;
    platform::Ref<platform::GameObject> stairAC;
    platform::Ref<platform::GameObject> lockedItems;
    std::vector<platform::Ref<platform::GameObject>> pieces;
    GateMaterials greenMaterials;
    GateMaterials redMaterials;
    GateMaterials grayMaterials;
    PrefabData Data;

    // --- run state ---
    bool isGameStart = false;
    // The gates' colliders found around this one half a second after start; none before.
    std::optional<std::vector<platform::Ref<platform::Collider>>> _myNeighborGates;
    platform::Tween feedbackTween;
    // Set once the exit has started.
    std::optional<platform::RoutineHandle> slideDownTween;
    // Seconds since the last vibration punch, and the least time between two.
    float time = 0.0f;
    float countTime = 0.15f;
    // Times this locked gate pushed the runner back.
    int32_t totalEnter = 0;

    float MoveSpeed() const { return Data.MoveAmount; }
    void SetMoveSpeed(float value) { Data.MoveAmount = value; }
    bool IsMoveable() const { return Data.canMove; }
    void SetIsMoveable(bool value) { Data.canMove = value; }
    bool IsPingPong() const { return Data.isPingPong; }
    void SetIsPingPong(bool value) { Data.isPingPong = value; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

    // One bullet hit carrying the player's bonus damage.
    void IncreaseGateValue(float amount);
    void OnBulletHit(float amount) override { IncreaseGateValue(amount); }
    // Labels and materials from Data, then the vibration punch.
    void UpdateGate();
    // Starts the exit of this gate and of the gates stacked on it; a gate goes only once.
    void SlideDown();
    // A punch of the gate's scale, unless one is still playing.
    void VisualFeedback();
    // Arms the path follower when the gate follows its path.
    void SetMoveData();
    // The punch and the green or red particles, at most once per countTime.
    void VibrationPlay(bool stairGate, bool isRed);
    void GetNeighbors();

    std::string SaveParameters() override;
    platform::JsonResult LoadParameters(std::optional<platform::JsonView> parameters) override;

    // The value the gate shows and gives, and the text of the value label ("+12", "-3", "0",
    // "-0.5"): whole numbers, one decimal for damage, a plus sign for a shown value above zero.
    float CurrentValue() const;
    static std::string ValueLabel(PowerType type, float value);
    // What the runner's SetStatus is told: "fire rate", "range", "value" or "height".
    static const char* StatusFor(PowerType type);
    static std::string PowerName(PowerType type);
    bool IsRed() const;
    bool IsGoing() const { return slideDownTween.has_value(); }

    // What each parameter means, its units and valid values, for the template reference and
    // the level checker.
    static std::vector<Corvane::Tools::LevelEditor::ParameterDescription> ParameterDescriptions();

  private:
    platform::Routine SlideDownRoutine();
    void ApplyLook(const GateMaterials& look);
    // Gates whose collider meets the unit sphere half a unit above this one, switched off or not.
    std::vector<MultiplierGate*> StackedGates() const;

    platform::Tween vibrationTween;
};

}  // namespace Corvane::Gameplay::Gate
