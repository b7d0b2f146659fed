// Key and controller button names as the game writes them ("c", "space", "left", "escape", "a").
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Lower-case, with common aliases folded ("Enter" -> "return", "Esc" -> "escape",
// "LeftArrow" -> "left", "Spacebar" -> "space", "MouseLeft" -> "mouse left", the left
// mouse button as the UI passes it on).
std::string normalizeKeyName(std::string_view name);

// True when a keyboard has a key of this (normalized) name, as SDL names keys.
bool isKnownKeyName(std::string_view normalized);

// Controller button names ("a", "b", "x", "y", "start", "back", "leftshoulder", "dpup"...,
// and the triggers as buttons, "lefttrigger" and "righttrigger"); "south", "east", "west",
// "north" mean a, b, x, y.
std::string normalizePadButtonName(std::string_view name);

// True for a (normalized) controller button SDL knows, the triggers included.
bool isKnownPadButtonName(std::string_view normalized);

// How a hint or the controls list shows a key: "[P]"-style capitals ("space" -> "Space",
// "escape" -> "Esc", "return" -> "Enter", "f12" -> "F12").
std::string keyDisplayName(std::string_view key);
// And a pad button: the pad's own labels ("a" -> "A", "rightshoulder" -> "RB",
// "lefttrigger" -> "LT", "dpup" -> "D-pad up").
std::string padDisplayName(std::string_view padButton);

}  // namespace platform
