#pragma once
// Something drawn over the window's frames that sees the window's events before the game does:
// the debug console (Dear ImGui, in backend/imgui). The program chooses it (app/backends.h); the
// windowed loop knows only this.
#include <functional>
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

// What an overlay may read of an event without SDL's headers. The pointer's place, in window
// points, of a motion or button event: false for other events.
bool PointerPlace(const SDL_Event& event, float& x, float& y);
// The letter ('a' … 'z') of a key pressed with Ctrl held; 0 for any other event. Read from the
// event itself, so that a shortcut pressed and released within one frame still counts.
char CtrlLetter(const SDL_Event& event);

// Makes an overlay on the window, whose GL context is current; null for none.
// A function object, so that a tool window can hand the overlay what it draws.
using WindowOverlayFactory = std::function<std::unique_ptr<WindowOverlay>(SdlWindow& window)>;

}  // namespace platform
