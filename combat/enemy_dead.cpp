#include "combat/enemy_dead.h"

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
    // The dollar stays with the level (it rises with it on a climb), not with the sinking body.
    platform::GameObject* dollar = scene.Instantiate(prefab, sm->transform().parent());
    if (!dollar) return;
    platform::Transform* hitBox = sm->transform().GetChild(0);
    const glm::vec3 from = hitBox ? hitBox->position() : sm->transform().position();
    dollar->transform().SetLocalScale(glm::vec3(0.4f));
    dollar->transform().SetPosition(from + glm::vec3(0.0f, 1.5f, 0.0f));
    platform::Rigidbody* body = dollar->GetComponent<platform::Rigidbody>();
    if (!body) return;
    body->SetIsKinematic(false);
    // Towards the middle of the track: an enemy right of it throws left, any other right.
    const float a = sm->transform().position().x > 0.0f ? scene.random().Range(-1.5f, -1.0f)
                                                        : scene.random().Range(1.0f, 1.5f);
    const float b = scene.random().Range(-2.0f, 2.0f);
    const platform::Transform& t = sm->transform();
    body->AddForce(t.right() * a - t.forward() * b, platform::ForceMode::Impulse);
}

}  // namespace Corvane::Enemy::EnemyStates
