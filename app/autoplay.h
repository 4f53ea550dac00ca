#pragma once
// The command line's built-in players: --autoplay and --steer FILE.
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/route_planner.h"
#include "app/steer_script.h"
#include "app/track_reader.h"

namespace platform {
class Engine;
class Scene;
}  // namespace platform

namespace app {

// A tap of the script, as the report lists it.
struct TapRecord {
    double seconds = 0.0;
    std::string name;
    bool hit = false;  // an active control of that name was found and pressed
};

// When a line of the script fired: the seconds after the start and where the runner was.
struct FiredLine {
    int lineNumber = 0;
    double seconds = 0.0;
    float z = 0.0f;
};

// Plays the game scene through the real controls: presses the start control after the game
// scene's first frame (unless the script taps for itself), then drags towards the script's
// targets, or along the line the route planner chooses from what is seen ahead with --autoplay,
// and taps the controls the script names at their on-screen centre. With --autoplay it first
// taps the shop's upgrades the shop buyer picks, then presses start, and taps through the end
// screens: the next control once the win panel shows, and the wheel's claim a moment after the
// wheel appears.
// Does nothing when neither option is given.
class Autoplay {
  public:
    explicit Autoplay(const Options& options);

    // The game scene was (re)built: the script starts over and the finger starts lifted. Its
    // clock starts with the scene's first frame.
    void OnGameSceneStart(const platform::Scene& scene);
    // Runs before every frame of the loop.
    void BeforeFrame(platform::Engine& engine);

    const std::vector<TapRecord>& taps() const { return taps_; }
    const std::vector<FiredLine>& fired() const { return fired_; }

  private:
    static void PressStart(platform::Engine& engine);
    // --autoplay at the end screens: queues the next control's tap, then the wheel's claim.
    void TapThroughEndScreens(platform::Engine& engine, double since);
    // Presses the pointer on the control named `name`; false when no active one has that name.
    bool TapDown(platform::Engine& engine, const std::string& name);
    // Steers the player towards local x `target`: a finger held on the screen moves by as many
    // pixels as the swipe mode needs this frame (at most a fast drag's worth), and is lifted and
    // put down again near the middle before it would leave the screen.
    void Steer(platform::Engine& engine, float target);
    void LiftFinger(platform::Engine& engine);

    static constexpr float kMaxPixels = 60.0f;
    bool autoplay_ = false;
    bool scripted_ = false;
    std::vector<SteerLine> lines_;
    SteerScript script_;
    bool startPending_ = false;
    int sceneStartFrame_ = 0;  // the frame count when the game scene was built
    double startTime_ = -1.0;
    bool nextTapped_ = false;
    double wheelSeen_ = -1.0;  // seconds after the start when the claim control appeared
    bool claimTapped_ = false;
    // Seconds the wheel turns before autoplay claims it.
    static constexpr double kClaimDelay = 1.0;
    bool fingerDown_ = false;
    glm::vec2 fingerPosition_{0.0f};
    std::vector<std::string> pendingTaps_;
    std::optional<glm::vec2> tapRelease_;  // a tap's pointer to lift this frame
    std::vector<TapRecord> taps_;
    std::vector<FiredLine> fired_;
    // Most purchases in one visit to the shop: a tap that buys nothing must not stall the start.
    static constexpr int kMostPurchases = 40;
    bool shopping_ = false;
    int purchases_ = 0;
    TrackReader reader_;
    RoutePlanner planner_;
    std::optional<float> plannedTarget_;
    int plannedFrame_ = 0;
};

}  // namespace app
