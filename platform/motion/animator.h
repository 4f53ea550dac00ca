#pragma once
// A small state machine of procedural poses, driven by named parameters, for blocky characters
// and little UI animations.
//
//   auto graph = std::make_shared<AnimatorController>();
//   auto& idle = graph->AddState("Idle", IdlePose());     // the first state is the default
//   auto& run = graph->AddState("Run", RunPose());
//   idle.AddTransition("Run", 0.15f).WhenTrigger("isRunTrigger");
//   graph->AddAnyStateTransition("Dead1", 0.1f).WhenTrigger("isDeadTrigger").WhenEquals("Dead", 1);
//   animator.SetController(graph);
//   animator.SetTrigger("isRunTrigger");
//
// Every LateUpdate the animator advances its states by the frame time, takes at most one
// transition (any-state transitions first, then the current state's, each list in order; a
// transition fires when all its conditions hold and consumes the triggers it tested), and poses
// the bones.
//
// Bones are transforms under the animator's object. A pose moves, turns or scales a bone away
// from its rest pose (its local pose when the animator first touched it) and may move and turn
// the whole figure — every direct child of the animator's object — about the object's origin.
// The animator owns the local pose of every direct child and every bone its poses name: it writes
// them each frame, so game code moves the animator's object, not its bones.
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/behaviour.h"

namespace platform {

class Animator;
class Transform;

// Offsets from a bone's rest pose: position in its parent's space, Euler degrees applied after
// the rest rotation, and scale added to 1 (then multiplied into the rest scale).
struct BoneOffset {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{0.0f};
};

// What a state's pose function writes into. Offsets add up, each scaled by the weight the state
// is playing at, so two states blend into one pose.
class AnimatorPose {
  public:
    // The weight of the state being evaluated, 0 … 1 (also handed to the pose function).
    float weight() const { return weight_; }
    // The animator being posed, for poses that read its parameters. Null outside an animator.
    const Animator* animator() const { return animator_; }

    void Move(std::string_view bone, const glm::vec3& offset);
    void Rotate(std::string_view bone, const glm::vec3& eulerDegrees);
    void Scale(std::string_view bone, const glm::vec3& offset);
    // The whole figure about the animator object's origin (the feet of a character).
    void MoveFigure(const glm::vec3& offset);
    void RotateFigure(const glm::vec3& eulerDegrees);

    // Null when no pose wrote to the bone.
    const BoneOffset* Find(std::string_view bone) const;
    // The bone's place in bones() (entries are only ever added), or kNoBone when no pose wrote to it.
    static constexpr size_t kNoBone = SIZE_MAX;
    size_t IndexOf(std::string_view bone) const;
    const BoneOffset& figure() const { return figure_; }
    const std::vector<std::pair<std::string, BoneOffset>>& bones() const { return bones_; }

  private:
    friend class Animator;
    BoneOffset& Entry(std::string_view bone);
    void Clear();
    void AddScaled(const AnimatorPose& other, float weight);

    std::vector<std::pair<std::string, BoneOffset>> bones_;
    // Where the next bone is looked for first: poses write their bones in the same order each frame.
    size_t nextEntry_ = 0;
    BoneOffset figure_;
    float weight_ = 1.0f;
    const Animator* animator_ = nullptr;
};

// time: seconds the state has played (its speed applied). weight: as AnimatorPose::weight(); the
// pose's Move/Rotate/Scale already apply it.
using PoseFunction = std::function<void(AnimatorPose& pose, float time, float weight)>;

// A pose written as data: per bone, a constant offset plus sine swings.
struct BoneMotion {
    std::string bone;  // empty: the whole figure
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec3 positionSwing{0.0f};
    glm::vec3 rotationSwing{0.0f};
    float frequency = 1.0f;  // swings per second
    float phase = 0.0f;      // in cycles, 0 … 1
};
struct PoseRecord {
    std::vector<BoneMotion> bones;
};
PoseFunction PoseFromRecord(PoseRecord record);

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

enum class AnimatorConditionMode {
    If,     // bool true
    IfNot,  // bool false
    Greater,
    Less,
    Equals,
    NotEqual,
    Trigger,  // trigger set (consumed when the transition fires)
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.1f;  // seconds of blending; 0 switches at once
    // Seconds the source state must have played first; negative: no such wait. Not used by
    // any-state transitions.
    float exitTime = -1.0f;
    // Any-state transitions only: whether one may restart the state already playing.
    bool canTransitionToSelf = false;

    AnimatorTransition& When(std::string parameter, AnimatorConditionMode mode, float threshold = 0.0f);
    AnimatorTransition& WhenTrigger(std::string parameter);
    AnimatorTransition& WhenTrue(std::string parameter);
    AnimatorTransition& WhenFalse(std::string parameter);
    AnimatorTransition& WhenEquals(std::string parameter, int value);
    AnimatorTransition& WhenNotEqual(std::string parameter, int value);
    AnimatorTransition& WhenGreater(std::string parameter, float value);
    AnimatorTransition& WhenLess(std::string parameter, float value);
    AnimatorTransition& Blend(float seconds);
    AnimatorTransition& AfterTime(float seconds);
    AnimatorTransition& ToSelf(bool allowed = true);
};

struct AnimatorState {
    std::string name;
    PoseFunction pose;
    float speed = 1.0f;
    std::string speedParameter;  // a parameter multiplying `speed` (empty: none)
    std::deque<AnimatorTransition> transitions;

    AnimatorTransition& AddTransition(std::string to, float duration = 0.1f);
};

// The authored graph; one controller may be shared by many animators.
class AnimatorController {
  public:
    // The first state added is the default one. References stay valid as more are added.
    AnimatorState& AddState(std::string name, PoseFunction pose = {});
    AnimatorState& AddState(std::string name, PoseRecord record);
    AnimatorTransition& AddAnyStateTransition(std::string to, float duration = 0.1f);
    // Declares a parameter with its starting value (parameters can also come into being by being set).
    void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

    const std::deque<AnimatorState>& states() const { return states_; }
    const std::deque<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
    const AnimatorState* FindState(std::string_view name) const;
    int StateIndex(std::string_view name) const;
    const std::string& defaultState() const { return defaultState_; }

    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float value;
    };
    const std::vector<Parameter>& parameters() const { return parameters_; }

  private:
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> anyState_;
    std::vector<Parameter> parameters_;
    std::string defaultState_;
};

class Animator : public Behaviour {
  public:
    // Enters the controller's default state; transitions naming a missing state are reported
    // once here and never taken.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Parameters. Setting an unknown name creates it with the setter's type; setting one of
    // another type converts the value and warns once. Getting an unknown name gives 0 / false.
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Jumps to a state at once, or blends into it.
    void Play(const std::string& state);
    void CrossFade(const std::string& state, float seconds);

    // The state playing; during a transition, the one being left.
    const std::string& GetCurrentStateName() const;
    // The state being blended in; empty when not in a transition.
    const std::string& GetNextStateName() const;
    bool IsInTransition() const { return inTransition_; }
    // The weight of the state being blended in (0 … 1); 0 outside a transition.
    float GetTransitionWeight() const;
    // Seconds the current state has played.
    float GetCurrentStateTime() const { return currentTime_; }

    // Multiplies the frame time (0 freezes the pose).
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // Puts every bone back to its rest pose and forgets them; the next pose records rest poses
    // afresh (after the character's children have been rebuilt, say).
    void Rebind();

    // Advances by `seconds` of game time and poses the bones; LateUpdate does this every frame.
    void Advance(float seconds);
    // The pose written by the last Advance.
    const AnimatorPose& pose() const { return pose_; }

    void LateUpdate() override;

  private:
    struct Parameter {
        AnimatorParameterType type;
        float value;
    };
    struct Binding {
        std::string name;
        Ref<Transform> transform;
        glm::vec3 restPosition;
        glm::quat restRotation;
        glm::vec3 restScale;
        bool top;  // a direct child: moved with the figure
        // Its entry in the pose's bones, once a pose wrote to it.
        size_t poseEntry = AnimatorPose::kNoBone;
    };

    void Set(const std::string& name, AnimatorParameterType type, float value);
    float Value(const std::string& name) const;
    bool Passes(const AnimatorTransition& transition) const;
    void Begin(const AnimatorTransition& transition);
    void BeginTo(int target, float duration);
    void CheckTransitions();
    float StateSpeed(int state) const;
    void EvaluateState(int state, float time, float weight);
    void ApplyPose();
    void BindChildren();
    Binding* Bind(std::string_view bone);

    std::shared_ptr<const AnimatorController> controller_;
    std::unordered_map<std::string, Parameter> parameters_;
    std::unordered_set<std::string> warnedParameters_;

    int current_ = -1;
    float currentTime_ = 0.0f;
    bool inTransition_ = false;
    int next_ = -1;
    float nextTime_ = 0.0f;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    bool fromSnapshot_ = false;  // an interrupted blend fades out from the pose it had reached
    AnimatorPose snapshot_;
    float speed_ = 1.0f;

    AnimatorPose pose_;
    std::vector<Binding> bindings_;
    bool childrenBound_ = false;
    size_t poseBonesBound_ = 0;  // the pose's bones already bound, from the first
    std::unordered_set<std::string> missingBones_;
};

}  // namespace platform
