#pragma once
// A particle system: bursts and continuous emission, simulated on the CPU each Update with the
// scene's frame time, drawn by the renderer as camera-facing quads.
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/random.h"

namespace platform {

class Texture;
struct ParticleList;

enum class ParticleSpace : uint8_t { Local, World };

// A burst fires `count` particles `time` seconds into each cycle of the system.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;      // start size; the size-over-life multiplier applies on top
    float rotation = 0.0f;  // degrees, around the view axis
    float angularVelocity = 0.0f;
    glm::vec4 color{1.0f};  // start colour; colour over life multiplies it
};

class ParticleSystem : public Behaviour {
  public:
    // --- main ---
    float duration = 1.0f;  // seconds per cycle
    bool looping = false;
    bool playOnAwake = true;
    int maxParticles = 200;
    ParticleSpace simulationSpace = ParticleSpace::World;
    // Start values are picked uniformly between the two ends.
    glm::vec2 startLifetime{1.0f, 1.0f};
    glm::vec2 startSpeed{5.0f, 5.0f};
    glm::vec2 startSize{0.3f, 0.3f};
    glm::vec2 startRotation{0.0f, 0.0f};    // degrees
    glm::vec2 angularVelocity{0.0f, 0.0f};  // degrees per second
    glm::vec4 startColor{1.0f};
    // When set, each particle picks its start colour between startColor and this one.
    std::optional<glm::vec4> startColorB;
    // Multiplies the scene gravity (0, -9.81, 0).
    float gravityModifier = 0.0f;
    // Velocity kept per second (1: no drag).
    float drag = 0.0f;
    // Set: the system draws from a source of its own seeded with this, not from the scene's.
    // Looks added to a reproducible run (a hit's sparks, a bullet's trail) then leave every later
    // draw of the game as it was.
    std::optional<uint64_t> randomSeed;

    // --- emission ---
    float rateOverTime = 0.0f;  // particles per second while playing
    std::vector<ParticleBurst> bursts;

    // --- shape: a cone around `axis` (local); 0 is a straight jet, 180 every direction ---
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float coneAngle = 25.0f;   // degrees from the axis
    float shapeRadius = 0.0f;  // particles start within this radius of the origin

    // --- over life (age / lifetime from 0 to 1) ---
    glm::vec4 colorOverLifeStart{1.0f};
    glm::vec4 colorOverLifeEnd{1.0f, 1.0f, 1.0f, 0.0f};
    float sizeOverLifeStart = 1.0f;
    float sizeOverLifeEnd = 1.0f;

    // --- rendering ---
    std::shared_ptr<Texture> texture;  // null: a soft round dot
    bool additive = false;
    // A finished one-shot (not looping, every particle gone) destroys its object: for effects
    // spawned from templates at a hit or a pick-up.
    bool destroyWhenDone = false;

    // --- control ---
    void Play();
    // Stops emitting; the particles alive live out their lifetime (clear: remove them too).
    void Stop(bool clear = false);
    void Pause() { paused_ = true; }
    // Still inside its emission cycle (a looping system until stopped).
    bool IsEmitting() const { return emitting_; }
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);
    void Clear() { particles_.clear(); }
    bool IsPlaying() const { return playing_; }
    // Playing or still holding live particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return cycleTime_; }

    // Advances the simulation by `dt` seconds (Update calls this with the scene's frame time).
    void Simulate(float dt);

    // For the renderer: the world position, colour and size of particle `i` now.
    glm::vec3 WorldPosition(const Particle& p) const;
    glm::vec4 CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    // Adds a group with a sprite per live particle to what the renderer draws this frame.
    void AppendTo(ParticleList& list) const;

    static constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void EmitOne();
    Random& Draws();

    std::vector<Particle> particles_;
    std::optional<Random> ownRandom_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float cycleTime_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    size_t nextBurst_ = 0;
};

}  // namespace platform
