#include "app/autoplay.h"

#include <algorithm>

#include "kit/player_movement_controller.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "player/player_controller_sm.h"

namespace app {

std::optional<float> SteerTarget(const std::vector<SteerPoint>& points, double seconds) {
    std::optional<float> x;
    for (const SteerPoint& p : points)
        if (p.seconds <= seconds) x = p.x;
    return x;
}

Autoplay::Autoplay(const Options& options)
    : autoplay_(options.autoplay), scripted_(options.steerFile.has_value()), script_(options.steer) {}

void Autoplay::OnGameSceneStart() {
    startPending_ = autoplay_ || scripted_;
    startTime_ = -1.0;
    fingerDown_ = false;
    fingerPosition_ = glm::vec2(0.0f);
}

void Autoplay::BeforeFrame(platform::Engine& engine) {
    // The start control is pressed at 0 s, once the scene has started.
    if (startPending_ && engine.scene().time().frameCount > 0) {
        startPending_ = false;
        PressStart(engine);
        startTime_ = engine.scene().time().time;
    }
    if (startTime_ < 0.0) return;
    const double since = engine.scene().time().time - startTime_;
    std::optional<float> target;
    if (scripted_)
        target = SteerTarget(script_, since);
    else if (autoplay_)
        target = 0.0f;  // the middle of the track, until there are gates and lanes to choose
    if (target) Steer(engine, *target);
}

void Autoplay::PressStart(platform::Engine& engine) {
    platform::GameObject* play = engine.scene().Find("PlayButton");
    if (!play) return;
    if (auto* button = play->GetComponent<platform::Button>()) button->Press();
}

void Autoplay::Steer(platform::Engine& engine, float target) {
    auto* player = Corvane::Tools::States::PlayerControllerSM::instance.get();
    auto* mover = player ? player->playerMoveController.get() : nullptr;
    platform::Input& input = engine.input();
    const float dt = engine.scene().time().deltaTime;
    if (!mover || dt <= 0.0f || mover->sensitivity <= 0.0f) return;
    const float width = static_cast<float>(input.screenWidth());
    if (fingerDown_ && (fingerPosition_.x < width * 0.1f || fingerPosition_.x > width * 0.9f)) {
        // Lift the finger for a frame: a release and a press in one frame would read as a jump.
        input.PointerButton(0, false, fingerPosition_);
        fingerDown_ = false;
        return;
    }
    if (!fingerDown_) {
        fingerPosition_ = {width * 0.5f, static_cast<float>(input.screenHeight()) * 0.3f};
        input.PointerButton(0, true, fingerPosition_);
        fingerDown_ = true;
        return;  // the first frame of a finger carries no movement
    }
    const float x = mover->transform().localPosition().x;
    const float pixels = std::clamp((target - x) / (dt * mover->sensitivity), -kMaxPixels, kMaxPixels);
    fingerPosition_.x += pixels;
    input.PointerMove(fingerPosition_);
}

}  // namespace app
