// The registry of every component type, engine and game, filled once at start.
#pragma once

namespace app {

// Registers every engine and game component type; safe to call more than once.
void registerAllTypes();

}  // namespace app
