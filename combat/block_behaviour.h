#pragma once
// The shared core of the shootable blocks on the track: the health number, the colour taken from
// GameData's block materials, the slide once the player is near, and the flash and punch of a
// bullet hit. Each kind of block says where its parameters live and how it dies. Bullets find a
// block as the BulletTarget of the object they hit.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "combat/bullet_target.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
class MeshRenderer;
class TextMesh;
}  // namespace platform

namespace Corvane {

// The block colours of the level files.
enum class MyColor : int32_t { GREEN = 0, YELLOW = 1, PURPLE = 2 };

class BlockBehaviour : public platform::Behaviour, public Corvane::Tools::SP_Guns::BulletTarget {
  public:
    // Authored.
    platform::Ref<platform::TextMesh> healthText;
    // The visible body: coloured, flashed, punched and shrunk.
    platform::Ref<platform::GameObject> block;
    // Seconds since the last hit punch.
    float timer = 0.0f;
    // The least time between two hit punches (authored).
    float targetTimer = 0.1f;
    // The body's colour once coloured at start; flashes return to it.
    glm::vec4 firstColor{1.0f};
    // Player contacts, counted by the player's Move state (the third switches the block off).
    int32_t hitCount = 0;

    // Sliding stops at this local x on either side.
    static constexpr float kSlideLimit = 1.8f;
    // A hit leaving no more health than this kills the block.
    static constexpr float kDeathHealth = 0.51f;

    void Start() override;
    void Update() override;

    // One bullet hit, with the damage already summed by the gun controller.
    void BulletHit(float Damage);
    void OnBulletHit(float amount) override { BulletHit(amount); }
    // Shows the health as a whole number, clamping a negative health to 0 first.
    void UpdateHealthText();
    bool IsMovingRight() const { return isMovingRight; }
    bool IsDying() const { return dying; }
    platform::MeshRenderer* CurrentBodyMesh() const { return currentBodyMesh.get(); }

    // Index of GameData::levelBlocksMaterials for a colour value, -1 for none (authored colour).
    static int MaterialIndexFor(int32_t color);

  protected:
    virtual float& HealthValue() = 0;
    virtual bool SlidesValue() const = 0;
    virtual float MoveSpeedValue() const = 0;
    virtual int32_t ColorValue() const = 0;
    // Called once, when the health runs out.
    virtual void Die() = 0;

    // Switches the block off for bullets: they dispatch block hits on layer 10 only.
    void MoveToDeadLayer();

    bool isMovingRight = true;
    platform::Ref<platform::MeshRenderer> currentBodyMesh;

  private:
    void ColorBody();
    void Blink();
    void PunchBody();

    bool dying = false;
};

}  // namespace Corvane
