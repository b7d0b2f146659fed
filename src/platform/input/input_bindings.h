// InputBindings: the player's actions, each on its keys and one pad button. An action also
// names the moments of play it is live in (a bit per form, say), so one key may mean one
// thing on foot and another at the wheel; two actions that share a moment may not share a
// key or a pad button.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

struct ActionBinding {
    std::string name;               // "Jump": also the virtual button its keys and pad button feed
    std::string label;              // "Jump", as the controls list shows it
    unsigned contexts = ~0u;        // where it is live; actions sharing a bit conflict on a shared input
    std::vector<std::string> keys;  // normalized key names, the first one shown in hints
    std::string pad;                // normalized pad button name; empty: none
};

// What an attempt to bind an input did.
struct BindOutcome {
    enum class Result {
        Bound,      // the action now has it
        Unchanged,  // it already had exactly that
        Conflict,   // another action live at the same moment has it: refused
        Reserved,   // the window keeps it (fullscreen, the developer overlay): refused
        Unknown,    // no such action, or no such key or pad button: refused
    };
    Result result = Result::Unknown;
    std::string holder;  // Conflict: the action that has it
};

class InputBindings {
public:
    InputBindings() = default;
    // The table as it starts, and what "reset to defaults" goes back to.
    explicit InputBindings(std::vector<ActionBinding> defaults);

    const std::vector<ActionBinding>& actions() const { return actions_; }
    const std::vector<ActionBinding>& defaults() const { return defaults_; }
    const ActionBinding* find(std::string_view action) const;
    bool isDefault() const;

    // Puts the action on this key alone (its other keys go) or this pad button; refused on a
    // conflict, with the table unchanged.
    BindOutcome bindKey(std::string_view action, std::string_view key);
    BindOutcome bindPad(std::string_view action, std::string_view padButton);
    void resetToDefaults() { actions_ = defaults_; }

    // The action, other than `except`, live at any of `contexts` that has this key / pad button.
    const ActionBinding* keyHolder(std::string_view key, unsigned contexts, std::string_view except) const;
    const ActionBinding* padHolder(std::string_view padButton, unsigned contexts, std::string_view except) const;
    // Keys the window takes for itself before the game sees them.
    static bool isReservedKey(std::string_view key);

    // {"keys": {"Jump": ["space"], ...}, "pad": {"Jump": "a", ...}} for every action.
    nlohmann::json toJson() const;
    // Reads that back over the defaults: an action left out keeps its default, one this game
    // no longer has is skipped. Strict about everything else (names, shapes, conflicts):
    // false with *error saying what is wrong, and the table unchanged.
    bool fromJson(const nlohmann::json& j, std::string* error);

private:
    std::vector<ActionBinding> defaults_;
    std::vector<ActionBinding> actions_;
    ActionBinding* findMutable(std::string_view action);
};

}  // namespace platform
