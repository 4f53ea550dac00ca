/*
 * Runs a shootable block from start to death, with health, slide switch, speed and colour read
 * through the accessors of the derived class. Start shows the health and colours the body, which
 * also stores the renderer and base colour that Blink depends on. Update advances the punch timer
 * and slides the block, while BulletHit takes health, plays the feedback and ends in the derived
 * class's Die.
 */
#include "combat/block_behaviour.h"

#include "combat/gun_controller.h"
#include "core/core.h"
#include "core/game_data.h"
#include "core/names.h"
#include "core/runner.h"
#include "core/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/number_text.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/tween_manager.h"
#include "platform/motion/tweens.h"
#include "platform/render/material_tweens.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"

namespace Corvane {

int BlockBehaviour::MaterialIndexFor(int32_t color) {
    // The material list is authored purple, yellow, green.
    switch (color) {
        case static_cast<int32_t>(MyColor::GREEN):
            return 2;
        case static_cast<int32_t>(MyColor::YELLOW):
            return 1;
        case static_cast<int32_t>(MyColor::PURPLE):
            return 0;
        default:
            return -1;
    }
}

void BlockBehaviour::Start() {
    UpdateHealthText();
    ColorBody();
}

void BlockBehaviour::ColorBody() {
    platform::GameObject* body = block.get();
    auto* renderer = body ? body->GetComponent<platform::MeshRenderer>() : nullptr;
    if (!renderer) return;
    const int index = MaterialIndexFor(ColorValue());
    const Corvane::Core::GameData* data = Corvane::Core::CORE::Data.get();
    // With no matching material the authored colour stays, and it then becomes the base colour the
    // flashes return to.
    if (index >= 0 && data && static_cast<size_t>(index) < data->levelBlocksMaterials.size())
        renderer->material().color = data->levelBlocksMaterials[static_cast<size_t>(index)].color;
    currentBodyMesh = renderer;
    firstColor = renderer->material().color;
}

void BlockBehaviour::UpdateHealthText() {
    // A reference to the stored health, so the clamp below changes the value itself and not just
    // the text.
    float& health = HealthValue();
    if (health <= 0.0f) health = 0.0f;
    if (platform::TextMesh* text = healthText.get()) text->text = platform::WholeNumberText(health);
}

void BlockBehaviour::Update() {
    const float dt = scene().time().deltaTime;
    // Counted before the early returns, so blocks that stand still or are far from the player can
    // punch again too.
    timer += dt;
    if (!SlidesValue()) return;
    Corvane::Runner* player = Corvane::Runner::Current();
    const Corvane::Core::GameData* data = Corvane::Core::CORE::Data.get();
    if (!player || !data) return;
    if (glm::distance(player->RunnerTransform().position(), transform().position()) >
        data->moveDistanceController)
        return;

    glm::vec3 p = transform().localPosition();
    float x = p.x + (isMovingRight ? MoveSpeedValue() * dt : -MoveSpeedValue() * dt);
    // Putting x back on the limit stops a long frame from carrying the block past it: from 1.75 at
    // speed 5 and 0.02 s, x would be 1.85, becomes 1.8, and the next frame moves left.
    if (x > kSlideLimit) {
        isMovingRight = false;
        x = kSlideLimit;
    } else if (x < -kSlideLimit) {
        isMovingRight = true;
        x = -kSlideLimit;
    }
    p.x = x;
    transform().SetLocalPosition(p);
}

void BlockBehaviour::BulletHit(float Damage) {
    if (dying) return;
    HealthValue() -= Damage;
    Blink();
    if (Corvane::SoundManager* sound = Corvane::SoundManager::instance.get())
        sound->PlayOneShot(sound->otherElementSound);
    // Hits that come sooner still cost health and flash; only the punch is held back.
    if (timer > targetTimer) {
        timer = 0.0f;
        PunchBody();
    }
    UpdateHealthText();
    if (HealthValue() <= kDeathHealth) {
        // Set before Die, so a later hit returns at the top and Die runs once. With 1.4 health, a
        // hit of 1 leaves 0.4, which is enough to die.
        dying = true;
        Die();
    }
}

void BlockBehaviour::Blink() {
    platform::MeshRenderer* renderer = currentBodyMesh.get();
    if (!renderer) return;
    platform::Material& m = renderer->material();
    // The base colour is restored before the new flash, since the yoyo returns to the colour it
    // started from and could otherwise settle on a half-white one.
    platform::TweenManager::Of(scene()).KillByKey(&m);
    m.color = firstColor;
    platform::Tweens::Color(*renderer, m, glm::vec4(1.0f), 0.02f)
        .SetEase(platform::Ease::OutCubic)
        .SetLoops(2, platform::LoopType::Yoyo);
}

void BlockBehaviour::PunchBody() {
    platform::GameObject* body = block.get();
    if (!body) return;
    platform::Transform& t = body->transform();
    t.SetLocalScale(glm::vec3(1.0f));
    // The callback may run after the body is gone, so it holds a Ref it can test instead of the
    // raw pointer.
    platform::Ref<platform::GameObject> target(body);
    platform::Tweens::PunchScale(t, glm::vec3(0.15f), 0.2f, 10, 1.0f).OnComplete([target] {
        if (target) target->transform().SetLocalScale(glm::vec3(1.0f));
    });
}

void BlockBehaviour::MoveToDeadLayer() {
    gameObject().SetLayer(Corvane::Core::Layers::Dead);
}

}  // namespace Corvane
