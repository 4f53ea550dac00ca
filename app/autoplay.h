#pragma once
// The command line's built-in players: --autoplay and --steer FILE.
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "app/options.h"

namespace platform {
class Engine;
}

namespace app {

// The steering file's target at `seconds` after the start: the last line whose time has come.
std::optional<float> SteerTarget(const std::vector<SteerPoint>& points, double seconds);

// Plays the game scene through the real controls: presses the start control once the scene has
// started, then drags towards the steering file's targets, or towards the middle of the track with
// --autoplay. Does nothing when neither option is given.
class Autoplay {
  public:
    explicit Autoplay(const Options& options);

    // The game scene was (re)built: the start is pressed again and the finger starts lifted.
    void OnGameSceneStart();
    // Runs before every frame of the loop.
    void BeforeFrame(platform::Engine& engine);

  private:
    static void PressStart(platform::Engine& engine);
    // Steers the player towards local x `target`: a finger held on the screen moves by as many
    // pixels as the swipe mode needs this frame (at most a fast drag's worth), and is lifted and
    // put down again near the middle before it would leave the screen.
    void Steer(platform::Engine& engine, float target);

    static constexpr float kMaxPixels = 60.0f;
    bool autoplay_ = false;
    bool scripted_ = false;
    std::vector<SteerPoint> script_;
    bool startPending_ = false;
    double startTime_ = -1.0;
    bool fingerDown_ = false;
    glm::vec2 fingerPosition_{0.0f};
};

}  // namespace app
