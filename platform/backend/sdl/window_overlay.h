#pragma once
// Something drawn over the window's frames that sees the window's events before the game does:
// the debug console (Dear ImGui, in backend/imgui). The program chooses it (app/backends.h); the
// windowed loop knows only this.
#include <memory>

union SDL_Event;

namespace platform {

class SdlWindow;

class WindowOverlay {
  public:
    virtual ~WindowOverlay() = default;

    // What an event is about; the loop, which reads SDL's events, says.
    enum class EventKind { Pointer, Keyboard, Other };
    // True when the overlay takes the event (a click on it, typing into it): the game does not get
    // it.
    virtual bool TakeEvent(const SDL_Event& event, EventKind kind) = 0;
    // Draws over the presented frame, before the swap.
    virtual void Draw() = 0;
};

// Makes an overlay on the window, whose GL context is current; null for none.
using WindowOverlayFactory = std::unique_ptr<WindowOverlay> (*)(SdlWindow& window);

}  // namespace platform
