#include "app/autoplay.h"

#include <algorithm>

#include "app/shop_buyer.h"
#include "core/names.h"
#include "kit/player_movement_controller.h"
#include "level/level_editor.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "player/player_controller_sm.h"

namespace app {
namespace {

// The runner's z in the level's frame (its local z when there is no level parent).
float RunnerZ(platform::Scene& scene) {
    auto* player = Corvane::Tools::States::PlayerControllerSM::instance.get();
    if (!player) return 0.0f;
    const glm::vec3 p = player->transform().position();
    if (auto* editor = scene.FindObjectOfType<Corvane::Tools::LevelEditor::LevelEditor>(true))
        if (platform::Transform* parent = editor->levelParent.get())
            return parent->InverseTransformPoint(p).z;
    return p.z;
}

}  // namespace

Autoplay::Autoplay(const Options& options)
    : autoplay_(options.autoplay), scripted_(options.steerFile.has_value()), lines_(options.steer) {}

void Autoplay::OnGameSceneStart(const platform::Scene& scene) {
    startPending_ = autoplay_ || scripted_;
    sceneStartFrame_ = scene.time().frameCount;
    startTime_ = -1.0;
    nextTapped_ = false;
    wheelSeen_ = -1.0;
    claimTapped_ = false;
    plannedTarget_.reset();
    shopping_ = false;
    purchases_ = 0;
    reader_.Reset();
    fingerDown_ = false;
    fingerPosition_ = glm::vec2(0.0f);
    script_ = SteerScript(lines_);
    pendingTaps_.clear();
    tapRelease_.reset();
}

void Autoplay::BeforeFrame(platform::Engine& engine) {
    platform::Scene& scene = engine.scene();
    platform::Input& input = engine.input();
    // A tap pressed last frame is released now, where it was pressed.
    if (tapRelease_) {
        input.PointerButton(0, false, *tapRelease_);
        tapRelease_.reset();
        return;
    }
    // The script's clock starts with the game scene's first frame (the frame count carries over
    // from the boot scene and earlier levels); the start control is pressed then, unless the
    // script taps for itself.
    if (startPending_ && scene.time().frameCount > sceneStartFrame_) {
        startPending_ = false;
        // Autoplay shops before it starts; a script presses what it says.
        if (autoplay_ && !scripted_)
            shopping_ = true;
        else if (!script_.hasTaps())
            PressStart(engine);
        startTime_ = scene.time().time;
    }
    if (startTime_ < 0.0) return;
    const double since = scene.time().time - startTime_;
    if (shopping_) {
        const std::optional<std::string> upgrade =
            purchases_ < kMostPurchases ? ShopBuyer::NextPurchase(scene) : std::nullopt;
        if (upgrade) {
            ++purchases_;
            taps_.push_back({since, *upgrade, TapDown(engine, *upgrade)});
            return;
        }
        shopping_ = false;
        PressStart(engine);
        return;
    }
    if (scripted_) {
        const float z = RunnerZ(scene);
        for (const SteerLine* line : script_.Advance(since, z)) {
            fired_.push_back({line->lineNumber, since, z});
            if (line->tap) pendingTaps_.push_back(line->control);
        }
    }
    if (autoplay_ && !scripted_) TapThroughEndScreens(engine, since);
    if (!pendingTaps_.empty()) {
        // One tap a frame; the steering finger is lifted first so the two don't mix.
        if (fingerDown_) {
            LiftFinger(engine);
            return;
        }
        const std::string name = pendingTaps_.front();
        pendingTaps_.erase(pendingTaps_.begin());
        const bool hit = TapDown(engine, name);
        if (!hit) platform::Log::Warning("tap at {:.2f} s: no active control named \"{}\"", since, name);
        taps_.push_back({since, name, hit});
        return;
    }
    std::optional<float> target;
    if (scripted_)
        target = script_.target();
    else if (autoplay_) {
        // Looking ahead walks the scene's objects: a tenth of a second between looks is quicker
        // than a player's eye, and costs a tenth as much on a level of many objects.
        if (!plannedTarget_ || scene.time().frameCount - plannedFrame_ >= 6) {
            const TrackView view = reader_.Read(scene, RoutePlanner::kLookAhead, scene.time().time);
            plannedTarget_ = planner_.Target(view);
            plannedFrame_ = scene.time().frameCount;
        }
        target = plannedTarget_;
    }
    if (target) Steer(engine, *target);
}

void Autoplay::TapThroughEndScreens(platform::Engine& engine, double since) {
    namespace Controls = Corvane::Core::Controls;
    platform::Scene& scene = engine.scene();
    if (!nextTapped_ && scene.Find(Controls::NextButton)) {
        nextTapped_ = true;
        pendingTaps_.emplace_back(Controls::NextButton);
    }
    if (!claimTapped_ && scene.Find(Controls::ClaimButton)) {
        if (wheelSeen_ < 0.0) wheelSeen_ = since;
        if (since - wheelSeen_ >= kClaimDelay) {
            claimTapped_ = true;
            pendingTaps_.emplace_back(Controls::ClaimButton);
        }
    }
}

void Autoplay::PressStart(platform::Engine& engine) {
    platform::GameObject* play = engine.scene().Find(Corvane::Core::Controls::PlayButton);
    if (!play) return;
    if (auto* button = play->GetComponent<platform::Button>()) button->Press();
}

bool Autoplay::TapDown(platform::Engine& engine, const std::string& name) {
    for (auto* rect : engine.scene().FindObjectsOfType<platform::RectTransform>()) {
        if (rect->gameObject().name() != name) continue;
        const platform::UiRect r = rect->screenRect();
        const glm::vec2 centre = r.center();
        engine.input().PointerButton(0, true, centre);
        tapRelease_ = centre;
        return true;
    }
    return false;
}

void Autoplay::LiftFinger(platform::Engine& engine) {
    engine.input().PointerButton(0, false, fingerPosition_);
    fingerDown_ = false;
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
        LiftFinger(engine);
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
