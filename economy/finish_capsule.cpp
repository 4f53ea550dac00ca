/*
 * Runs a finish-row capsule, which can meet two ends. Damage goes through HpReduce until Explosion
 * frees the money and destroys the capsule; contact with the player goes through OnTriggerEnter,
 * which knocks guns away and, once none is left, stops the run and records the slot reached. The
 * second path works on state shared with others: the player's gun list, and the finish row's
 * `stopSlot` and `newHighScore`.
 */
#include "economy/finish_capsule.h"

#include <algorithm>
#include "combat/gun_controller.h"
#include "core/fx_manager.h"
#include "core/names.h"
#include "core/sound_manager.h"
#include "economy/finish_slot.h"
#include "economy/finish_slot_multiplier.h"
#include "level/run_log.h"
#include "platform/core/game_object.h"
#include "platform/core/number_text.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/io/settings_store.h"
#include "platform/motion/tweens.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/text_mesh.h"
#include "player/player_controller_sm.h"

namespace Corvane {
namespace {

using Corvane::Tools::LevelEditor::RunLog;
using Corvane::Tools::SP_Guns::GunController;
using Corvane::Tools::States::PlayerControllerSM;

constexpr float kBodyScale = 1.8f;

}  // namespace

void FinishCapsule::SetDefaults(int hpVal) {
    totalHp = currentHp = static_cast<float>(hpVal);
    ShowHp(totalHp);
}

void FinishCapsule::ShowHp(float hp) {
    if (platform::TextMesh* text = hpText.get()) text->text = platform::WholeNumberText(hp);
}

void FinishCapsule::Update() {
    shakingTimer_ += scene().time().deltaTime;
}

void FinishCapsule::HpReduce(float damage) {
    // Hits landing in the frame of the burst find the capsule already gone.
    if (burst_) return;
    ShakeIt();
    // Hit points stop at zero, but the burst already comes below 1. With 5 points and hits of 1.5
    // they go 3.5, 2, 0.5, and the third hit bursts the capsule.
    currentHp = std::max(currentHp - damage, 0.0f);
    ShowHp(currentHp);
    if (currentHp < 1.0f) Explosion();
}

void FinishCapsule::ShakeIt() {
    // Punches are at least `shakeRate_` seconds apart, so rapid fire doesn't restart the tween on
    // each hit; the sound below plays for every hit regardless.
    if (shakingTimer_ >= shakeRate_) {
        shakingTimer_ = 0.0f;
        if (platform::GameObject* body = platformObject.get()) {
            platform::Transform& t = body->transform();
            // Starting from the fixed body scale keeps an interrupted punch from leaving the body
            // larger or smaller for the next one.
            t.SetLocalScale(glm::vec3(kBodyScale));
            platform::Tweens::PunchScale(t, glm::vec3(kBodyScale * 0.2f), 0.2f, 10, 1.0f);
        }
    }
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayOneShot(sound->otherElementSound);
}

void FinishCapsule::Explosion() {
    // Set before anything else, since the object is only handed to Destroy at the end and HpReduce
    // relies on this flag to ignore further hits.
    burst_ = true;
    gameObject().SetLayer(Core::Layers::Dead);
    if (platform::TextMesh* text = hpText.get()) text->gameObject().SetActive(false);
    if (RunLog* log = RunLog::Of(scene())) log->CountKill(RunLog::Kill::Capsule);
    FinishSlotMultiplier* row = FinishSlotMultiplier::instance.get();
    if (platform::GameObject* cash = money.get()) {
        // The money has to leave the capsule before the Destroy below, or it would go with it. It
        // moves under the finish row, or to no parent when there is no row.
        cash->transform().SetParent(row ? &row->transform() : nullptr, true);
        if (auto* body = cash->GetComponent<platform::Rigidbody>()) body->SetIsKinematic(false);
        // Free of the capsule, the money can be picked up where it lands.
        for (platform::Collider* c : cash->GetComponents<platform::Collider>())
            c->SetEnabled(true);
    }
    if (!burstParticle.empty())
        if (platform::GameObject* effect =
                scene().Instantiate(burstParticle, transform().position() + glm::vec3(0.0f, 1.2f, 0.0f),
                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f)))
            scene().Destroy(*effect, 2.0f);
    scene().Destroy(gameObject());
}

// Expects the hit box two levels below the object that carries the GunController. With a shallower
// hierarchy or another kind of collider, nothing is knocked away.
void FinishCapsule::KnockGun(platform::Collider& hitBox) {
    PlayerControllerSM* player = PlayerControllerSM::instance.get();
    platform::Transform* holder = hitBox.transform().parent();
    platform::Transform* gunObject = holder ? holder->parent() : nullptr;
    auto* gun = gunObject ? gunObject->gameObject().GetComponent<GunController>() : nullptr;
    if (!player || !gun) return;
    // A gun already knocked away keeps its hit box on the player; it is not knocked again.
    auto& guns = player->gunController;
    const auto it = std::find(guns.begin(), guns.end(), gun);
    if (it == guns.end()) return;
    // Removed before the model is looked up, so a gun without a model still counts as lost when
    // OnTriggerEnter checks for an empty list.
    guns.erase(it);
    gun->ShootDisable();
    platform::GameObject* model = gun->currentGunGO.get();
    if (!model) return;
    platform::Transform& m = model->transform();
    m.SetParent(nullptr, true);
    // A hit box right of x = 0 tips the model to 90 degrees, one at or left of it to -90.
    const float side = hitBox.transform().position().x > 0.0f ? 90.0f : -90.0f;
    platform::Tweens::Rotate(m, glm::vec3(m.eulerAngles().x, 0.0f, side), 0.5f,
                             platform::RotateMode::FastBeyond360);
    m.SetPosition(m.position() + glm::vec3(0.0f, 0.18f, 0.0f));
}

void FinishCapsule::RecordHighScore() {
    PlayerControllerSM* player = PlayerControllerSM::instance.get();
    FinishSlot* slot = GetComponentInParent<FinishSlot>();
    FinishSlotMultiplier* row = FinishSlotMultiplier::instance.get();
    // Noted ahead of the high-score test, so the row learns where the run stopped even without a
    // record; -1 means the capsule has no slot above it.
    if (row) row->stopSlot = slot ? slot->slotId : -1;
    if (RunLog* log = RunLog::Of(scene())) log->NoteFinishSlot(slot ? slot->slotId : -1);
    // Only a higher slot is a record: with a `highScoreIndex` of 7, slot 7 returns here and slot 8
    // goes on.
    if (!player || !slot || player->highScoreIndex >= slot->slotId) return;
    if (row) row->newHighScore = true;
    platform::SettingsStore* settings = scene().services().settings;
    if (settings) Core::WriteSetting(*settings, Core::SettingKeys::HighScore, slot->slotId);
    platform::Transform* marker = row ? row->highScoreTable.get() : nullptr;
    if (!marker) return;
    marker->gameObject().SetActive(true);
    marker->SetPosition(player->transform().position() - 4.5f * transform().up());
    // Read back after the marker has been placed, so the stored z is that of the new spot.
    if (settings) Core::WriteSetting(*settings, Core::SettingKeys::HighScorePositionZ, marker->position().z);
    platform::Tweens::LocalMoveY(*marker, 0.4f, 1.0f).SetEase(platform::Ease::InOutCirc);
}

void FinishCapsule::OnTriggerEnter(platform::Collider& other) {
    PlayerControllerSM* player = PlayerControllerSM::instance.get();
    if (player && player->isCanColliderTrigger && other.gameObject().CompareTag(Core::Tags::Player)) {
        // Must come before the test for an empty list. With two guns, the first contact leaves one
        // and the run goes on; the second empties the list and stops it. A player who has no gun
        // left is stopped at once.
        KnockGun(other);
        // The state test keeps further contacts, once the player has stopped, from recording the
        // score again.
        if (player->gunController.empty() && player->StateName() != "Stop") {
            player->ChangeState("Stop");
            RecordHighScore();
        }
    }
    Core::FXManager::PlayFeedback("OnPlayerHit");
}

}  // namespace Corvane
