// Key and controller button names as the game writes them ("c", "space", "left", "escape", "a").
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Lower-case, with common aliases folded ("Enter" -> "return", "Esc" -> "escape",
// "LeftArrow" -> "left", "Spacebar" -> "space", "MouseLeft" -> "mouse left", the left
// mouse button as the UI passes it on).
std::string normalizeKeyName(std::string_view name);

// Controller button names ("a", "b", "x", "y", "start", "back", "leftshoulder", "dpup"...,
// and the triggers as buttons, "lefttrigger" and "righttrigger"); "south", "east", "west",
// "north" mean a, b, x, y.
std::string normalizePadButtonName(std::string_view name);

}  // namespace platform
