#pragma once
// Two fire-and-forget motions of one object to another that need no tween: each detaches the
// moving object from its parent, steps once a frame on the scene's routines, and makes it a child
// of the target when it arrives. Neither returns a handle: a motion ends by its own rule, or
// quietly, without re-parenting, when the moving object is destroyed or the scene ends.
//
//   FrameTweens::LinearTween(coin.transform(), purse.transform(), 0.4f);
//   FrameTweens::FollowTween(pet.transform(), owner.transform(), 6.0f, 0.5f, true);
//
// Both read the target's position at every step: keep the target alive while a motion runs.
namespace platform {

class Transform;

class FrameTweens {
  public:
    // From where `self` stands to `target` in `time` seconds along a straight line: one step a
    // frame at the progress the frames so far add up to, then onto the target and under it. A
    // time shorter than one frame puts it there at the next frame.
    static void LinearTween(Transform& self, Transform& target, float time);
    // Chases `target`: each frame closes the part frame time × `speed` (at most all) of the gap and,
    // with `lookAt`, turns as far towards it. Ends under the target once within `endDistance` (at
    // once, when it starts that close); a target that is never reached is chased for ever.
    static void FollowTween(Transform& self, Transform& target, float speed, float endDistance, bool lookAt);
};

}  // namespace platform
