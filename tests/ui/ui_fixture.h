#pragma once
// A headless scene with an Input and one canvas, for the UI and gesture tests.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_system.h"

namespace ui_test {

using namespace platform;

inline Services WithInput(Input& input) {
    Services s;
    s.input = &input;
    return s;
}

class UiScene {
  public:
    explicit UiScene(int width = 1080, int height = 1920) {
        input.SetScreenSize(width, height);
        canvas = &scene.CreateGameObject("Canvas").AddComponent<Canvas>();
    }

    // One frame with what was injected since the last one.
    void Frame() {
        input.BeginFrame();
        scene.Frame(1.0f / 60.0f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Resize(int width, int height) { input.SetScreenSize(width, height); }

    // A UI element under `parent` (the canvas when null) with a rectangle.
    RectTransform& Element(const std::string& name, glm::vec2 anchoredPosition, glm::vec2 size,
                           Transform* parent = nullptr) {
        GameObject& go = scene.CreateGameObject(name, parent ? parent : &canvas->transform());
        RectTransform& rt = go.AddComponent<RectTransform>();
        rt.anchoredPosition = anchoredPosition;
        rt.sizeDelta = size;
        return rt;
    }
    // An element with a solid image (a panel, a button face).
    Image& Panel(const std::string& name, glm::vec2 anchoredPosition, glm::vec2 size,
                 Transform* parent = nullptr) {
        return Element(name, anchoredPosition, size, parent).gameObject().AddComponent<Image>();
    }

    void Tap(glm::vec2 at) {
        input.PointerButton(0, true, at);
        Frame();
        input.PointerButton(0, false, at);
        Frame();
    }

    UiSystem& ui() { return UiSystem::Of(scene); }

    Input input;
    Scene scene{WithInput(input)};
    Canvas* canvas = nullptr;
};

// Screen centre of a 1080×1920 screen, where a centred element at the reference size sits.
inline constexpr glm::vec2 kCenter{540.0f, 960.0f};

}  // namespace ui_test
