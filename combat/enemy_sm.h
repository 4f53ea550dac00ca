#pragma once
// An enemy on the track: a character of one of two bodies showing its hit points above its head.
// It stands (Idle) until the runner comes near; one set to move then runs (Move), sliding from
// side to side or following its path. Hits lower its points, with a flinch and a white flash at
// most every currentTimer seconds; when they run out it dies (Dead): it turns grey, falls one of
// three ways, throws out a dollar and sinks into the track. Bullets reach it as the BulletTarget
// above its hit box, which sits on its first child on the enemy layer.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "combat/bullet_target.h"
#include "level/i_level_object.h"
#include "level/parameter_description.h"
#include "platform/core/object.h"
#include "platform/io/json_fields.h"
#include "platform/motion/spline_path.h"
#include "states/state_machine.h"

namespace platform {
class Animator;
class GameObject;
class MeshRenderer;
class SplineFollower;
class TextMesh;
}  // namespace platform

namespace Corvane::Enemy {

class EnemySM : public Corvane::Tools::States::StateMachine,
                public Corvane::Tools::LevelEditor::ILevelObject,
                public Corvane::Tools::SP_Guns::BulletTarget {
  public:
    // The body, and how many hit points the type adds at start.
    enum class CharacterType : int32_t { BASIC = 0, MID = 1 };

    struct PrefabData {
        bool isMove = false;
        // Sliding speed, units per second along local x.
        float MoveAmount = 2.0f;
        bool isRightMove = false;
        bool isBezierMove = false;
        // Kept with the level; nothing reads it.
        bool isPingPong = false;
        platform::SplineType SplineType = platform::SplineType::CatmullRom;
        // The path's control points in its local space.
        std::vector<platform::SplinePoint> splinePoints;
        CharacterType myCharacterType = CharacterType::BASIC;
        float HP = 3.0f;

        static constexpr auto Fields() {
            using platform::Field;
            return std::make_tuple(
                Field("isMove", &PrefabData::isMove), Field("MoveAmount", &PrefabData::MoveAmount),
                Field("isRightMove", &PrefabData::isRightMove),
                Field("isBezierMove", &PrefabData::isBezierMove),
                Field("isPingPong", &PrefabData::isPingPong), Field("SplineType", &PrefabData::SplineType),
                Field("splinePoints", &PrefabData::splinePoints),
                Field("myCharacterType", &PrefabData::myCharacterType), Field("HP", &PrefabData::HP));
        }
    };

    // Sliding turns at this local x on either side.
    static constexpr float kSlideLimit = 1.8f;
    // Hit points below this kill.
    static constexpr float kDeathHP = 0.51f;
    // Least seconds between two hit reactions, from start on.
    static constexpr float kReactionGap = 0.2f;
    // The grey of a dead body.
    static constexpr glm::vec4 kDeadColor{80.0f / 255.0f, 80.0f / 255.0f, 80.0f / 255.0f, 1.0f};

    // --- authored ---
    // The bodies: entry 0 for BASIC (and any unknown type), entry 1 for MID.
    std::vector<platform::Ref<platform::GameObject>> setBody;
    platform::Ref<platform::SplinePath> splineComputer;
    // Starts disabled; Move enables it for a path enemy.
    platform::Ref<platform::SplineFollower> splineFollower;
    platform::Ref<platform::TextMesh> hpText;
    platform::Ref<platform::GameObject> hpTextGroup;

    // --- found at start ---
    // The main renderer of the active body, and every renderer of it: they flash and grey together.
    platform::Ref<platform::MeshRenderer> currentBodyMesh;
    std::vector<platform::Ref<platform::MeshRenderer>> bodyRenderers;
    platform::Ref<platform::Animator> currentAnimator;
    // The body's colour at start; flashes return to it.
    glm::vec4 firstColor{1.0f};

    // Seconds since the last hit reaction; grows in Idle and Move.
    float timer = 0.0f;
    // Least seconds between two hit reactions (kReactionGap from start on).
    float currentTimer = 0.25f;
    // Times the runner ran into it; the runner's Move state counts them and switches it off at 3.
    int32_t playerHitCount = 0;
    // Hit reactions (flinches) and flashes shown so far.
    int reactionCount = 0;
    int flashCount = 0;

    PrefabData Data;

    float HP() const { return Data.HP; }
    void SetHP(float value) { Data.HP = value; }
    float MoveSpeed() const { return Data.MoveAmount; }
    bool IsMoveable() const { return Data.isMove; }
    bool IsPingPong() const { return Data.isPingPong; }

    void Start() override;

    // Damage from a bullet (already summed by the gun controller) or 1 from the runner's contact.
    void HitContanct(float value);
    void OnBulletHit(float amount) override { HitContanct(amount); }
    // The type's bonus, the body, the hit points shown, the colours, then Idle.
    void SetEnemyStatus();
    // Turns the hit points to face along the main camera's view.
    void AdjustHpCanvasPosition();
    // Every body renderer to `color` over `seconds`, after killing their colour tweens.
    void TintBody(const glm::vec4& color, float seconds);

    std::string SaveParameters() override;
    platform::JsonResult LoadParameters(std::optional<platform::JsonView> parameters) override;
    static std::vector<Corvane::Tools::LevelEditor::ParameterDescription> ParameterDescriptions();

  private:
    void ShowHP();
    void Flash();

    // Each body renderer's colour at start, in the order of bodyRenderers.
    std::vector<glm::vec4> bodyColors;
};

}  // namespace Corvane::Enemy
