// Key names: one spelling per key so content, scripts and devices agree.
#include "platform/input/key_names.h"

#include <array>
#include <cctype>
#include <utility>

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

namespace platform {
namespace {

// Turns key and pad button names from content or devices into one spelling, checks them against
// SDL, and makes labels for the screen. The two normalize functions share lowerTrim, and their
// result is what the isKnown and display functions expect. Nothing here keeps state, so the only
// order that matters is normalize first, then check or show.
std::string lowerTrim(std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    while (!out.empty() && out.front() == ' ') out.erase(out.begin());
    return out;
}

}  // namespace

std::string normalizeKeyName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> aliases{{
        {"enter", "return"}, {"esc", "escape"}, {"spacebar", "space"}, {" ", "space"},
        {"leftarrow", "left"}, {"rightarrow", "right"}, {"uparrow", "up"}, {"downarrow", "down"},
        {"left arrow", "left"}, {"right arrow", "right"}, {"up arrow", "up"}, {"down arrow", "down"},
        {"lshift", "left shift"}, {"rshift", "right shift"},
        {"mouseleft", "mouse left"}, {"mouse1", "mouse left"},
        {"mouseright", "mouse right"},  // the right mouse button, held like a key
    }};
    // Tested before trimming, because lowerTrim would reduce a lone space to an empty string and
    // the space key would be lost.
    if (name == " ") return "space";
    std::string n = lowerTrim(name);
    // Aliases match the whole trimmed name: "Enter " becomes "enter", then "return". A name with
    // no alias comes back merely lower-cased and trimmed, so unknown names pass through for
    // isKnownKeyName to judge.
    for (const auto& [from, to] : aliases)
        if (n == from) return std::string(to);
    return n;
}

bool isKnownKeyName(std::string_view normalized) {
    // SDL's own table of key names; it needs no initialised video subsystem.
    return !normalized.empty() && SDL_GetKeyFromName(std::string(normalized).c_str()) != SDLK_UNKNOWN;
}

std::string normalizePadButtonName(std::string_view name) {
    std::string n = lowerTrim(name);
    if (n == "south") return "a";
    if (n == "east") return "b";
    if (n == "west") return "x";
    if (n == "north") return "y";
    return n;
}

bool isKnownPadButtonName(std::string_view normalized) {
    // SDL treats the triggers as axes, not buttons, so its button lookup would reject these two
    // names.
    if (normalized == "lefttrigger" || normalized == "righttrigger") return true;
    // The copy into a std::string supplies the terminating null that SDL needs and a string_view
    // does not promise.
    return !normalized.empty() && SDL_GameControllerGetButtonFromString(std::string(normalized).c_str()) != SDL_CONTROLLER_BUTTON_INVALID;
}

std::string keyDisplayName(std::string_view key) {
    if (key == "escape") return "Esc";
    if (key == "return") return "Enter";
    std::string k(key);
    if (k.empty()) return k;
    // Short names starting with f are taken as function keys, and single characters are raised
    // whole. "up" has two letters but no leading f, so it falls through and becomes "Up".
    if (k.size() <= 3 && (k[0] == 'f' || k.size() == 1)) {  // "j" -> "J", "f12" -> "F12"
        for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return k;
    }
    // Only the first letter is raised: "left shift" shows as "Left shift".
    k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    return k;
}

std::string padDisplayName(std::string_view padButton) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> labels{{
        {"a", "A"}, {"b", "B"}, {"x", "X"}, {"y", "Y"}, {"start", "Start"}, {"back", "Back"}, {"guide", "Guide"},
        {"leftshoulder", "LB"}, {"rightshoulder", "RB"}, {"lefttrigger", "LT"}, {"righttrigger", "RT"},
        {"leftstick", "L-stick"}, {"rightstick", "R-stick"}, {"dpup", "D-pad up"}, {"dpdown", "D-pad down"},
    }};
    for (const auto& [name, shown] : labels)
        if (padButton == name) return std::string(shown);
    if (padButton == "dpleft") return "D-pad left";
    if (padButton == "dpright") return "D-pad right";
    // A button without a label of its own is shown the way a key would be, with a capital first
    // letter.
    return keyDisplayName(padButton);
}

}  // namespace platform
