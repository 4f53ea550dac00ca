/*
 * Sets up an enemy from its level record, takes its damage and moves it between states. Start adds
 * the type's bonus to the hit points, switches on one body and enters Idle; HitContanct then
 * lowers the hit points and changes to Dead when too little is left. The states work on this
 * object's fields, and the flash and the death tint share the same body materials. Parameters have
 * to be loaded before Start, because a later load would replace the hit points without adding the
 * bonus.
 */
#include "combat/enemy_sm.h"

#include "combat/enemy_dead.h"
#include "combat/enemy_idle.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/number_text.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/animator.h"
#include "platform/motion/tween_manager.h"
#include "platform/motion/tweens.h"
#include "platform/render/material_tweens.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"

namespace Corvane::Enemy {

void EnemySM::Start() {
    SetEnemyStatus();
}

// Meant to run once per load, as the bonus is added to the record itself: a MID enemy with 10 HP
// gets 14, and a second run would make it 18.
void EnemySM::SetEnemyStatus() {
    size_t body = 0;
    switch (Data.myCharacterType) {
        case CharacterType::BASIC:
            Data.HP += 2.0f;
            break;
        case CharacterType::MID:
            Data.HP += 4.0f;
            body = 1;
            break;
        default:
            break;
    }
    // All bodies go off first, so just the chosen one shows, whichever were left on in the scene.
    for (const platform::Ref<platform::GameObject>& b : setBody)
        if (b) b->SetActive(false);
    // A type whose body is missing from the list gives null: the enemy then has no visible body
    // here, but still shows its hit points and enters Idle.
    platform::GameObject* active = body < setBody.size() ? setBody[body].get() : nullptr;
    if (active) {
        active->SetActive(true);
        currentAnimator = active->GetComponentInChildren<platform::Animator>();
        bodyRenderers.clear();
        bodyColors.clear();
        // Renderers and colours are filled in step, since Flash pairs them by index.
        for (platform::MeshRenderer* r : active->GetComponentsInChildren<platform::MeshRenderer>()) {
            bodyRenderers.emplace_back(r);
            bodyColors.push_back(r->material().color);
        }
        currentBodyMesh = bodyRenderers.empty() ? nullptr : bodyRenderers.front().get();
    }
    ShowHP();
    if (platform::MeshRenderer* mesh = currentBodyMesh.get()) firstColor = mesh->material().color;
    currentTimer = kReactionGap;
    ChangeState(std::make_shared<EnemyStates::Idle>(*this));
}

void EnemySM::ShowHP() {
    // Not clamped: a dead enemy hides it.
    if (platform::TextMesh* text = hpText.get()) text->text = platform::WholeNumberText(Data.HP);
}

void EnemySM::AdjustHpCanvasPosition() {
    platform::GameObject* group = hpTextGroup.get();
    const platform::Camera* camera = platform::Camera::main(scene());
    if (!group || !camera) return;
    // Taking the camera's own rotation keeps the text parallel to the view, so it has to be
    // repeated as the camera or the enemy turns.
    group->transform().SetRotation(camera->transform().rotation());
}

void EnemySM::HitContanct(float value) {
    // Entering Dead counts a kill and throws a dollar, so hits on a dead enemy must not get as far
    // as the state change.
    if (StateName() == "Dead") return;
    Data.HP -= value;
    ShowHP();
    // A hit inside the gap still takes hit points but neither flashes nor restarts the timer, so
    // rapid fire cannot put off the next reaction for ever.
    if (timer > currentTimer) {
        // The flinch is for a survivor that isn't running; a running or dying enemy just flashes.
        if (Data.HP > 0.0f && StateName() != "Move") {
            if (platform::Animator* animator = currentAnimator.get()) {
                animator->SetTrigger("isReactionTrigger");
                animator->SetInteger("isReaction", 0);
            }
            reactionCount += 1;
        }
        timer = 0.0f;
        Flash();
    }
    // Comes after the flash, so that Dead's tint replaces the flash and not the other way round.
    if (Data.HP < kDeathHP) ChangeState(std::make_shared<EnemyStates::Dead>(*this));
}

void EnemySM::Flash() {
    flashCount += 1;
    for (size_t i = 0; i < bodyRenderers.size(); ++i) {
        platform::MeshRenderer* r = bodyRenderers[i].get();
        // A destroyed renderer is skipped but keeps its slot, so the remaining indices still match
        // their colours.
        if (!r) continue;
        platform::Material& m = r->material();
        platform::TweenManager::Of(scene()).KillByKey(&m);
        m.color = bodyColors[i];
        platform::Tweens::Color(*r, m, glm::vec4(1.0f), 0.05f)
            .SetEase(platform::Ease::OutCubic)
            .SetLoops(2, platform::LoopType::Yoyo);
    }
}

void EnemySM::TintBody(const glm::vec4& color, float seconds) {
    for (const platform::Ref<platform::MeshRenderer>& ref : bodyRenderers) {
        platform::MeshRenderer* r = ref.get();
        if (!r) continue;
        platform::Material& m = r->material();
        // A flash still running would go on writing to this colour and end on the body's old one,
        // so it is stopped before the tint starts.
        platform::TweenManager::Of(scene()).KillByKey(&m);
        platform::Tweens::Color(*r, m, color, seconds);
    }
}

std::string EnemySM::SaveParameters() {
    // The path holds the current points, so they are copied into the record before it is written;
    // without a path the record's own values are saved.
    if (platform::SplinePath* path = splineComputer.get()) {
        Data.SplineType = path->type;
        Data.splinePoints = path->points();
    }
    return Corvane::Tools::LevelEditor::SaveRecordParameters(Data);
}

platform::JsonResult EnemySM::LoadParameters(std::optional<platform::JsonView> parameters) {
    // A failed load returns its error here, before the path is touched.
    if (auto r = Corvane::Tools::LevelEditor::LoadRecordParameters(parameters, Data, gameObject().name()); !r)
        return r;
    if (platform::SplinePath* path = splineComputer.get()) {
        path->SetPoints(Data.splinePoints);
        path->type = Data.SplineType;
    }
    return {};
}

// The texts repeat numbers used by the code, such as the +2 and +4 of SetEnemyStatus and the death
// limit, so they have to change together.
std::vector<Corvane::Tools::LevelEditor::ParameterDescription> EnemySM::ParameterDescriptions() {
    return {
        {.name = "HP",
         .meaning = "Hit points before the type's bonus (BASIC +2, MID +4); shown above the head as a "
                    "whole number. It dies once less than 0.51 is left.",
         .units = "damage",
         .min = 0.0,
         .max = 1000000.0,
         .alsoCalled = {"health", "hitPoints", "life"}},
        {.name = "myCharacterType",
         .meaning = "Body: BASIC a slim runner, MID a bulky brute with more hit points.",
         .values = {"BASIC", "MID"}},
        {.name = "isMove", .meaning = "Starts running once the runner is near; otherwise it only stands."},
        {.name = "isRightMove",
         .meaning = "While running, slides from side to side between x -1.8 and 1.8, first towards -x."},
        {.name = "MoveAmount", .meaning = "Sliding speed.", .units = "units/s", .min = 0.0, .max = 20.0},
        {.name = "isBezierMove",
         .meaning = "While running, follows its path (splinePoints) back and forth instead of sliding."},
        {.name = "isPingPong", .meaning = "Kept with the level; it changes nothing."},
        {.name = "SplineType",
         .meaning = "Curve through the path's points.",
         .values = {"CatmullRom", "BSpline", "Bezier", "Linear"}},
        {.name = "splinePoints",
         .meaning =
             "The path's control points, relative to the enemy's place; the first should be (0, 0, 0)."},
    };
}

}  // namespace Corvane::Enemy
