/*
 * Builds tweens for transforms, rotations, punches, jumps and getter/setter values, and hands them
 * to the scene's TweenManager. A public function picks a driver through one of the Add helpers,
 * and the manager takes ownership of it. Begin must run before Apply or Distance, because it
 * captures the start value and turns a relative end into an absolute one. Apply then maps progress
 * to a value and writes it to the target. Transform tweens use the target itself as owner, which
 * covers the raw pointers their drivers and lambdas hold; generic tweens take owner and manager
 * from an Owner.
 */
#include "platform/motion/tweens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace platform::Tweens {
namespace {

// a * (1 - e) + b * e lands exactly on a at e = 0 and on b at e = 1 (a + (b - a) * e may not).
template <typename V>
V Mix(const V& a, const V& b, float e) {
    // With floats a = 1e8 and b = 1, b - a rounds to -1e8, so the other form would give 0 at e = 1
    // where this one gives 1.
    return a * (1.0f - e) + b * e;
}

// On an equally good match a plain function is preferred to a template, so float values are
// measured here by absolute difference and vectors by the template below.
float Length(float v) {
    return std::abs(v);
}
template <typename V>
float Length(const V& v) {
    return glm::length(v);
}

// Tweens a value of type V that is reached only through the two callbacks. For a relative tween
// end_ holds the offset until Begin, and the absolute end from then on.
template <typename V>
class ValueDriver final : public TweenDriver {
  public:
    ValueDriver(std::function<V()> getter, std::function<void(const V&)> setter, const V& end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    void Begin(bool relative) override {
        start_ = getter_();
        // Start 3 with offset 2 makes end_ 5. The offset is overwritten, so a second relative
        // Begin would add the start again.
        if (relative) end_ = start_ + end_;
    }
    void Apply(float t, Ease ease) override { setter_(Mix(start_, end_, Evaluate(ease, t))); }
    // For vectors this is the straight-line length over all components. A speed-based colour tween
    // therefore counts alpha together with red, green and blue.
    float Distance() const override { return Length(end_ - start_); }

  private:
    std::function<V()> getter_;
    std::function<void(const V&)> setter_;
    V start_{};
    V end_;
};

template <typename V>
Tween AddValue(Object& owner, TweenManager& manager, std::function<V()> getter,
               std::function<void(const V&)> setter, const V& end, float duration,
               const void* key = nullptr) {
    return manager.Add(owner, std::make_unique<ValueDriver<V>>(std::move(getter), std::move(setter), end),
                       duration, key);
}

// The target is passed as owner as well as being captured by the callbacks, so their raw pointer
// is used only while the transform lives.
Tween AddTransformValue(Transform& target, std::function<glm::vec3()> getter,
                        std::function<void(const glm::vec3&)> setter, const glm::vec3& end, float duration) {
    return AddValue<glm::vec3>(target, TweenManager::Of(target.scene()), std::move(getter), std::move(setter),
                               end, duration);
}

Tween AddTransformAxis(Transform& target, bool world, int axis, float end, float duration) {
    Transform* t = &target;
    auto getter = [t, world, axis] { return (world ? t->position() : t->localPosition())[axis]; };
    auto setter = [t, world, axis](const float& v) {
        // The whole position is read again at each write and one component replaced. This lets
        // MoveX and MoveY run on the same transform together: a copy kept from the start would
        // undo the other tween's progress.
        glm::vec3 p = world ? t->position() : t->localPosition();
        p[axis] = v;
        world ? t->SetPosition(p) : t->SetLocalPosition(p);
    };
    return AddValue<float>(target, TweenManager::Of(target.scene()), getter, setter, end, duration);
}

// EulerToQuat for a rotation whose angles change one at a time (a spin about one axis): the turn
// about an axis whose angle stayed the same is kept rather than worked out again. The product is
// formed as EulerToQuat forms it, so the result is the same to the bit.
class EulerTurns {
  public:
    // A product of quaternions applies its right-hand factor first, so the turn about z comes
    // first, then x, then y. Changing the order changes the resulting rotation.
    glm::quat operator()(const glm::vec3& degrees) {
        return Turn(1, degrees.y) * Turn(0, degrees.x) * Turn(2, degrees.z);
    }

  private:
    glm::quat Turn(int axis, float degrees) {
        const auto i = static_cast<size_t>(axis);
        // The known_ flag is needed because degrees_ starts at 0: without it a first request for 0
        // degrees would look cached and return a turn that was never worked out. The exact
        // comparison is deliberate, since even a tiny change of angle must give a new turn.
        if (!known_[i] || degrees != degrees_[i]) {
            glm::vec3 along(0.0f);
            along[axis] = 1.0f;
            turns_[i] = glm::angleAxis(glm::radians(degrees), along);
            degrees_[i] = degrees;
            known_[i] = true;
        }
        return turns_[i];
    }
    std::array<bool, 3> known_{};
    std::array<float, 3> degrees_{};
    std::array<glm::quat, 3> turns_{};
};

// Keeps start and end both as quaternions and as Euler angles, because Fast blends the former and
// FastBeyond360 the latter. Begin brings the two forms of the end into line, whichever one the
// caller gave.
class RotationDriver final : public TweenDriver {
  public:
    // A null endRotation means that endEuler is the end. Otherwise the quaternion is copied here,
    // so the pointer need only be valid during construction.
    RotationDriver(Transform& target, bool world, RotateMode mode, const glm::vec3& endEuler,
                   const glm::quat* endRotation)
        : target_(&target),
          world_(world),
          mode_(mode),
          endEuler_(endEuler),
          hasEndRotation_(endRotation != nullptr) {
        if (endRotation) endRotation_ = *endRotation;
    }

    void Begin(bool relative) override {
        startRotation_ = world_ ? target_->rotation() : target_->localRotation();
        // A quaternion doesn't record whole turns, so an object that was spun through 720 degrees
        // starts again from the angles of its orientation, not from 720.
        startEuler_ = QuatToEuler(startRotation_);
        if (hasEndRotation_) {
            // This must come before endRotation_ is overwritten below, as it needs the offset as
            // given; in the other order the start would be counted twice.
            endEuler_ = relative ? startEuler_ + QuatToEuler(endRotation_) : QuatToEuler(endRotation_);
            // Multiplying on the right applies the offset about the object's own starting axes.
            // The Euler form above adds angle to angle instead, so with several axes the two modes
            // may end at different rotations.
            if (relative) endRotation_ = startRotation_ * endRotation_;
        } else {
            if (relative) endEuler_ = startEuler_ + endEuler_;
            endRotation_ = EulerToQuat(endEuler_);
        }
    }

    void Apply(float t, Ease ease) override {
        const float e = Evaluate(ease, t);
        glm::quat q;
        // The captured start is written back as it is, avoiding a round trip through Euler angles.
        // For a y angle running from 0 to 720, FastBeyond360 gives 180 degrees at e = 0.25, while
        // Fast has practically the same start and end and hardly moves. The normalize after slerp
        // removes rounding error from the quaternion's length.
        if (e == 0.0f)
            q = startRotation_;
        else if (mode_ == RotateMode::FastBeyond360)
            q = turns_(Mix(startEuler_, endEuler_, e));
        else if (e == 1.0f)
            q = endRotation_;
        else
            q = glm::normalize(glm::slerp(startRotation_, endRotation_, e));
        world_ ? target_->SetRotation(q) : target_->SetLocalRotation(q);
    }

    float Distance() const override {
        // Whole turns count here: 0 to 720 about y at a speed of 360 takes 2 seconds. With several
        // axes it is the length of the angle difference, so 90 on both x and y counts as about
        // 127, not 180.
        if (mode_ == RotateMode::FastBeyond360) return glm::length(endEuler_ - startEuler_);
        return AngleBetween(startRotation_, endRotation_);
    }

  private:
    Transform* target_;
    bool world_;
    RotateMode mode_;
    glm::vec3 endEuler_;
    bool hasEndRotation_;
    glm::quat endRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    EulerTurns turns_;
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 startEuler_{0.0f};
};

// Shortens v to maxLength and keeps its direction; a shorter vector is returned unchanged. The
// test for length above zero prevents a division by zero when v is zero and maxLength is negative.
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
}

enum class PunchKind { Position, Rotation, Scale };

// A chain of swings, each from the previous offset to the next one, ending at offset zero.
// Swings get longer and smaller towards the end, so the hit is quick and the settle soft.
class PunchDriver final : public TweenDriver {
  public:
    // Lays out all swings in advance: ends_ holds when each one finishes and offsets_ where it
    // arrives, index for index. With vibrato 4, duration 1, elasticity 1 and a punch of length 1
    // there are four swings, ending at 0.1, 0.3, 0.6 and 1, with offsets of 1, -0.75, 0.5 and 0
    // along the punch.
    PunchDriver(Transform& target, PunchKind kind, const glm::vec3& punch, float duration, int vibrato,
                float elasticity)
        : target_(&target), kind_(kind) {
        // Elasticity scales only the swings to the opposite side. At 0 those offsets become zero,
        // so the target returns to rest between hits without passing it.
        elasticity = std::clamp(elasticity, 0.0f, 1.0f);
        // The product is cut to a whole number, and at least two swings are kept: one out and one
        // back. This also keeps the divisor of decay above zero.
        const int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
        float strength = glm::length(punch);
        const float decay = strength / static_cast<float>(swings);

        float total = 0.0f;
        for (int i = 0; i < swings; ++i)
            total += static_cast<float>(i + 1);
        float end = 0.0f;
        for (int i = 0; i < swings; ++i) {
            end += static_cast<float>(i + 1) / total;
            // The running sum of fractions may miss 1 by rounding, so the last end is set
            // outright. Any t below 1 then falls inside some swing.
            ends_.push_back(i == swings - 1 ? 1.0f : end);
            if (i == swings - 1)
                offsets_.push_back(glm::vec3(0.0f));
            else if (i == 0)
                offsets_.push_back(punch);
            else if (i % 2 == 1)
                offsets_.push_back(-ClampMagnitude(punch, strength * elasticity));
            else
                offsets_.push_back(ClampMagnitude(punch, strength));
            // Lowered only after use, so the first swing has full strength and each later one
            // loses an equal share.
            strength -= decay;
        }
    }

    // The punch is an offset by nature, so the relative flag makes no difference. Position and
    // Scale share startVector_, since a driver has one kind for life.
    void Begin(bool) override {
        switch (kind_) {
            case PunchKind::Position:
                startVector_ = target_->localPosition();
                break;
            case PunchKind::Scale:
                startVector_ = target_->localScale();
                break;
            case PunchKind::Rotation:
                startRotation_ = target_->localRotation();
                break;
        }
    }

    void Apply(float t, Ease ease) override {
        // Both ends bypass the ease and write the rest value, so the target is restored whatever
        // curve was chosen.
        if (t >= 1.0f || t <= 0.0f) {
            Write(glm::vec3(0.0f));
            return;
        }
        // Finds the first swing that ends strictly after t, so a t equal to one swing's end
        // already belongs to the next. The min below keeps the index in range if no such swing is
        // found.
        const size_t i = static_cast<size_t>(std::upper_bound(ends_.begin(), ends_.end(), t) - ends_.begin());
        const size_t segment = std::min(i, ends_.size() - 1);
        const float begin = segment == 0 ? 0.0f : ends_[segment - 1];
        // Progress within this swing alone, and the ease is applied to it, so every swing is eased
        // separately. With ends 0.1 and 0.3, t = 0.2 gives 0.5; between offsets 1 and -0.75 a
        // linear ease then writes 0.125.
        const float local = (t - begin) / (ends_[segment] - begin);
        const glm::vec3 from = segment == 0 ? glm::vec3(0.0f) : offsets_[segment - 1];
        Write(Mix(from, offsets_[segment], Evaluate(ease, local)));
    }

  private:
    // Offset zero writes the start value itself, so the punch ends exactly where it began.
    void Write(const glm::vec3& offset) {
        // Each write is built from the captured start and not from the current value, so offsets
        // never pile up from frame to frame.
        const bool rest = offset == glm::vec3(0.0f);
        switch (kind_) {
            case PunchKind::Position:
                target_->SetLocalPosition(rest ? startVector_ : startVector_ + offset);
                break;
            case PunchKind::Scale:
                target_->SetLocalScale(rest ? startVector_ : startVector_ + offset);
                break;
            case PunchKind::Rotation:
                // The offset is read as Euler degrees and turns the object about its own starting
                // axes.
                target_->SetLocalRotation(rest ? startRotation_ : startRotation_ * EulerToQuat(offset));
                break;
        }
    }

    Transform* target_;
    PunchKind kind_;
    std::vector<float> ends_;  // end of each swing, as a fraction of the duration
    std::vector<glm::vec3> offsets_;
    glm::vec3 startVector_{0.0f};
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// The duration is used twice: the driver needs it to work out the number of swings, the manager to
// time the tween.
Tween AddPunch(Transform& target, PunchKind kind, const glm::vec3& punch, float duration, int vibrato,
               float elasticity) {
    return TweenManager::Of(target.scene())
        .Add(target, std::make_unique<PunchDriver>(target, kind, punch, duration, vibrato, elasticity),
             duration);
}

// Moves along a straight line from start to end and adds arcs in y. The ease shapes only the line;
// the arcs follow linear time, so the hops stay evenly spaced under any ease.
class JumpDriver final : public TweenDriver {
  public:
    // At least one jump is forced, because with zero the phase would stay at 0 and the path would
    // be flat.
    JumpDriver(Transform& target, bool world, const glm::vec3& end, float power, int jumps)
        : target_(&target), world_(world), end_(end), power_(power), jumps_(std::max(1, jumps)) {}

    void Begin(bool relative) override {
        start_ = world_ ? target_->position() : target_->localPosition();
        if (relative) end_ = start_ + end_;
    }

    void Apply(float t, Ease ease) override {
        glm::vec3 p = Mix(start_, end_, Evaluate(ease, t));
        // Each arc is a parabola over its share of the time, peaking at `power_` halfway.
        const float x = t * static_cast<float>(jumps_);
        // The fractional part restarts the arc at each landing. With 2 jumps, t = 0.25 gives phase
        // 0.5 and the full height, since 4 * 0.5 * 0.5 is 1. At t = 0.5 and t = 1 the phase is 0,
        // so nothing is added and the last landing is exactly on the end.
        const float phase = x - std::floor(x);
        p.y += power_ * 4.0f * phase * (1.0f - phase);
        world_ ? target_->SetPosition(p) : target_->SetLocalPosition(p);
    }

    // Measures the straight line only; the height of the arcs doesn't lengthen a speed-based jump.
    float Distance() const override { return glm::length(end_ - start_); }

  private:
    Transform* target_;
    bool world_;
    glm::vec3 end_;
    float power_;
    int jumps_;
    glm::vec3 start_{0.0f};
};

Tween AddJump(Transform& target, bool world, const glm::vec3& end, float power, int jumps, float duration) {
    return TweenManager::Of(target.scene())
        .Add(target, std::make_unique<JumpDriver>(target, world, end, power, jumps), duration);
}

Tween AddRotation(Transform& target, bool world, RotateMode mode, const glm::vec3& endEuler,
                  const glm::quat* endRotation, float duration) {
    return TweenManager::Of(target.scene())
        .Add(target, std::make_unique<RotationDriver>(target, world, mode, endEuler, endRotation), duration);
}

}  // namespace

// The component itself becomes the owner, so the tween ends with that component and is found by
// killing that component.
Owner::Owner(Component& component) : object(&component), manager(&TweenManager::Of(component.scene())) {}
// Here the tween is listed under the game object, so killing by one of its components doesn't
// reach it.
Owner::Owner(GameObject& object) : object(&object), manager(&TweenManager::Of(object.scene())) {}

// --- transforms ---

Tween Move(Transform& target, const glm::vec3& end, float duration) {
    Transform* t = &target;
    return AddTransformValue(
        target, [t] { return t->position(); }, [t](const glm::vec3& v) { t->SetPosition(v); }, end, duration);
}
Tween MoveX(Transform& target, float end, float duration) {
    return AddTransformAxis(target, true, 0, end, duration);
}
Tween MoveY(Transform& target, float end, float duration) {
    return AddTransformAxis(target, true, 1, end, duration);
}
Tween MoveZ(Transform& target, float end, float duration) {
    return AddTransformAxis(target, true, 2, end, duration);
}

Tween LocalMove(Transform& target, const glm::vec3& end, float duration) {
    Transform* t = &target;
    return AddTransformValue(
        target, [t] { return t->localPosition(); }, [t](const glm::vec3& v) { t->SetLocalPosition(v); }, end,
        duration);
}
Tween LocalMoveX(Transform& target, float end, float duration) {
    return AddTransformAxis(target, false, 0, end, duration);
}
Tween LocalMoveY(Transform& target, float end, float duration) {
    return AddTransformAxis(target, false, 1, end, duration);
}
Tween LocalMoveZ(Transform& target, float end, float duration) {
    return AddTransformAxis(target, false, 2, end, duration);
}

Tween Rotate(Transform& target, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return AddRotation(target, true, mode, endEuler, nullptr, duration);
}
Tween Rotate(Transform& target, const glm::quat& end, float duration, RotateMode mode) {
    // The zero angles are only a filler: Begin replaces them with angles taken from the
    // quaternion.
    return AddRotation(target, true, mode, glm::vec3(0.0f), &end, duration);
}
Tween LocalRotate(Transform& target, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return AddRotation(target, false, mode, endEuler, nullptr, duration);
}
Tween LocalRotate(Transform& target, const glm::quat& end, float duration, RotateMode mode) {
    return AddRotation(target, false, mode, glm::vec3(0.0f), &end, duration);
}

Tween Scale(Transform& target, const glm::vec3& end, float duration) {
    Transform* t = &target;
    return AddTransformValue(
        target, [t] { return t->localScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); }, end,
        duration);
}
Tween Scale(Transform& target, float end, float duration) {
    return Scale(target, glm::vec3(end), duration);
}

Tween PunchPosition(Transform& target, const glm::vec3& punch, float duration, int vibrato,
                    float elasticity) {
    return AddPunch(target, PunchKind::Position, punch, duration, vibrato, elasticity);
}
Tween PunchRotation(Transform& target, const glm::vec3& punch, float duration, int vibrato,
                    float elasticity) {
    return AddPunch(target, PunchKind::Rotation, punch, duration, vibrato, elasticity);
}
Tween PunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return AddPunch(target, PunchKind::Scale, punch, duration, vibrato, elasticity);
}

Tween Jump(Transform& target, const glm::vec3& end, float jumpPower, int jumps, float duration) {
    return AddJump(target, true, end, jumpPower, jumps, duration);
}
// The end and the arc are both in local position, so the hops rise along the parent's y axis.
Tween LocalJump(Transform& target, const glm::vec3& end, float jumpPower, int jumps, float duration) {
    return AddJump(target, false, end, jumpPower, jumps, duration);
}

// --- generic values ---

Tween Float(Owner owner, std::function<float()> getter, std::function<void(float)> setter, float end,
            float duration) {
    return AddValue<float>(
        *owner.object, *owner.manager, std::move(getter),
        [set = std::move(setter)](const float& v) { set(v); }, end, duration);
}

Tween Vector2(Owner owner, std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
              const glm::vec2& end, float duration) {
    return AddValue<glm::vec2>(*owner.object, *owner.manager, std::move(getter), std::move(setter), end,
                               duration);
}

Tween Vector3(Owner owner, std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
              const glm::vec3& end, float duration) {
    return AddValue<glm::vec3>(*owner.object, *owner.manager, std::move(getter), std::move(setter), end,
                               duration);
}

// Passes the owner's kill key on, so KillByKey can find the tween as well as a kill by owner. All
// four channels are written, alpha included, so a Fade running on the same colour competes for
// alpha and the later write wins.
Tween Color(Owner owner, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
            const glm::vec4& end, float duration) {
    return AddValue<glm::vec4>(*owner.object, *owner.manager, std::move(getter), std::move(setter), end,
                               duration, owner.killKey);
}

Tween Fade(Owner owner, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
           float alpha, float duration) {
    auto get = [getter] { return getter().w; };
    // Needs the getter too, because the setter takes a whole colour. Reading it afresh at each
    // write keeps changes made to red, green and blue while the fade runs.
    auto set = [getter, setter](const float& a) {
        glm::vec4 c = getter();
        c.w = a;
        setter(c);
    };
    return AddValue<float>(*owner.object, *owner.manager, get, set, alpha, duration, owner.killKey);
}

// The start is the fixed number `from`, not something read from a target. A relative tween
// therefore ends at from + to: 2 and 3 give 5.
Tween Value(Owner owner, float from, float to, float duration, std::function<void(float)> onValue) {
    return AddValue<float>(
        *owner.object, *owner.manager, [from] { return from; },
        [set = std::move(onValue)](const float& v) {
            // Calling an empty std::function throws, so the check allows a tween without a
            // callback, which then just runs its time.
            if (set) set(v);
        },
        to, duration);
}

// Matches by owner only: tweens made with another object as owner keep running, even if their
// setters change this component. Asking for the manager creates it if the scene has none yet.
int Kill(Component& target, bool complete) {
    return TweenManager::Of(target.scene()).Kill(target, complete);
}

}  // namespace platform::Tweens
