// InputBindings: binding an action to a key or pad button, conflicts, and the table as JSON.
#include "platform/input/input_bindings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/input/key_names.h"

namespace platform {

using json = nlohmann::json;

// Holds two parallel tables, the defaults and the player's current bindings, and keeps the current
// one free of clashes as it is edited. Names are normalized on the way in, so the rest of the code
// can compare plain strings. bindKey and bindPad check first and write last, asking keyHolder or
// padHolder whether another action live at the same moment has the input. fromJson builds a whole
// new table from the defaults and installs it only after its own check of every pair.
InputBindings::InputBindings(std::vector<ActionBinding> defaults) : defaults_(std::move(defaults)) {
    for (ActionBinding& a : defaults_) {
        for (std::string& k : a.keys) k = normalizeKeyName(k);
        a.pad = normalizePadButtonName(a.pad);
    }
    actions_ = defaults_;
}

const ActionBinding* InputBindings::find(std::string_view action) const {
    for (const ActionBinding& a : actions_)
        if (a.name == action) return &a;
    return nullptr;
}

ActionBinding* InputBindings::findMutable(std::string_view action) {
    // The cast is sound because this method is non-const, so the entry found belongs to a
    // modifiable actions_.
    return const_cast<ActionBinding*>(std::as_const(*this).find(action));
}

bool InputBindings::isDefault() const {
    // Pairing by index works because actions_ starts as a copy of defaults_ and is only edited in
    // place or replaced by an edited copy, so size and order match.
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].keys != defaults_[i].keys || actions_[i].pad != defaults_[i].pad) return false;
    return true;
}

bool InputBindings::isReservedKey(std::string_view key) {
    // F11 fullscreen and F3 the developer overlay are the window's; Esc always pauses and
    // goes back; the left mouse button always fires (and presses on-screen buttons).
    return key == "f11" || key == "f3" || key == "escape" || key == "mouse left";
}

const ActionBinding* InputBindings::keyHolder(std::string_view key, unsigned contexts, std::string_view except) const {
    // Contexts are bit masks: 1 and 2 share no bit and may use the same key, while 3 overlaps
    // both.
    for (const ActionBinding& a : actions_)
        if (a.name != except && (a.contexts & contexts) && std::find(a.keys.begin(), a.keys.end(), key) != a.keys.end()) return &a;
    return nullptr;
}

const ActionBinding* InputBindings::padHolder(std::string_view padButton, unsigned contexts, std::string_view except) const {
    for (const ActionBinding& a : actions_)
        if (a.name != except && (a.contexts & contexts) && !a.pad.empty() && a.pad == padButton) return &a;
    return nullptr;
}

BindOutcome InputBindings::bindKey(std::string_view action, std::string_view key) {
    ActionBinding* a = findMutable(action);
    const std::string k = normalizeKeyName(key);
    if (!a) return {BindOutcome::Result::Unknown, {}};
    // Tested before the known-name check, so a key the window keeps is reported as Reserved
    // whether or not it is a known name.
    if (isReservedKey(k)) return {BindOutcome::Result::Reserved, {}};
    if (!isKnownKeyName(k)) return {BindOutcome::Result::Unknown, {}};
    // Only a list of exactly this one key counts as unchanged. An action on this key and a second
    // one goes on, and loses the second.
    if (a->keys == std::vector<std::string>{k}) return {BindOutcome::Result::Unchanged, {}};
    if (const ActionBinding* other = keyHolder(k, a->contexts, a->name)) return {BindOutcome::Result::Conflict, other->name};
    a->keys = {k};
    return {BindOutcome::Result::Bound, {}};
}

BindOutcome InputBindings::bindPad(std::string_view action, std::string_view padButton) {
    ActionBinding* a = findMutable(action);
    const std::string p = normalizePadButtonName(padButton);
    if (!a || !isKnownPadButtonName(p)) return {BindOutcome::Result::Unknown, {}};
    if (a->pad == p) return {BindOutcome::Result::Unchanged, {}};
    if (const ActionBinding* other = padHolder(p, a->contexts, a->name)) return {BindOutcome::Result::Conflict, other->name};
    a->pad = p;
    return {BindOutcome::Result::Bound, {}};
}

// Labels and contexts aren't written; on reading they come from the defaults.
json InputBindings::toJson() const {
    json keys = json::object(), pad = json::object();
    for (const ActionBinding& a : actions_) {
        keys[a.name] = a.keys;
        pad[a.name] = a.pad;
    }
    return {{"keys", std::move(keys)}, {"pad", std::move(pad)}};
}

bool InputBindings::fromJson(const json& j, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (!j.is_object()) return fail("the bindings are not an object");
    // Edits go to this copy, so any early return leaves actions_ untouched.
    std::vector<ActionBinding> read = defaults_;
    auto slot = [&read](const std::string& name) -> ActionBinding* {
        for (ActionBinding& a : read)
            if (a.name == name) return &a;
        return nullptr;  // an action this game no longer has
    };
    // Both sections are optional and other members are ignored, which lets ControlsFile pass its
    // whole document, version and flags included.
    if (auto it = j.find("keys"); it != j.end()) {
        if (!it->is_object()) return fail("\"keys\" must be an object of action: [key, ...]");
        for (auto e = it->begin(); e != it->end(); ++e) {
            if (!e->is_array()) return fail("\"keys\" of \"" + e.key() + "\" must be a list of key names");
            std::vector<std::string> keys;
            for (const json& k : *e) {
                if (!k.is_string()) return fail("\"keys\" of \"" + e.key() + "\" must be a list of key names");
                const std::string n = normalizeKeyName(k.get<std::string>());
                if (!isKnownKeyName(n) || isReservedKey(n)) return fail("\"" + e.key() + "\" is bound to \"" + k.get<std::string>() + "\", which is no key to bind");
                // A key listed twice, perhaps in two spellings that normalize alike, is kept once,
                // in its first position.
                if (std::find(keys.begin(), keys.end(), n) == keys.end()) keys.push_back(n);
            }
            // The names were checked before this lookup, so a bad key fails the file even under an
            // action that would be skipped. An empty list is accepted and leaves the action
            // without keys.
            if (ActionBinding* a = slot(e.key())) a->keys = std::move(keys);
        }
    }
    if (auto it = j.find("pad"); it != j.end()) {
        if (!it->is_object()) return fail("\"pad\" must be an object of action: button");
        for (auto e = it->begin(); e != it->end(); ++e) {
            if (!e->is_string()) return fail("\"pad\" of \"" + e.key() + "\" must be a pad button name");
            const std::string p = normalizePadButtonName(e->get<std::string>());
            // An empty name is valid and means no pad button.
            if (!p.empty() && !isKnownPadButtonName(p)) return fail("\"" + e.key() + "\" is bound to \"" + e->get<std::string>() + "\", which is no pad button");
            if (ActionBinding* a = slot(e.key())) a->pad = p;
        }
    }
    // Two actions of one moment on one input would both fire: the table is not usable.
    for (std::size_t i = 0; i < read.size(); ++i)
        for (std::size_t k = i + 1; k < read.size(); ++k) {
            // Defaults take part too: a file that mentions a single action can fail because its
            // key is another action's default. Starting k at i + 1 visits each pair once.
            if (!(read[i].contexts & read[k].contexts)) continue;
            for (const std::string& key : read[i].keys)
                if (std::find(read[k].keys.begin(), read[k].keys.end(), key) != read[k].keys.end())
                    return fail("\"" + read[i].name + "\" and \"" + read[k].name + "\" are both on the key \"" + key + "\"");
            if (!read[i].pad.empty() && read[i].pad == read[k].pad)
                return fail("\"" + read[i].name + "\" and \"" + read[k].name + "\" are both on the pad button \"" + read[i].pad + "\"");
        }
    actions_ = std::move(read);
    return true;
}

}  // namespace platform
