// The input system's SDL side (engine-internal): the window hands each SDL event it polls to
// feed(), which turns it into the input system's queue calls and opens or closes controllers.
#pragma once

#include <SDL2/SDL.h>

namespace platform {

class InputSystem;

struct SdlInput {
    static void feed(InputSystem& input, const SDL_Event& event);
};

}  // namespace platform
