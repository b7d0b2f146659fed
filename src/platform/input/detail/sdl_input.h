// The input system's SDL side (engine-internal): the window hands each SDL event it polls to
// feed(), which turns it into the input system's queue calls and opens or closes controllers.
#pragma once

#include <SDL2/SDL.h>

namespace platform {

class InputSystem;

struct SdlInput {
    static void feed(InputSystem& input, const SDL_Event& event);
    // After a frame: holds the pointer (SDL's relative mouse mode) while the input system asks
    // for it, gives it back when not.
    static void syncPointerCapture(InputSystem& input);
    // The mouse's events from now on as held (its moves summed from the motion SDL reports,
    // from where the pointer was) or free. syncPointerCapture calls it once SDL has agreed.
    static void setPointerHeld(InputSystem& input, bool held);
};

}  // namespace platform
