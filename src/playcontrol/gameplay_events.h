// The gameplay analytics events of this play: the level is the live level controller's.
#pragma once

#include <string>
#include <string_view>

namespace playcontrol {

// The event name for this play: mode from the level selection, level from the live level
// controller (the saved "selectedlevel" when there is none).
std::string gameplayEventName(std::string_view prefix);

// Hands the event of this play with that prefix to the analytics log (skipped when there is none).
void logGameplayEvent(std::string_view prefix);

}  // namespace playcontrol
