/*
 * Each step moves the live virtual cameras, picks one, and writes its pose to this object's
 * transform and its lens to the Camera beside it. The order matters: cameras move before the
 * choice is read, and a blend is mixed into the target before anything is written. The active and
 * outgoing references, the saved state and the blend times carry a transition from one step to the
 * next.
 */
#include "platform/camera/camera_brain.h"

#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/render_registry.h"

namespace platform {

// One pass that keeps the best so far; null when there is no registry or nothing is live. With
// priority/stamp pairs 10/3, 10/5 and 5/9, the second wins: priority first, then the later stamp.
VirtualCamera* CameraBrain::Choose() const {
    RenderRegistry* registry = scene().GetModule<RenderRegistry>();
    if (!registry) return nullptr;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : registry->virtualCameras) {
        if (!v->IsLive()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationStamp() > best->activationStamp()))
            best = v;
    }
    return best;
}

void CameraBrain::LateUpdate() {
    ManualUpdate(scene().time().deltaTime);
}

void CameraBrain::ManualUpdate(float dt) {
    Camera* camera = GetComponent<Camera>();
    Transform& t = transform();
    const float baseFov = camera ? camera->fieldOfView : 60.0f;

    // Live cameras keep tracking even when not chosen, so a switch to one lands where it should be.
    if (RenderRegistry* registry = scene().GetModule<RenderRegistry>()) {
        // The loop walks a copy of references, so changes to the registry's list during an update
        // cannot invalidate the iteration.
        std::vector<Ref<VirtualCamera>> live(registry->virtualCameras.begin(),
                                             registry->virtualCameras.end());
        for (auto& v : live)
            if (v && v->IsLive()) v->UpdateCamera(dt);
    }

    VirtualCamera* chosen = Choose();
    if (chosen != active_.get()) {
        // The first camera ever chosen cuts straight in, as there is no earlier shot to blend
        // from.
        if (chosen && hadCamera_ && defaultBlend > 0.0f) {
            // Blend from what the camera shows now.
            fromState_ = {t.position(), t.rotation(), baseFov};
            // Must be taken before active_ is overwritten below.
            from_ = active_;
            blendTime_ = 0.0f;
            blendDuration_ = defaultBlend;
        } else {
            // Equal times make isBlending() false, which also drops a blend in progress.
            blendTime_ = blendDuration_ = 0.0f;
            from_.reset();
        }
        active_ = chosen;
    }
    // hadCamera_ keeps its value here, so a camera chosen after a gap blends from the held pose.
    if (!chosen) return;
    hadCamera_ = true;

    CameraState target = chosen->state(baseFov);
    if (isBlending()) {
        blendTime_ += dt;
        // The outgoing camera keeps moving while it stays live; a switched-off one holds its last pose.
        if (VirtualCamera* from = from_.get(); from && from->IsLive()) fromState_ = from->state(baseFov);
        const float x = std::min(blendTime_ / blendDuration_, 1.0f);
        // Smoothstep: a quarter of the way in time, x = 0.25, gives s = 0.15625.
        const float s = x * x * (3.0f - 2.0f * x);
        target.position = glm::mix(fromState_.position, target.position, s);
        target.rotation = glm::slerp(fromState_.rotation, target.rotation, s);
        target.fieldOfView = glm::mix(fromState_.fieldOfView, target.fieldOfView, s);
    }
    t.SetPositionAndRotation(target.position, target.rotation);
    if (camera && chosen->fieldOfView > 0.0f) camera->fieldOfView = target.fieldOfView;
}

}  // namespace platform
