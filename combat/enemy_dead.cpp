#include "combat/enemy_dead.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/enemy_sm.h"
#include "core/core.h"
#include "core/game_data.h"
#include "core/names.h"
#include "level/run_log.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/animator.h"
#include "platform/motion/spline_follower.h"
#include "platform/motion/tweens.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace Corvane::Enemy::EnemyStates {

using Corvane::Tools::LevelEditor::RunLog;

Dead::Dead(EnemySM& owner) : enemySM(owner) {}

void Dead::OnStart() {
    EnemySM* sm = enemySM.get();
    if (!sm) return;
    platform::Scene& scene = sm->scene();
    if (RunLog* log = RunLog::Of(scene)) {
        log->NoteOutcome(sm->gameObject(), RunLog::Outcome::Destroyed);
        log->CountKill(RunLog::Kill::Enemy);
    }
    if (platform::GameObject* group = sm->hpTextGroup.get()) group->SetActive(false);
    if (platform::Transform* hitBox = sm->transform().GetChild(0))
        hitBox->gameObject().SetLayer(Corvane::Core::Layers::Dead);
    // A dead body stays where it fell: its path no longer carries it.
    if (platform::SplineFollower* follower = sm->splineFollower.get()) follower->SetEnabled(false);

    ThrowDollar();
    sm->TintBody(EnemySM::kDeadColor, 0.15f);
    if (platform::Animator* animator = sm->currentAnimator.get()) {
        animator->SetInteger("Dead", scene.random().Range(1, 4));
        animator->SetTrigger("isDeadTrigger");
    }

    platform::Transform& t = sm->transform();
    platform::Ref<platform::GameObject> body(sm->gameObject());
    platform::Tweens::MoveY(t, t.position().y - kSinkDepth, kSinkSeconds)
        .SetDelay(kSinkDelay)
        .OnComplete([body] {
            if (body) body->SetActive(false);
        });
}

void Dead::ThrowDollar() {
    EnemySM* sm = enemySM.get();
    platform::Scene& scene = sm->scene();
    const Corvane::Core::GameData* data = Corvane::Core::CORE::Data.get();
    const std::string prefab = data ? data->dollarPrefab : std::string(Corvane::Core::Templates::Money);
    // Made at the scene's root: neither the sinking body nor a level lifted by a climb takes it along.
    platform::GameObject* dollar = scene.Instantiate(prefab, nullptr);
    if (!dollar) return;
    platform::Transform* hitBox = sm->transform().GetChild(0);
    const glm::vec3 from = hitBox ? hitBox->position() : sm->transform().position();
    dollar->transform().SetLocalScale(glm::vec3(0.4f));
    dollar->transform().SetPosition(from + glm::vec3(0.0f, kDropHeight, 0.0f));
    platform::Rigidbody* body = dollar->GetComponent<platform::Rigidbody>();
    if (!body) return;
    body->SetIsKinematic(false);
    // An enemy right of the middle throws left; any other anywhere from 1.5 left to 1 right. An
    // impulse that small keeps the dollar on the track.
    const float a = sm->transform().position().x > 0.0f ? scene.random().Range(-1.5f, -1.0f)
                                                        : scene.random().Range(1.0f, -1.5f);
    const float b = scene.random().Range(-2.0f, 2.0f);
    const platform::Transform& t = sm->transform();
    glm::vec3 impulse = t.right() * a - t.forward() * b;
    // Except at an edge of the track, where a throw outwards would carry it off: there the part
    // across the track is cut to what brings it down just inside. `across`: metres it travels
    // sideways, while it falls, per unit of sideways impulse.
    const float g = std::abs(platform::Physics::Gravity(scene).y);
    const float across = g > 0.0f ? std::sqrt(2.0f * kDropHeight / g) / body->mass() : 0.0f;
    if (across > 0.0f) {
        const float inside = kTrackHalfWidth - kEdgeMargin;
        impulse.x = std::clamp(impulse.x, (-inside - from.x) / across, (inside - from.x) / across);
    }
    body->AddForce(impulse, platform::ForceMode::Impulse);
}

}  // namespace Corvane::Enemy::EnemyStates
