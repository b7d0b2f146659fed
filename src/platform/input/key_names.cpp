// Key names: one spelling per key so content, scripts and devices agree.
#include "platform/input/key_names.h"

#include <array>
#include <cctype>
#include <utility>

#include <SDL_keyboard.h>

namespace platform {
namespace {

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
    if (name == " ") return "space";
    std::string n = lowerTrim(name);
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

}  // namespace platform
