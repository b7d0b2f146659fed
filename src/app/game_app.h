// GameApp: builds the services, the engine and its systems from the options,
// and runs the frame loop (headless or in a window) until quit.
#pragma once

#include "app/command_line.h"

namespace app {

// Runs the game; returns the process exit code.
int runGame(const Options& options);

}  // namespace app
