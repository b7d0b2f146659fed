// The run's checkpoint: engine, saved store, statics, debug log.
#include "app/run_state.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "platform/store/store.h"
#include "progress/statics.h"

namespace app {

using json = nlohmann::json;

// Turns the state that outlives a scene into one JSON object and puts it back. Capturing asks the
// engine first, since it can refuse, and fills out only at the end, so a refusal leaves out as it
// was. Restoring checks the store entries and statics before it changes anything, then sets the
// engine, the store, the statics and the debug log in that order. Both directions go through
// statics::visitAll(), which keeps the names and types of the statics the same on each side.
bool captureRunState(const platform::Engine& engine, const platform::KeyValueStore& store, json& out, std::string* why) {
    json engineState;
    if (!engine.saveState(engineState, why)) return false;
    json entries = json::array();
    for (const platform::StoreWrite& e : store.entries()) {
        if (e.kind == platform::StoreValueKind::Int) entries.push_back({{"key", e.key}, {"int", e.intValue}});
        // A NaN float is kept as such: JSON has no NaN, so it is written as text.
        else if (std::isnan(e.floatValue)) entries.push_back({{"key", e.key}, {"float", "nan"}});
        else entries.push_back({{"key", e.key}, {"float", e.floatValue}});
    }
    json statics = json::object();
    statics::visitAll([&](const char* name, auto& value) { statics[name] = value; });
    out = {{"engine", std::move(engineState)}, {"store", std::move(entries)}, {"statics", std::move(statics)},
           {"debug_log", platform::DebugLog::enabled()}};
    return true;
}

// The first pass over the store and statics only checks, and the second converts without range
// tests of its own. A new kind of value therefore needs a check in the first pass as well.
bool restoreRunState(const json& state, platform::Engine& engine, platform::KeyValueStore& store, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (!state.is_object() || !state.contains("store") || !state["store"].is_array() || !state.contains("statics") ||
        !state["statics"].is_object() || !state.contains("debug_log") || !state["debug_log"].is_boolean() || !state.contains("engine"))
        return fail("the recorded state lacks \"engine\", \"store\", \"statics\" or \"debug_log\"");
    // Everything is read and checked before anything changes.
    for (const json& e : state["store"]) {
        const bool isInt = e.is_object() && e.contains("int") && e["int"].is_number_integer();
        const bool isFloat = e.is_object() && e.contains("float") && (e["float"].is_number() || e["float"] == "nan");
        // Equal flags mean that neither value is usable or that both are, and either way the entry
        // is refused: {"key": "a", "int": 3, "float": 1.5} fails, while {"key": "a", "int": 3}
        // passes.
        if (!e.is_object() || !e.contains("key") || !e["key"].is_string() || isInt == isFloat)
            return fail("a saved-store entry is not {\"key\", \"int\"} or {\"key\", \"float\"}");
        // Compared as long long, because reading a number such as 3000000000 straight into an int
        // would silently change it.
        if (isInt && (e["int"].get<long long>() < INT32_MIN || e["int"].get<long long>() > INT32_MAX))
            return fail("the saved-store entry \"" + e["key"].get<std::string>() + "\" is beyond an int");
    }
    std::string bad;
    statics::visitAll([&](const char* name, auto& value) {
        using T = std::remove_reference_t<decltype(value)>;
        const json& s = state["statics"];
        // contains() has to come first: state is const, and looking up a missing key in a const
        // JSON object is undefined. A bool static takes only true or false, the others a whole
        // number that fits an int.
        const bool ok = s.contains(name) && (std::is_same_v<T, bool> ? s[name].is_boolean()
                                                                    : s[name].is_number_integer() && s[name].get<long long>() >= INT32_MIN &&
                                                                          s[name].get<long long>() <= INT32_MAX);
        // Visiting goes on after a failure, so only the first bad name is kept for the message.
        if (!ok && bad.empty()) bad = name;
    });
    if (!bad.empty()) return fail("the recorded state has no usable static " + bad);
    // Done before the store and statics are written, so that if the engine refuses its part those
    // two are still unchanged.
    if (!engine.restoreState(state["engine"], error)) return false;
    for (const json& e : state["store"]) {
        const std::string key = e["key"].get<std::string>();
        if (e.contains("int")) store.setInt(key, e["int"].get<int>());
        else store.setFloat(key, e["float"].is_number() ? e["float"].get<float>() : std::nanf(""));
    }
    statics::visitAll([&](const char* name, auto& value) { value = state["statics"][name].get<std::remove_reference_t<decltype(value)>>(); });
    // Off is for good: a replay of a run that had switched it off switches it off too.
    if (!state["debug_log"].get<bool>()) platform::DebugLog::disableForGood();
    return true;
}

}  // namespace app
