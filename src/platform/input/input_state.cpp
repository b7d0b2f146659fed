// InputSystem's checkpoint: what is held, from which source (and which presses are carried
// over a scene load), the bindings and the hold on play, as JSON.
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/input/input_system.h"

namespace platform {

namespace {

using json = nlohmann::json;

// {"name": {"source": value}} for buttons (bool) or axes (float).
template <class Input>
json sourcesOf(const std::map<std::string, Input, std::less<>>& inputs) {
    // Starts as an object rather than null, so an empty map is written as {} and readSources
    // accepts it.
    json out = json::object();
    for (const auto& [name, input] : inputs) {
        json s = json::object();
        // JSON keys are text, so ids are written in decimal: sources 0 and 2, both held, become
        // {"0": true, "2": true}. readSources turns them back with stoi.
        for (const auto& [id, v] : input.sources()) s[std::to_string(id)] = v;
        out[name] = std::move(s);
    }
    return out;
}

// Value is named by the caller and picks the type test, bool for buttons and float for axes; Input
// follows from the map. A failure part way leaves out half filled, so it is given a scratch map,
// not the live one.
template <class Value, class Input>
bool readSources(const json& j, const char* key, std::map<std::string, Input, std::less<>>& out, std::string* error) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) {
        if (error) *error = std::string("input state: \"") + key + "\" must be an object";
        return false;
    }
    out.clear();
    for (auto in = it->begin(); in != it->end(); ++in) {
        if (!in->is_object()) {
            if (error) *error = std::string("input state: ") + key + " \"" + in.key() + "\" must be an object of source: value";
            return false;
        }
        std::map<int, Value> sources;
        for (auto s = in->begin(); s != in->end(); ++s) {
            int id = 0;
            try {
                std::size_t used = 0;
                // stoi throws on text that is no number or does not fit an int, but it stops
                // quietly at trailing text. For "3x" used is 1 and the size 2, so the throw below
                // sends it to the same error.
                id = std::stoi(s.key(), &used);
                if (used != s.key().size()) throw std::invalid_argument("id");
            } catch (...) {
                if (error) *error = std::string("input state: ") + key + " \"" + in.key() + "\": source \"" + s.key() + "\" is not a number";
                return false;
            }
            const bool ok = std::is_same_v<Value, bool> ? s->is_boolean() : s->is_number();
            // The number test comes first, since get<double> throws on a string.
            if (!ok || (!std::is_same_v<Value, bool> && !std::isfinite(s->get<double>()))) {
                if (error) *error = std::string("input state: ") + key + " \"" + in.key() + "\": bad value for source " + s.key();
                return false;
            }
            sources[id] = s->get<Value>();
        }
        // A name with no sources still gets an entry, so the set of known names survives the round
        // trip.
        out[in.key()].restore(std::move(sources));
    }
    return true;
}

// {"name": [source, ...]} for the buttons whose sources hold a press carried over a scene load.
json carriedOf(const std::map<std::string, VirtualButton, std::less<>>& inputs) {
    // Names with nothing carried are left out, and readCarried takes a missing name to mean just
    // that.
    json out = json::object();
    for (const auto& [name, input] : inputs)
        if (!input.carried().empty()) out[name] = input.carried();
    return out;
}

// Needs the map readSources has already filled: a carried press is valid only on a button that
// exists there and a source that is held in it.
bool readCarried(const json& carried, const char* key, std::map<std::string, VirtualButton, std::less<>>& inputs,
                 std::string* error) {
    auto it = carried.find(key);
    if (it == carried.end() || !it->is_object()) {
        if (error) *error = std::string("input state: \"carried\" needs \"") + key + "\": an object";
        return false;
    }
    for (auto in = it->begin(); in != it->end(); ++in) {
        auto button = inputs.find(in.key());
        if (button == inputs.end() || !in->is_array()) {
            if (error) *error = std::string("input state: carried ") + key + " \"" + in.key() + "\" is not a held input with a list of sources";
            return false;
        }
        std::set<int> ids;
        for (const json& id : *in) {
            // The integer test guards get<int>, and source() then refuses an id that is not held.
            // With only source 0 held, [0] passes and [0, 1] fails.
            if (!id.is_number_integer() || !button->second.source(id.get<int>())) {
                if (error) *error = std::string("input state: carried ") + key + " \"" + in.key() + "\" names a source that holds nothing";
                return false;
            }
            ids.insert(id.get<int>());
        }
        // restore sets the sources and the carried ids together, so the sources just read are
        // handed back in beside the new ids.
        button->second.restore(button->second.sources(), std::move(ids));
    }
    return true;
}

// Written as a list of pairs because one input may drive several buttons. An object would keep a
// single target per key, where this gives [["w", "A"], ["w", "B"]].
json mappingsOf(const std::multimap<std::string, std::string, std::less<>>& m) {
    json out = json::array();
    for (const auto& [from, to] : m) out.push_back({from, to});
    return out;
}

bool readBindings(const json& j, const char* key, std::multimap<std::string, std::string, std::less<>>& out, std::string* error) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) {
        if (error) *error = std::string("input state: \"") + key + "\" must be an array of [input, button]";
        return false;
    }
    out.clear();
    for (const json& pair : *it) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            if (error) *error = std::string("input state: \"") + key + "\" must be an array of [input, button]";
            return false;
        }
        // A multimap puts equal keys in the order they are added, so several buttons on one input
        // keep their saved order.
        out.emplace(pair[0].get<std::string>(), pair[1].get<std::string>());
    }
    return true;
}

// Leaves out alone on failure. The checks run from type to size to finite value because each later
// one relies on those before it.
bool readVec(const json& j, const char* key, glm::vec2& out, std::string* error) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !std::isfinite((*it)[0].get<double>()) || !std::isfinite((*it)[1].get<double>())) {
        if (error) *error = std::string("input state: \"") + key + "\" must be [x, y]";
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

}  // namespace

// Sets only the "input" entry and leaves the rest of state alone. Waiting events and this frame's
// pointers are not saved, and neither are the combined key and pad mappings, which restoreState
// builds again from the extra bindings and the actions. A field added here must be read there too.
void InputSystem::saveState(json& state) const {
    json taps = json::array();
    for (const std::string& t : tapsToRelease_) taps.push_back(t);
    state["input"] = {
        {"axes", sourcesOf(axes_)},         {"buttons", sourcesOf(buttons_)},    {"keys", sourcesOf(keys_)},
        {"pad", sourcesOf(pad_)},           {"key_bindings", mappingsOf(extraKeys_)}, {"pad_bindings", mappingsOf(extraPad_)},
        {"actions", controls_.bindings.toJson()}, {"mouse_look", controls_.mouseLook},
        {"mouse", {mouse_.x, mouse_.y}},    {"stick", {stick_.x, stick_.y}},     {"stick_queued", {stickQueued_.x, stickQueued_.y}},
        {"pads", padCount_},                {"taps", taps},                      {"dead_zone", deadZone},
        {"right_stick_queued", {rightStickQueued_.x, rightStickQueued_.y}},
        {"carried", {{"buttons", carriedOf(buttons_)}, {"keys", carriedOf(keys_)}, {"pad", carriedOf(pad_)}}},
        {"play_held", playHeld_},           {"drop_next_frame", dropNextFrame_},
        {"focused", focused_},
    };
}

bool InputSystem::restoreState(const json& state, std::string* error) {
    auto it = state.find("input");
    if (it == state.end() || !it->is_object()) {
        if (error) *error = "input state: missing";
        return false;
    }
    const json& j = *it;
    InputSystem::Restored r;
    // The chain stops at the first field that fails, so error describes that one.
    if (!readSources<float>(j, "axes", r.axes, error) || !readSources<bool>(j, "buttons", r.buttons, error) ||
        !readSources<bool>(j, "keys", r.keys, error) || !readSources<bool>(j, "pad", r.pad, error) ||
        !readBindings(j, "key_bindings", r.extraKeys, error) || !readBindings(j, "pad_bindings", r.extraPad, error) ||
        !readVec(j, "mouse", r.mouse, error) || !readVec(j, "stick", r.stick, error) || !readVec(j, "stick_queued", r.stickQueued, error) ||
        !readVec(j, "right_stick_queued", r.rightStickQueued, error))
        return false;
    // Read after the button, key and pad maps, since readCarried checks its ids against them.
    const auto carried = j.find("carried");
    if (carried == j.end() || !carried->is_object()) {
        if (error) *error = "input state: \"carried\" must be an object";
        return false;
    }
    if (!readCarried(*carried, "buttons", r.buttons, error) || !readCarried(*carried, "keys", r.keys, error) ||
        !readCarried(*carried, "pad", r.pad, error))
        return false;
    // These values, like "pads" and "dead_zone" below, are not copied into r. They are checked
    // here and read from the JSON again once everything has passed.
    const auto playHeld = j.find("play_held");
    const auto dropNext = j.find("drop_next_frame");
    if (playHeld == j.end() || !playHeld->is_boolean() || dropNext == j.end() || !dropNext->is_boolean()) {
        if (error) *error = "input state: \"play_held\" and \"drop_next_frame\" must be true or false";
        return false;
    }
    const auto pads = j.find("pads");
    const auto taps = j.find("taps");
    const auto dead = j.find("dead_zone");
    // The range is tested as long long, before narrowing to int. 4294967297 would typically become
    // 1 as an int and slip through, but here it is over 64 and is refused.
    if (pads == j.end() || !pads->is_number_integer() || pads->get<long long>() < 0 || pads->get<long long>() > 64 ||
        taps == j.end() || !taps->is_array() || dead == j.end() || !dead->is_number() || !std::isfinite(dead->get<double>())) {
        if (error) *error = "input state: \"pads\", \"taps\" or \"dead_zone\" is missing or wrong";
        return false;
    }
    // The actions as they were bound then, over this game's own table of them.
    r.bindings = controls_.bindings;
    // Only the presence of "actions" is checked here; its form is judged by fromJson below.
    const auto actions = j.find("actions");
    const auto look = j.find("mouse_look");
    if (actions == j.end() || look == j.end() || !look->is_boolean()) {
        if (error) *error = "input state: \"actions\" or \"mouse_look\" is missing or wrong";
        return false;
    }
    std::string why;
    // Works on the copy in r, so a failure half way does not disturb the bindings in use.
    if (!r.bindings.fromJson(*actions, &why)) {
        if (error) *error = "input state: " + why;
        return false;
    }
    r.mouseLook = look->get<bool>();
    // Older checkpoints have no focus: the window had it.
    if (const auto f = j.find("focused"); f != j.end()) {
        // The entry may be absent, but one that is present must still be a boolean. When absent,
        // r.focused keeps the value it was built with.
        if (!f->is_boolean()) {
            if (error) *error = "input state: \"focused\" must be true or false";
            return false;
        }
        r.focused = f->get<bool>();
    }
    // The check above proved only that "taps" is an array, so each element is tested here. Their
    // order is kept.
    for (const json& t : *taps) {
        if (!t.is_string()) {
            if (error) *error = "input state: \"taps\" must hold button names";
            return false;
        }
        r.taps.push_back(t.get<std::string>());
    }
    // All read: only now does the system change, so a bad state leaves it as it was.
    axes_ = std::move(r.axes);
    buttons_ = std::move(r.buttons);
    keys_ = std::move(r.keys);
    pad_ = std::move(r.pad);
    extraKeys_ = std::move(r.extraKeys);
    extraPad_ = std::move(r.extraPad);
    controls_.bindings = std::move(r.bindings);
    controls_.mouseLook = r.mouseLook;
    mouse_ = r.mouse;
    stick_ = r.stick;
    // The device side changes one axis of this pair at a time and queues both. With {0, 0.5}
    // restored, a move of x to 0.25 sends {0.25, 0.5}; without the restore it would send a stale
    // y. The right stick works the same way.
    stickQueued_ = r.stickQueued;
    rightStickQueued_ = r.rightStickQueued;
    playHeld_ = playHeld->get<bool>();
    dropNextFrame_ = dropNext->get<bool>();
    padCount_ = pads->get<int>();
    tapsToRelease_ = std::move(r.taps);
    deadZone = dead->get<float>();
    focused_ = r.focused;
    // Events still waiting came before the restore and would otherwise be applied on top of the
    // restored state at the next frame.
    queue_.clear();
    pointers_.clear();
    // The mappings follow the bindings; the buttons' sources are already as they were.
    keyToButton_ = extraKeys_;
    // The combined maps start from the extra bindings and the loop adds to them, so the
    // assignments must come first or they would wipe out the actions' entries.
    padToButton_ = extraPad_;
    for (const ActionBinding& a : controls_.bindings.actions()) {
        // An action with the keys "space" and "w" adds two entries that lead to the same name.
        // emplace on a multimap replaces nothing, so an extra binding on the same key stays in
        // force beside it.
        for (const std::string& k : a.keys) keyToButton_.emplace(k, a.name);
        // An empty pad means the action has no pad button; without the test it would be mapped
        // under an empty name.
        if (!a.pad.empty()) padToButton_.emplace(a.pad, a.name);
    }
    return true;
}

}  // namespace platform
