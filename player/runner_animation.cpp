#include "player/runner_animation.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <limits>

#include "combat/block_behaviour.h"
#include "combat/gun_controller.h"
#include "combat/weapon_gun.h"
#include "core/names.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/fx/particle_system.h"
#include "platform/fx/renderer_flash.h"
#include "platform/motion/animator.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "player/player_controller_sm.h"

namespace Corvane::Tools::Player {

namespace {
// Backwards by more than this in one frame is a push back, not the rounding of a still body.
constexpr float kPushBackStep = 0.005f;
// How far in front of a block the figure and a tipped-up muzzle stay.
constexpr float kClearance = 0.03f;
// Half the width of the figure seen from above, for telling whether a block stands in its way.
constexpr float kFigureHalfWidth = 0.4f;
constexpr float kFigureHeight = 1.95f;
// Half the width of a gun seen from above, for telling whether a block stands in its way.
constexpr float kGunHalfWidth = 0.15f;
// How far a gun in hand draws below and above its grip's origin.
constexpr float kGunBelowGrip = 0.35f;
constexpr float kGunAboveGrip = 0.35f;
// A gun is tipped up at most this far (degrees); past it, it is drawn back.
constexpr float kMostTip = 70.0f;
constexpr int kBlockSearchFrames = 30;
}  // namespace

void RunnerAnimation::Start() {
    lastZ_ = lateZ_ = transform().position().z;
}

void RunnerAnimation::Update() {
    const float dt = scene().time().deltaTime;
    const float z = transform().position().z;
    // A frame without duration is skipped to avoid dividing by zero.
    if (dt > 0.0f && animator) animator->SetFloat("Speed", (z - lastZ_) / dt);
    lastZ_ = z;
}

// After the tweens: a push back has moved the body this very frame, so the stagger's first pose
// (which draws the model back out of what was touched) is shown in the frame of the contact.
void RunnerAnimation::LateUpdate() {
    const float z = transform().position().z;
    const bool back = z < lateZ_ - kPushBackStep;
    lateZ_ = z;
    if (back && !movingBack_) {
        ++staggers_;
        if (platform::Animator* a = animator.get()) {
            a->Play(kStaggerState);
            a->Advance(0.0f);
        }
        if (platform::ParticleSystem* sparks = hitSparks.get()) sparks->Emit(hitSparkCount);
        if (platform::RendererFlash* flash = hitFlash.get()) flash->Flash(hitFlashColor, hitFlashSeconds);
    }
    movingBack_ = back;
    FindBlocks();
    KeepFigureOutOfBlocks();
    KeepGunsOutOfBlocks();
}

// The blocks are read from their colliders' boxes, never asked of the physics world: a query
// there would bring it up to date at another moment than play does.
void RunnerAnimation::FindBlocks() {
    // Blocks are laid out with the level; looking again now and then finds a newly built one.
    if (scene().time().frameCount < nextBlockSearch_) return;
    blocks_.clear();
    for (Corvane::BlockBehaviour* block : scene().FindObjectsOfType<Corvane::BlockBehaviour>())
        if (platform::Collider* box = block->GetComponent<platform::Collider>()) blocks_.emplace_back(box);
    nextBlockSearch_ = scene().time().frameCount + kBlockSearchFrames;
}

float RunnerAnimation::NearestBlockFace(float x, float halfWidth, float yMin, float yMax, float fromZ,
                                        float toZ) const {
    float face = toZ;
    for (const platform::Ref<platform::Collider>& held : blocks_) {
        const platform::Collider* box = held.get();
        // A broken block leaves the block layer while it shrinks away.
        if (!box || !box->gameObject().activeInHierarchy() ||
            box->gameObject().layer() != Core::Layers::Block)
            continue;
        const platform::Bounds b = box->bounds();
        if (b.min().z > fromZ && b.min().z < face && std::abs(x - b.center.x) < b.extents.x + halfWidth &&
            yMax > b.min().y && yMin < b.max().y)
            face = b.min().z;
    }
    return face;
}

// The push back only starts once the body is already a little inside (its trigger reports the
// block a few frames after the first touch): the figure is drawn back by what it would overlap.
void RunnerAnimation::KeepFigureOutOfBlocks() {
    platform::Transform* f = figure.get();
    if (!f) return;
    const glm::vec3 body = transform().position();
    const float front = body.z + figureReach;
    const float face = NearestBlockFace(body.x + figureRest.x, kFigureHalfWidth, body.y,
                                        body.y + kFigureHeight, body.z, front + kClearance);
    f->SetLocalPosition(figureRest + glm::vec3(0.0f, 0.0f, std::min(0.0f, face - kClearance - front)));
}

// A gun's visible model (child 0 of its model) turns up about its grip as far as the block ahead
// needs; once the grip itself would be inside, it is drawn back too. Its muzzle is where its
// bullets leave.
void RunnerAnimation::KeepGunsOutOfBlocks() {
    const auto* sm = GetComponent<Corvane::Tools::States::PlayerControllerSM>();
    if (!sm) return;
    const float bodyZ = transform().position().z;
    for (const platform::Ref<SP_Guns::GunController>& ref : sm->gunController) {
        SP_Guns::GunController* gun = ref.get();
        platform::GameObject* model = gun ? gun->currentGunGO.get() : nullptr;
        platform::Transform* visible = model ? model->transform().GetChild(0) : nullptr;
        const auto* weapon = gun ? dynamic_cast<const SP_Guns::WeaponGun*>(gun->currentGun.get()) : nullptr;
        const platform::Transform* muzzle = weapon ? weapon->projectileSpawnTR.get() : nullptr;
        if (!visible || !muzzle) continue;
        const glm::vec3 grip = model->transform().position();
        const float reach = muzzle->position().z - grip.z;
        if (reach <= 0.0f) continue;
        const float face = NearestBlockFace(grip.x, kGunHalfWidth, grip.y - kGunBelowGrip,
                                            grip.y + kGunAboveGrip, bodyZ, grip.z + reach + kClearance);
        const float room = face - kClearance - grip.z;
        const float tip = std::min(kMostTip, glm::degrees(std::acos(std::clamp(room / reach, 0.0f, 1.0f))));
        visible->SetLocalRotation(platform::EulerToQuat({-tip, 0.0f, 0.0f}));
        visible->SetLocalPosition(glm::vec3(0.0f));
        // Tipped as far as it goes and still in: drawn back by what is left.
        float front = -std::numeric_limits<float>::infinity();
        if (tip > 0.0f)
            for (const platform::MeshRenderer* r :
                 visible->gameObject().GetComponentsInChildren<platform::MeshRenderer>())
                front = std::max(front, r->bounds().max().z);
        if (front > face - kClearance) visible->SetLocalPosition({0.0f, 0.0f, face - kClearance - front});
    }
}

}  // namespace Corvane::Tools::Player
