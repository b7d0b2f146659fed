// The gameplay analytics event names: a prefix ending in "_M_", the mode number, "_L_", the level.
#pragma once

#include <string>
#include <string_view>

namespace playcontrol {

// prefix + mode + "_L_" + level, numbers in plain decimal ("GP_Sucess_M_" 0 1 -> "GP_Sucess_M_0_L_1").
std::string gameplayEventName(std::string_view prefix, int mode, int level);

// The name for this play: mode from the level selection, level from the live level controller
// (the saved "selectedlevel" when there is none).
std::string gameplayEventName(std::string_view prefix);

// Hands the event of this play with that prefix to the analytics log (skipped when there is none).
void logGameplayEvent(std::string_view prefix);

}  // namespace playcontrol
