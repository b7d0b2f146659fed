// The analytics events: the guard around the log, and the gameplay event names (a prefix ending in
// "_M_", the mode number, "_L_", the level).
#pragma once

#include <string>
#include <string_view>

namespace progress {

// prefix + mode + "_L_" + level, numbers in plain decimal ("GP_Sucess_M_" 0 1 -> "GP_Sucess_M_0_L_1").
std::string gameplayEventName(std::string_view prefix, int mode, int level);

// The same with the mode of this play (the level selection's `modeNumTemp`).
std::string gameplayEventName(std::string_view prefix, int level);

// Hands the event `name` to the analytics log (skipped when the game runs without one).
void logEvent(std::string_view name);

// Hands that event for `level` to the analytics log (skipped when there is none).
void logGameplayEvent(std::string_view prefix, int level);

}  // namespace progress
