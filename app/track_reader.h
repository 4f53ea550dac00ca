#pragma once
// What the autoplay player sees ahead on the track, read from the scene the way a person reads
// the screen: where each thing stands, the number it shows (a gate's value, a block's or an
// enemy's health, a lane's capacity and fill) and what kind of thing it is. How much of the track
// a level object takes comes from its template's record, found on the scene's level editor. Moving
// things are watched between two looks, so their sideways speed is what was seen, not what drives
// them.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "player/player_controller_sm.h"

namespace platform {
class Scene;
}

namespace app {

enum class SeenKind { Gate, StairGate, Lane, Obstacle, Block, WeaponBlock, DroppedGun, Enemy, Coin, Capsule };

struct SeenThing {
    SeenKind kind = SeenKind::Coin;
    float x = 0.0f;   // world x across the track, now
    float z = 0.0f;   // world z along the run
    float vx = 0.0f;  // sideways speed seen since the last look
    // Its room on the track, from its template's record: what hurts or stops the runner covers the
    // rows its room reaches along the run; a gate, a lane or a pick-up counts in the row it is in.
    float halfWidth = 0.5f;
    float halfDepth = 0.5f;
    // Where a sliding thing turns (world x); equal to x for one that stays put.
    float minX = 0.0f, maxX = 0.0f;
    // Gate: the value shown; Block, WeaponBlock, Enemy, Capsule: the health shown; Lane: its capacity.
    float value = 0.0f;
    Corvane::PowerType stat = Corvane::PowerType::FIRERATE;  // a gate's statistic
    int hitsToOpen = 0;                                      // a caged gate: hits its cage still needs
    bool full = false;                                       // a lane: climbable now
    bool nearestMachine = false;                             // a lane of the first machine ahead
    float before = 0.0f;  // a capsule: the health of those standing in front of it in its file
};

// What the runner's own guns do, as a player sees them fire.
struct Firepower {
    std::vector<float> gunOffsets;  // across the track from the runner, one per gun
    float shotsPerSecond = 0.0f;    // per gun
    float damage = 0.0f;            // per bullet, bonus damage included
    float gateStep = 1.0f;          // what a bullet adds to a gate's value (at least 1)
    float bonusDamage = 0.0f;       // what a bullet adds to a damage gate's value
    float reach = 0.0f;             // how far ahead the bullets fly, in metres
    float speed = 8.0f;             // the runner's speed along the track
};

struct TrackView {
    float runnerX = 0.0f;             // the runner's local x
    float runnerZ = 0.0f;             // world z
    float minX = -2.8f, maxX = 2.8f;  // how far the runner may steer now
    Firepower fire;
    std::vector<SeenThing> things;  // everything within the look ahead, in no order
};

class TrackReader {
  public:
    // Looks `lookAhead` metres ahead of the runner (and a little behind, for what it is still
    // passing). `seconds` is the scene's clock, for the speeds of moving things.
    TrackView Read(platform::Scene& scene, float lookAhead, double seconds);
    // Forgets what moved: a new level starts.
    void Reset() { lastSeen_.clear(); }

  private:
    struct Sighting {
        float x;
        double seconds;
    };
    // The sideways speed of the object `id` now at `x`, from where it was last seen.
    float Watch(uint64_t id, float x, double seconds);
    std::unordered_map<uint64_t, Sighting> lastSeen_;
    std::unordered_map<uint64_t, float> speeds_;
};

}  // namespace app
