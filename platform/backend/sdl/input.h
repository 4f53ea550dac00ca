#pragma once
// Feeds SDL's events into the engine's Input (which knows nothing of SDL).
#include <SDL2/SDL_events.h>

namespace platform {

class Input;

// Translates one polled event. Window coordinates (points, y down) become pixels with the origin at
// the bottom-left: pixel = point × pixelScale, y flipped against windowHeightPixels. Finger events
// come normalised to the window and are scaled by the screen size Input holds (the loop keeps it
// current on a resize). Mouse events SDL makes from touches are kept (the pointer follows the first finger,
// as on phones); touch events it makes from the mouse are dropped, the gesture layer already
// counts the mouse as a finger.
void TranslateSdlEvent(const SDL_Event& e, Input& input, int windowHeightPixels, float pixelScale);

}  // namespace platform
