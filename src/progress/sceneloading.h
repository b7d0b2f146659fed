// The held-activation scene load shared by the menus and play: begin an
// asynchronous load, forbid activation, then allow it on the first frame the
// new scene is ready (progress 0.9). Waits are single frames, so it completes
// on a frozen game. The routine ends with its owner's scene.
#pragma once

#include <string>

#include "platform/core/routine.h"

namespace progress {

// waitOneFrameFirst: the main menu's variant waits a frame before the load begins.
platform::Routine heldActivationLoad(std::string scene, bool waitOneFrameFirst = false);

}  // namespace progress
