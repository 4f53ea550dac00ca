#pragma once
// The clock of a scene, advanced by its frame loop.

namespace platform {

struct Time {
    // Seconds of game time of the current frame (time-scaled); during fixed steps, the fixed step.
    float deltaTime = 0.0f;
    // Seconds of real time of the current frame.
    float unscaledDeltaTime = 0.0f;
    // Game time runs at this rate relative to real time (0 pauses it).
    float timeScale = 1.0f;
    // Game seconds per fixed physics step.
    float fixedDeltaTime = 0.02f;
    // A frame never advances game time by more than this (keeps a hitch from piling up fixed steps).
    float maximumDeltaTime = 1.0f / 3.0f;
    // Frames per second the windowed loop aims for; -1 leaves it to the display.
    int targetFrameRate = -1;

    // Game seconds since the scene's clock started (time-scaled).
    double time = 0.0;
    // Real seconds since the clock started.
    double unscaledTime = 0.0;
    // Game time at the latest fixed step.
    double fixedTime = 0.0;
    // Frames begun since the clock started; the first frame is 1.
    int frameCount = 0;
    // True while fixed steps run.
    bool inFixedStep = false;
};

}  // namespace platform
