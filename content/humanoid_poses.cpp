/*
 * Makes a humanoid figure's movements from formulas: a factory returns a function that, called
 * with a time in seconds, writes offsets for the whole figure and for its named parts. Nothing is
 * kept between calls, so a pose depends only on that time and, for the runs, on the captured
 * stride rate. The idle and the runs repeat through sines. The reactions and deaths are one-shots
 * built on clamped progress: the reactions come back to zero offsets, while the deaths hold their
 * last pose however long they are asked for.
 */
#include "content/humanoid_poses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/motion/ease.h"

namespace content {

using platform::AnimatorPose;
using platform::Ease;
using platform::Evaluate;
using platform::PoseFunction;

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Maps time to a 0 to 1 share of a window: Progress(0.3, 0.1, 0.4) is 0.5. Clamping gives 0 before
// the window and 1 after it, which is what makes the one-shots hold their end. The length must be
// above zero, since it divides.
float Progress(float time, float start, float length) {
    return std::clamp((time - start) / length, 0.0f, 1.0f);
}

// A lying body's back half would sink below the ground: lift it by about half its depth.
constexpr float kLyingLift = 0.15f;

}  // namespace

PoseFunction HumanoidPoses::Idle() {
    return [](AnimatorPose& pose, float time, float) {
        // One breath takes 2.5 s and one nod of the head 5 s, so the whole idle repeats every 5 s.
        const float breath = std::sin(kTau * 0.4f * time);
        pose.Scale("Body", {0.0f, 0.025f * breath, 0.015f * breath});
        pose.Move("Head", {0.0f, 0.012f * breath, 0.0f});
        pose.Rotate("Head", {2.0f * std::sin(kTau * 0.2f * time), 0.0f, 0.0f});
        // Opposite signs mirror the arms about z; each stays 1 to 5 degrees out and never crosses
        // zero.
        pose.Rotate("ArmL", {0.0f, 0.0f, 3.0f + 2.0f * breath});
        pose.Rotate("ArmR", {0.0f, 0.0f, -3.0f - 2.0f * breath});
    };
}

PoseFunction HumanoidPoses::Run(float cyclesPerSecond) {
    return [cyclesPerSecond](AnimatorPose& pose, float time, float) {
        // At 2 cycles per second and 0.125 s the phase is a quarter turn: swing is 1, the left leg
        // is at 38 degrees, the right at -38, and the lift is at its full 0.06.
        const float phase = kTau * cyclesPerSecond * time;
        const float swing = std::sin(phase);
        // Two footfalls per stride: the body is highest between them.
        const float bounce = std::fabs(std::sin(phase));
        pose.RotateFigure({7.0f, 0.0f, 0.0f});
        pose.MoveFigure({0.0f, 0.06f * bounce, 0.0f});
        // Positive angles about x swing a hanging limb backwards; each arm goes with the other leg.
        pose.Rotate("LegL", {38.0f * swing, 0.0f, 0.0f});
        pose.Rotate("LegR", {-38.0f * swing, 0.0f, 0.0f});
        pose.Rotate("ArmL", {-32.0f * swing, 0.0f, 6.0f});
        pose.Rotate("ArmR", {32.0f * swing, 0.0f, -6.0f});
        pose.Rotate("Body", {0.0f, 6.0f * swing, 0.0f});
        // The head tips back against the figure's forward lean and turns against the body's twist.
        pose.Rotate("Head", {-4.0f, -4.0f * swing, 0.0f});
    };
}

PoseFunction HumanoidPoses::RunHoldingGun(float cyclesPerSecond) {
    return [cyclesPerSecond](AnimatorPose& pose, float time, float) {
        const float phase = kTau * cyclesPerSecond * time;
        const float swing = std::sin(phase);
        const float bounce = std::fabs(std::sin(phase));
        pose.RotateFigure({6.0f, 0.0f, 0.0f});
        pose.MoveFigure({0.0f, 0.06f * bounce, 0.0f});
        // A shorter stride than a free runner's: the feet stay under the body.
        pose.Rotate("LegL", {30.0f * swing, 0.0f, 0.0f});
        pose.Rotate("LegR", {-30.0f * swing, 0.0f, 0.0f});
        pose.Rotate("ArmL", {-34.0f * swing, 0.0f, 6.0f});
        // The right arm leaves the stride's swing and only bobs between 0 and 3 degrees, while the
        // left one still swings.
        pose.Rotate("ArmR", {3.0f * bounce, 0.0f, 0.0f});
        pose.Rotate("Body", {0.0f, 5.0f * swing, 0.0f});
        pose.Rotate("Head", {-4.0f, -3.0f * swing, 0.0f});
    };
}

PoseFunction HumanoidPoses::Stagger() {
    return [](AnimatorPose& pose, float time, float) {
        // Drawn back in full from the first frame, home within 0.1 s: the push back carries the
        // body out by then.
        constexpr float kDrawBack = 0.1f;
        const float out = Progress(time, 0.0f, kDrawBack);
        // Squaring makes the return start slowly and end fast: at 0.05 s out is 0.5, so drawn is
        // still 0.75.
        const float drawn = 1.0f - out * out;
        // The lean snaps in and eases home; the wobble dies away with it.
        constexpr float kSnap = 0.06f;
        // Both branches give 1 at kSnap, so the lean doesn't jump there. kStaggerLength has to
        // stay above kSnap, or the second window has no length.
        const float lean = time < kSnap
                               ? time / kSnap
                               : std::pow(1.0f - Progress(time, kSnap, kStaggerLength - kSnap), 2.0f);
        const float wobble = std::sin(kTau * 5.0f * time) * (1.0f - Progress(time, 0.0f, kStaggerLength));
        pose.MoveFigure({0.0f, 0.0f, -0.38f * drawn});
        pose.RotateFigure({-16.0f * lean, 0.0f, 9.0f * wobble});
        pose.Rotate("Head", {-22.0f * lean, 0.0f, -6.0f * wobble});
        pose.Rotate("ArmL", {-60.0f * lean, 0.0f, 30.0f * lean});
        pose.Rotate("ArmR", {-25.0f * lean, 0.0f, -10.0f * lean});
        pose.Rotate("LegL", {-14.0f * lean, 0.0f, 4.0f * lean});
        pose.Rotate("LegR", {10.0f * lean, 0.0f, -4.0f * lean});
        pose.Scale("Body", {0.05f * lean, -0.04f * lean, 0.05f * lean});
    };
}

PoseFunction HumanoidPoses::Hit() {
    return [](AnimatorPose& pose, float time, float) {
        // Snaps back in 0.07 s, then eases home.
        constexpr float kSnap = 0.07f;
        // Starts from rest, unlike the stagger's draw back. The square drops quickly at first:
        // halfway through the way home only a quarter of the recoil is left.
        const float e =
            time < kSnap ? time / kSnap : std::pow(1.0f - Progress(time, kSnap, kHitLength - kSnap), 2.0f);
        pose.RotateFigure({-12.0f * e, 0.0f, 0.0f});
        pose.MoveFigure({0.0f, 0.0f, -0.06f * e});
        pose.Rotate("Head", {-18.0f * e, 0.0f, 0.0f});
        pose.Rotate("ArmL", {-50.0f * e, 0.0f, 25.0f * e});
        pose.Rotate("ArmR", {-50.0f * e, 0.0f, -25.0f * e});
        pose.Scale("Body", {0.06f * e, -0.05f * e, 0.06f * e});
    };
}

PoseFunction HumanoidPoses::DeathFallBack() {
    return [](AnimatorPose& pose, float time, float) {
        // The turn, lift and slide share this one bouncing value, so the body rises off the ground
        // in step with its angle; the arms finish earlier, at 0.4 s.
        const float fall = Evaluate(Ease::OutBounce, Progress(time, 0.0f, 0.7f));
        const float arms = Evaluate(Ease::OutCubic, Progress(time, 0.0f, 0.4f));
        pose.RotateFigure({-90.0f * fall, 0.0f, 0.0f});
        pose.MoveFigure({0.0f, kLyingLift * fall, -0.1f * fall});
        pose.Rotate("ArmL", {-160.0f * arms, 0.0f, 15.0f * arms});
        pose.Rotate("ArmR", {-160.0f * arms, 0.0f, -15.0f * arms});
        pose.Rotate("Head", {-15.0f * fall, 20.0f * fall, 0.0f});
        pose.Rotate("LegL", {-12.0f * fall, 0.0f, 6.0f * fall});
        pose.Rotate("LegR", {8.0f * fall, 0.0f, -4.0f * fall});
    };
}

PoseFunction HumanoidPoses::DeathFallForward() {
    return [](AnimatorPose& pose, float time, float) {
        // A stagger back first, then down on the face.
        const float stagger = std::sin(std::numbers::pi_v<float> * Progress(time, 0.0f, 0.2f));
        const float fall = Evaluate(Ease::OutBounce, Progress(time, 0.12f, 0.65f));
        const float arms = Evaluate(Ease::OutCubic, Progress(time, 0.1f, 0.4f));
        // The fall starts at 0.12 s, while the stagger still holds about -7.6 degrees, so the two
        // blend instead of pausing upright between them.
        pose.RotateFigure({-8.0f * stagger + 90.0f * fall, 0.0f, 0.0f});
        pose.MoveFigure({0.0f, kLyingLift * fall, 0.1f * fall});
        pose.Rotate("ArmL", {-170.0f * arms, 0.0f, -10.0f * arms});
        pose.Rotate("ArmR", {-170.0f * arms, 0.0f, 10.0f * arms});
        pose.Rotate("Head", {-20.0f * fall, 0.0f, 0.0f});
        pose.Rotate("LegL", {10.0f * fall, 0.0f, 0.0f});
        pose.Rotate("LegR", {-6.0f * fall, 0.0f, 0.0f});
    };
}

PoseFunction HumanoidPoses::DeathSpin() {
    return [](AnimatorPose& pose, float time, float) {
        // A spin that winds down while the body sags and tips over sideways.
        const float spin = Evaluate(Ease::OutCubic, Progress(time, 0.0f, 0.75f));
        const float sag = Evaluate(Ease::InQuad, Progress(time, 0.3f, 0.35f));
        const float tip = Evaluate(Ease::OutBounce, Progress(time, 0.45f, 0.45f));
        const float armsOut = std::sin(std::numbers::pi_v<float> * Progress(time, 0.0f, 0.7f));
        pose.RotateFigure({0.0f, 540.0f * spin, 90.0f * tip});
        // The sag's drop fades as the tip grows, so the body ends at the full lying lift: 0.15 -
        // 0.05 * 1 * 0 = 0.15. The body's squash below fades the same way.
        pose.MoveFigure({0.0f, kLyingLift * tip - 0.05f * sag * (1.0f - tip), 0.0f});
        // The spin flings the arms out to 70 degrees at 0.35 s; that part is gone by 0.7 s, and
        // the tip's 20 degrees remain.
        pose.Rotate("ArmL", {0.0f, 0.0f, 70.0f * armsOut + 20.0f * tip});
        pose.Rotate("ArmR", {0.0f, 0.0f, -70.0f * armsOut - 20.0f * tip});
        pose.Rotate("Head", {25.0f * sag, 0.0f, 15.0f * tip});
        pose.Rotate("LegL", {-15.0f * sag, 0.0f, 8.0f * tip});
        pose.Rotate("LegR", {15.0f * sag, 0.0f, -8.0f * tip});
        pose.Scale("Body", {0.0f, -0.08f * sag * (1.0f - tip), 0.0f});
    };
}

}  // namespace content
