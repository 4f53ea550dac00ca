/*
 * Turns one SDL event into calls on Input, which holds the state; nothing is remembered here
 * between events. Positions are first converted to pixels counted from the bottom-left, keys and
 * buttons to the engine's own numbering. The caller must pass a height and scale that fit the
 * window as it was when the event was made, or pointer positions land in the wrong place.
 */
#include "platform/backend/sdl/input.h"

#include <SDL2/SDL.h>

#include "platform/input/input.h"

namespace platform {
namespace {

// Several physical keys may share one KeyCode, and a key without a case becomes KeyCode::None.
KeyCode FromScancode(SDL_Scancode code) {
    // Physical keys, so WASD and the console key sit in the same place on every layout.
    switch (code) {
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_A:
            return KeyCode::A;
        case SDL_SCANCODE_D:
            return KeyCode::D;
        case SDL_SCANCODE_W:
            return KeyCode::W;
        case SDL_SCANCODE_S:
            return KeyCode::S;
        case SDL_SCANCODE_R:
            return KeyCode::R;
        case SDL_SCANCODE_P:
            return KeyCode::P;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
        // Input sees the two Enter keys as one, so letting go of either reports Return as up.
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
        // Android's back button arrives as this scancode and so acts as Escape.
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_GRAVE:
            return KeyCode::Backquote;
        // Just the left Shift and left Control are mapped; the right ones fall through to None.
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_F1:
            return KeyCode::F1;
        case SDL_SCANCODE_F2:
            return KeyCode::F2;
        case SDL_SCANCODE_F3:
            return KeyCode::F3;
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_1:
            return KeyCode::Alpha1;
        case SDL_SCANCODE_2:
            return KeyCode::Alpha2;
        case SDL_SCANCODE_3:
            return KeyCode::Alpha3;
        case SDL_SCANCODE_4:
            return KeyCode::Alpha4;
        case SDL_SCANCODE_5:
            return KeyCode::Alpha5;
        case SDL_SCANCODE_6:
            return KeyCode::Alpha6;
        case SDL_SCANCODE_7:
            return KeyCode::Alpha7;
        case SDL_SCANCODE_8:
            return KeyCode::Alpha8;
        case SDL_SCANCODE_9:
            return KeyCode::Alpha9;
        default:
            return KeyCode::None;
    }
}

// SDL numbers left, middle, right as 1, 2, 3, while Input gets left 0, right 1, middle 2. Extra
// buttons give -1, which the caller must not pass on.
int FromSdlButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

void TranslateSdlEvent(const SDL_Event& e, Input& input, int windowHeightPixels, float pixelScale) {
    const float h = static_cast<float>(windowHeightPixels);
    // With a height of 1920 pixels and a scale of 2, the point (100, 50) becomes (200, 1820).
    auto toPixels = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x) * pixelScale, h - static_cast<float>(y) * pixelScale);
    };
    // Fingers come as fractions of the window, so pixelScale plays no part: (0.25, 0.25) on 1080 x
    // 1920 pixels becomes (270, 1440).
    auto fingerToPixels = [&](float x, float y) {
        return glm::vec2(x * static_cast<float>(input.screenWidth()), (1.0f - y) * h);
    };

    switch (e.type) {
        case SDL_MOUSEMOTION:
            input.PointerMove(toPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = FromSdlButton(e.button.button);
            if (button >= 0)
                input.PointerButton(button, e.type == SDL_MOUSEBUTTONDOWN, toPixels(e.button.x, e.button.y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            float dx = static_cast<float>(e.wheel.x), dy = static_cast<float>(e.wheel.y);
            // SDL marks the values as reversed under natural scrolling; negating them gives the
            // same sign for both settings, so a flipped y of 1 is passed as -1.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
            input.Scroll({dx, dy});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is not filtered out: a held key reports down again with each repeat, and
            // unmapped keys are passed as None.
            input.Key(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const glm::vec2 p = fingerToPixels(e.tfinger.x, e.tfinger.y);
            // The id stays the same from a finger's down to its up, which lets Input tell several
            // fingers apart.
            const auto id = static_cast<int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                input.TouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                input.TouchMove(id, p);
            else
                input.TouchUp(id, p);
            break;
        }
        case SDL_WINDOWEVENT:
            // A new size is the loop's to measure (Engine::SetScreenSize): the event's numbers can be
            // SDL's guess rather than the drawable's.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A key or button released while another window has the focus may go unreported
                // here, so held input is not carried across the change.
                input.Reset();
            } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                // The pointer left the window; it keeps its last position.
            }
            break;
        default:
            break;
    }
}

}  // namespace platform
