/*
 * Runs a state machine whose states write procedural poses, and puts the blended result on the
 * transforms below an object. The graph is plain data in a controller, while the animator keeps
 * its own parameters, clocks and blend. Advance is the path through it all: it moves the clocks,
 * ends a finished blend, lets CheckTransitions start another, gathers weighted offsets in pose_,
 * and has ApplyPose add them to the recorded rest poses. States are held as indices into the
 * controller (-1 for none) and bones as indices into the pose, so neither list may shrink or be
 * reordered while in use.
 */
#include "platform/motion/animator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace platform {

namespace {

// Outlives every call, so the state name getters can return a reference even when there is no
// state to name.
const std::string kNoState;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "integer";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins. The root itself is not tested.
Transform* FindDescendant(Transform& root, std::string_view name) {
    for (Transform* child : root.children()) {
        if (child->gameObject().name() == name) return child;
        if (Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// --- AnimatorPose ---

BoneOffset& AnimatorPose::Entry(std::string_view bone) {
    // Fast path: poses that write A, B, C in the same order each frame hit the cursor every time
    // and need no search. Any other order falls back to IndexOf and moves the cursor just past the
    // entry found.
    if (nextEntry_ < bones_.size() && bones_[nextEntry_].first == bone) return bones_[nextEntry_++].second;
    const size_t i = IndexOf(bone);
    if (i != kNoBone) {
        nextEntry_ = i + 1;
        return bones_[i].second;
    }
    // Set before the append, so it equals the new size: with 3 entries the new one has index 3 and
    // the cursor becomes 4. The reference returned lasts only until another append.
    nextEntry_ = bones_.size() + 1;
    return bones_.emplace_back(std::string(bone), BoneOffset{}).second;
}

// Weights are applied on writing, so blending is plain addition: a state at 0.75 moving a bone by
// 2 and one at 0.25 moving it by 4 leave 1.5 + 1 = 2.5.
void AnimatorPose::Move(std::string_view bone, const glm::vec3& offset) {
    Entry(bone).position += offset * weight_;
}

// Euler angles are summed per axis and become a quaternion only in ApplyPose. The sum takes no
// shorter way round: 350 and 10 degrees at half weight each give 180.
void AnimatorPose::Rotate(std::string_view bone, const glm::vec3& eulerDegrees) {
    Entry(bone).rotation += eulerDegrees * weight_;
}

void AnimatorPose::Scale(std::string_view bone, const glm::vec3& offset) {
    Entry(bone).scale += offset * weight_;
}

void AnimatorPose::MoveFigure(const glm::vec3& offset) {
    figure_.position += offset * weight_;
}

void AnimatorPose::RotateFigure(const glm::vec3& eulerDegrees) {
    figure_.rotation += eulerDegrees * weight_;
}

// A bone written in an earlier frame but not in this one still has an entry, with zero offsets.
// The pointer is good until a new bone is added.
const BoneOffset* AnimatorPose::Find(std::string_view bone) const {
    const size_t i = IndexOf(bone);
    return i == kNoBone ? nullptr : &bones_[i].second;
}

size_t AnimatorPose::IndexOf(std::string_view bone) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].first == bone) return i;
    return kNoBone;
}

// Keeping the entries also keeps their indices, which Animator stores in its bindings and in
// poseBonesBound_.
void AnimatorPose::Clear() {
    // Entries stay, so a steady pose allocates nothing from frame to frame.
    for (auto& entry : bones_)
        entry.second = BoneOffset{};
    figure_ = BoneOffset{};
    weight_ = 1.0f;
    nextEntry_ = 0;
}

// The other pose's offsets already carry the weights they were written with, so they are scaled by
// the argument alone and weight_ is left out.
void AnimatorPose::AddScaled(const AnimatorPose& other, float weight) {
    for (const auto& [name, offset] : other.bones_) {
        BoneOffset& mine = Entry(name);
        mine.position += offset.position * weight;
        mine.rotation += offset.rotation * weight;
        mine.scale += offset.scale * weight;
    }
    figure_.position += other.figure_.position * weight;
    figure_.rotation += other.figure_.rotation * weight;
    figure_.scale += other.figure_.scale * weight;
}

// The returned function owns the record, so the caller's copy need not live on. It ignores its
// weight argument because the pose's own methods apply the weight.
PoseFunction PoseFromRecord(PoseRecord record) {
    return [record = std::move(record)](AnimatorPose& pose, float time, float) {
        for (const BoneMotion& m : record.bones) {
            // Frequency times time counts cycles, and so does phase. With frequency 2 and phase
            // 0.25, time 0 gives sin(π/2) = 1, a full swing, and time 0.25 gives 0.75 cycles and
            // -1, the opposite extreme.
            const float s = std::sin(2.0f * std::numbers::pi_v<float> * (m.frequency * time + m.phase));
            const glm::vec3 position = m.position + m.positionSwing * s;
            const glm::vec3 rotation = m.rotation + m.rotationSwing * s;
            if (m.bone.empty()) {
                pose.MoveFigure(position);
                pose.RotateFigure(rotation);
            } else {
                pose.Move(m.bone, position);
                pose.Rotate(m.bone, rotation);
            }
        }
    };
}

// --- transitions, states, controller ---

AnimatorTransition& AnimatorTransition::When(std::string parameter, AnimatorConditionMode mode,
                                             float threshold) {
    // Conditions pile up and must all hold, so chained calls mean "and". For "or", add a second
    // transition to the same state.
    conditions.push_back({std::move(parameter), mode, threshold});
    return *this;
}
AnimatorTransition& AnimatorTransition::WhenTrigger(std::string parameter) {
    return When(std::move(parameter), AnimatorConditionMode::Trigger);
}
AnimatorTransition& AnimatorTransition::WhenTrue(std::string parameter) {
    return When(std::move(parameter), AnimatorConditionMode::If);
}
AnimatorTransition& AnimatorTransition::WhenFalse(std::string parameter) {
    return When(std::move(parameter), AnimatorConditionMode::IfNot);
}
AnimatorTransition& AnimatorTransition::WhenEquals(std::string parameter, int value) {
    return When(std::move(parameter), AnimatorConditionMode::Equals, static_cast<float>(value));
}
AnimatorTransition& AnimatorTransition::WhenNotEqual(std::string parameter, int value) {
    return When(std::move(parameter), AnimatorConditionMode::NotEqual, static_cast<float>(value));
}
AnimatorTransition& AnimatorTransition::WhenGreater(std::string parameter, float value) {
    return When(std::move(parameter), AnimatorConditionMode::Greater, value);
}
AnimatorTransition& AnimatorTransition::WhenLess(std::string parameter, float value) {
    return When(std::move(parameter), AnimatorConditionMode::Less, value);
}
AnimatorTransition& AnimatorTransition::Blend(float seconds) {
    duration = seconds;
    return *this;
}
AnimatorTransition& AnimatorTransition::AfterTime(float seconds) {
    exitTime = seconds;
    return *this;
}
AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
    canTransitionToSelf = allowed;
    return *this;
}

AnimatorTransition& AnimatorState::AddTransition(std::string to, float duration) {
    // The list is a deque, so references handed out earlier stay valid as more transitions are
    // added.
    AnimatorTransition& t = transitions.emplace_back();
    t.to = std::move(to);
    t.duration = duration;
    return t;
}

AnimatorState& AnimatorController::AddState(std::string name, PoseFunction pose) {
    // Must copy the name before it is moved below. A default named beforehand through
    // SetDefaultState is kept.
    if (states_.empty() && defaultState_.empty()) defaultState_ = name;
    AnimatorState& state = states_.emplace_back();
    state.name = std::move(name);
    state.pose = std::move(pose);
    return state;
}

AnimatorState& AnimatorController::AddState(std::string name, PoseRecord record) {
    return AddState(std::move(name), PoseFromRecord(std::move(record)));
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to, float duration) {
    AnimatorTransition& t = anyState_.emplace_back();
    t.to = std::move(to);
    t.duration = duration;
    return t;
}

// Declaring a name again replaces its type and default. Animators copy these values in
// SetController, so a later change does not reach those already running.
void AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    for (Parameter& p : parameters_)
        if (p.name == name) {
            p.type = type;
            p.value = defaultValue;
            return;
        }
    parameters_.push_back({std::move(name), type, defaultValue});
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    const int index = StateIndex(name);
    return index < 0 ? nullptr : &states_[static_cast<size_t>(index)];
}

// With duplicate names the first state added wins, and the later ones cannot be reached by name.
int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// --- Animator ---

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    current_ = -1;
    next_ = -1;
    inTransition_ = false;
    fromSnapshot_ = false;
    currentTime_ = nextTime_ = blendElapsed_ = 0.0f;
    if (!controller_) return;

    for (const auto& p : controller_->parameters())
        parameters_[p.name] = {p.type, p.value};

    const AnimatorController& c = *controller_;
    auto check = [&](const AnimatorTransition& t, const std::string& from) {
        if (c.StateIndex(t.to) < 0)
            Log::Warning("Animator on '{}': the transition from {} goes to a state '{}' that does not exist",
                         gameObject().name(), from, t.to);
    };
    for (const auto& t : c.anyStateTransitions())
        check(t, "any state");
    for (const auto& s : c.states())
        for (const auto& t : s.transitions)
            check(t, "'" + s.name + "'");

    // Stays -1 when the controller has no states, and Advance then does nothing.
    current_ = c.StateIndex(c.defaultState());
    if (current_ < 0 && !c.states().empty()) {
        Log::Warning("Animator on '{}': default state '{}' does not exist; starting in '{}'",
                     gameObject().name(), c.defaultState(), c.states().front().name);
        current_ = 0;
    }
}

void Animator::Set(const std::string& name, AnimatorParameterType type, float value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        parameters_.emplace(name, Parameter{type, value});
        return;
    }
    // The insert succeeds only the first time a name is added, which limits the warning to one per
    // parameter.
    if (it->second.type != type && warnedParameters_.insert(name).second)
        Log::Warning("Animator on '{}': parameter '{}' is a {} but is set as a {}", gameObject().name(), name,
                     TypeName(it->second.type), TypeName(type));
    // The stored type never changes here, only the value: SetBool(true) on a float parameter
    // stores 1.0.
    it->second.value = value;
}

void Animator::SetFloat(const std::string& name, float value) {
    Set(name, AnimatorParameterType::Float, value);
}
void Animator::SetInteger(const std::string& name, int value) {
    // All parameters share float storage, which holds integers exactly up to 16,777,216 in
    // magnitude. That is what lets Equals and NotEqual compare directly.
    Set(name, AnimatorParameterType::Int, static_cast<float>(value));
}
void Animator::SetBool(const std::string& name, bool value) {
    Set(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
void Animator::SetTrigger(const std::string& name) {
    Set(name, AnimatorParameterType::Trigger, 1.0f);
}
void Animator::ResetTrigger(const std::string& name) {
    Set(name, AnimatorParameterType::Trigger, 0.0f);
}

float Animator::Value(const std::string& name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? 0.0f : it->second.value;
}

float Animator::GetFloat(const std::string& name) const {
    return Value(name);
}
int Animator::GetInteger(const std::string& name) const {
    // Rounds to nearest, halves away from zero: a float parameter at 2.5 reads as 3, where a plain
    // cast would give 2.
    return static_cast<int>(std::lround(Value(name)));
}
bool Animator::GetBool(const std::string& name) const {
    return Value(name) != 0.0f;
}
bool Animator::HasParameter(const std::string& name) const {
    return parameters_.count(name) > 0;
}

void Animator::Play(const std::string& state) {
    CrossFade(state, 0.0f);
}

// Needs no conditions and consumes no triggers. An unknown name leaves the current state and any
// blend running; a known one shows in the bones at the next Advance.
void Animator::CrossFade(const std::string& state, float seconds) {
    const int target = controller_ ? controller_->StateIndex(state) : -1;
    if (target < 0) {
        Log::Warning("Animator on '{}': no state named '{}'", gameObject().name(), state);
        return;
    }
    BeginTo(target, seconds);
}

const std::string& Animator::GetCurrentStateName() const {
    // A non-negative index implies a controller, because SetController resets the index whenever
    // it swaps or clears the graph.
    return current_ < 0 ? kNoState : controller_->states()[static_cast<size_t>(current_)].name;
}

const std::string& Animator::GetNextStateName() const {
    return inTransition_ ? controller_->states()[static_cast<size_t>(next_)].name : kNoState;
}

float Animator::GetTransitionWeight() const {
    // The weight is linear in time: 0.05 seconds into a 0.2 second blend gives 0.25.
    if (!inTransition_ || blendDuration_ <= 0.0f) return 0.0f;
    return std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
}

// A transition with no conditions passes at once, so a state can leave on exitTime alone. Unknown
// parameters read as 0, which satisfies IfNot.
bool Animator::Passes(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const float v = Value(c.parameter);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
            case AnimatorConditionMode::Trigger:
                ok = v != 0.0f;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0.0f;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Begin(const AnimatorTransition& transition) {
    // Only the transition that fires clears its triggers; those tested by transitions that failed
    // stay set for later frames. A trigger tested with If rather than Trigger is not cleared.
    for (const AnimatorCondition& c : transition.conditions)
        if (c.mode == AnimatorConditionMode::Trigger) ResetTrigger(c.parameter);
    BeginTo(controller_->StateIndex(transition.to), transition.duration);
}

void Animator::BeginTo(int target, float duration) {
    if (target < 0) return;
    // Written as a negation so that NaN also lands here, along with zero and negative durations.
    // The cut drops any blend in progress.
    if (!(duration > 0.0f)) {
        current_ = target;
        currentTime_ = 0.0f;
        inTransition_ = false;
        fromSnapshot_ = false;
        next_ = -1;
        return;
    }
    if (inTransition_) {
        // Interrupted: fade out from wherever the blend had got to.
        snapshot_ = pose_;
        fromSnapshot_ = true;
        // If A to B is interrupted at 0.4 by C, the snapshot holds 0.6 of A plus 0.4 of B, B
        // becomes the current state and C the next. B's clock keeps running, but the frozen
        // snapshot is what fades out.
        current_ = next_;
        currentTime_ = nextTime_;
    } else {
        fromSnapshot_ = false;
    }
    next_ = target;
    nextTime_ = 0.0f;
    blendElapsed_ = 0.0f;
    blendDuration_ = duration;
    inTransition_ = true;
}

void Animator::CheckTransitions() {
    const AnimatorController& c = *controller_;
    // During a blend the state being entered counts as the one playing. Otherwise an any-state
    // transition whose bool stays true would restart its own blend every frame.
    const int playing = inTransition_ ? next_ : current_;
    for (const AnimatorTransition& t : c.anyStateTransitions()) {
        const int target = c.StateIndex(t.to);
        if (target < 0 || (target == playing && !t.canTransitionToSelf)) continue;
        if (Passes(t)) return Begin(t);
    }
    // A blend runs to its end before the state blended in may leave (any-state ones aside).
    if (inTransition_) return;
    for (const AnimatorTransition& t : c.states()[static_cast<size_t>(current_)].transitions) {
        if (c.StateIndex(t.to) < 0) continue;
        // currentTime_ includes the state's speed and the time it spent blending in, and it does
        // not wrap. At speed 2 an exitTime of 1 is reached after half a second.
        if (t.exitTime >= 0.0f && currentTime_ < t.exitTime) continue;
        if (Passes(t)) return Begin(t);
    }
}

float Animator::StateSpeed(int state) const {
    const AnimatorState& s = controller_->states()[static_cast<size_t>(state)];
    // A speedParameter that was never set reads as 0, which holds the state's clock still.
    return s.speedParameter.empty() ? s.speed : s.speed * Value(s.speedParameter);
}

void Animator::EvaluateState(int state, float time, float weight) {
    if (weight <= 0.0f) return;
    const AnimatorState& s = controller_->states()[static_cast<size_t>(state)];
    // A state without a pose function adds nothing, so its share of a blend pulls the bones
    // towards rest.
    if (!s.pose) return;
    pose_.weight_ = weight;
    s.pose(pose_, time, weight);
}

void Animator::Advance(float seconds) {
    if (!controller_ || current_ < 0) return;
    // Negative time counts as zero.
    const float dt = std::max(0.0f, seconds) * speed_;
    currentTime_ += dt * StateSpeed(current_);
    if (inTransition_) {
        nextTime_ += dt * StateSpeed(next_);
        // Blends ignore the states' own speeds, so a state with speed 0 still fades in or out on
        // time.
        blendElapsed_ += dt;
        // The small tolerance ends a blend whose summed frame times fall just short through
        // rounding, instead of holding it one more frame.
        if (blendElapsed_ >= blendDuration_ - 1e-6f) {
            current_ = next_;
            // Carries the clock over, so the state's motion goes on without a jump when the blend
            // ends.
            currentTime_ = nextTime_;
            next_ = -1;
            inTransition_ = false;
            fromSnapshot_ = false;
        }
    }
    // Must come before the pose is cleared, since an interrupting transition copies last frame's
    // pose_ as its snapshot. It follows the end of a blend so the state just entered may leave in
    // the same frame.
    CheckTransitions();

    pose_.Clear();
    pose_.animator_ = this;
    if (inTransition_) {
        // The two weights add up to 1. A blend begun this frame has weight 0, so only the outgoing
        // side shows.
        const float w = GetTransitionWeight();
        if (fromSnapshot_)
            pose_.AddScaled(snapshot_, 1.0f - w);
        else
            EvaluateState(current_, currentTime_, 1.0f - w);
        EvaluateState(next_, nextTime_, w);
    } else {
        EvaluateState(current_, currentTime_, 1.0f);
    }
    pose_.weight_ = 1.0f;
    ApplyPose();
}

void Animator::LateUpdate() {
    Advance(scene().time().deltaTime);
}

void Animator::BindChildren() {
    childrenBound_ = true;
    for (Transform* child : transform().children())
        bindings_.push_back({child->gameObject().name(), child, child->localPosition(),
                             child->localRotation(), child->localScale(), true});
}

Animator::Binding* Animator::Bind(std::string_view bone) {
    for (Binding& b : bindings_)
        if (b.name == bone) return &b;
    const std::string name(bone);
    // Remembers failed names, so a missing bone costs one search and one warning until Rebind.
    if (missingBones_.count(name)) return nullptr;
    Transform* found = FindDescendant(transform(), bone);
    if (!found) {
        missingBones_.insert(name);
        Log::Warning("Animator on '{}': no bone named '{}' below it", gameObject().name(), name);
        return nullptr;
    }
    // The local pose at this moment becomes the rest pose, so a bone has to be bound before
    // anything is written to it.
    bindings_.push_back(
        {name, found, found->localPosition(), found->localRotation(), found->localScale(), false});
    return &bindings_.back();
}

void Animator::ApplyPose() {
    // Direct children go first so that they are marked as top. A pose naming one of them then
    // finds this binding instead of adding a second.
    if (!childrenBound_) BindChildren();
    // The pose's bones are only ever added to: the new ones are bound.
    const auto& bones = pose_.bones();
    // Missing bones are counted too, so they are not tried again on later frames.
    for (; poseBonesBound_ < bones.size(); ++poseBonesBound_)
        Bind(bones[poseBonesBound_].first);

    const glm::quat figureRotation = EulerToQuat(pose_.figure().rotation);
    const glm::vec3 figurePosition = pose_.figure().position;
    for (Binding& b : bindings_) {
        Transform* t = b.transform.get();
        if (!t) continue;
        glm::vec3 position = b.restPosition;
        glm::quat rotation = b.restRotation;
        glm::vec3 scale = b.restScale;
        // Looked up until a pose first writes the bone, then cached; the index holds because pose
        // entries are never removed.
        if (b.poseEntry == AnimatorPose::kNoBone) b.poseEntry = pose_.IndexOf(b.name);
        if (b.poseEntry != AnimatorPose::kNoBone) {
            const BoneOffset& offset = bones[b.poseEntry].second;
            position += offset.position;
            rotation = rotation * EulerToQuat(offset.rotation);
            // Offsets are relative to 1: rest scale 2 with offset 0.5 gives 3, and offset 0 leaves
            // the rest scale as it was.
            scale *= glm::vec3(1.0f) + offset.scale;
        }
        // Deeper bones inherit the figure's motion from their parents, so applying it to them as
        // well would double it.
        if (b.top) {
            // Turns about the origin first, then shifts: with a half turn about Y and a move of
            // (0, 1, 0), a child at (1, 2, 0) ends at (-1, 3, 0).
            position = figureRotation * position + figurePosition;
            rotation = figureRotation * rotation;
        }
        t->SetLocalPosition(position);
        t->SetLocalRotation(rotation);
        t->SetLocalScale(scale);
    }
}

// Rest poses are written back before the bindings are dropped; otherwise the next binding would
// record the animated pose as rest.
void Animator::Rebind() {
    for (Binding& b : bindings_)
        if (Transform* t = b.transform.get()) {
            t->SetLocalPosition(b.restPosition);
            t->SetLocalRotation(b.restRotation);
            t->SetLocalScale(b.restScale);
        }
    bindings_.clear();
    childrenBound_ = false;
    // Starts again from the first pose entry, because the pose keeps its bones and each needs a
    // new binding.
    poseBonesBound_ = 0;
    missingBones_.clear();
}

}  // namespace platform
