// Engine checkpoints: the clock, the random numbers and the systems' own state as JSON.
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace platform {

// Turns the engine's running state into one JSON object and sets it back from such an object.
// Saving first refuses if anything is in flight, then writes the clock, the generator's text and
// one shared object that the systems fill in turn. Restoring checks the shape of all three parts,
// hands the systems theirs, and sets the generator and the clock last.
bool Engine::saveState(nlohmann::json& out, std::string* why) const {
    if (scheduler_.pending() > 0 || routines_.running() > 0) {
        if (why) *why = std::to_string(scheduler_.pending()) + " scheduled call(s) and " + std::to_string(routines_.running()) +
                        " routine(s) outlive the scene";
        return false;
    }
    // All the systems are asked before `out` is touched, so a refused save leaves the caller's
    // JSON as it was.
    for (const auto& s : systems_)
        if (!s->canSaveState(why)) return false;
    const GameTime::Snapshot t = time_.snapshot();
    out = nlohmann::json::object();
    out["time"] = {{"time_scale", t.timeScale},  {"delta", t.delta},           {"unscaled_delta", t.unscaledDelta},
                   {"game_time", t.gameTime},    {"fixed_time", t.fixedTime},  {"real_time", t.realTime},
                   {"accumulator", t.accumulator}, {"frame", t.frameCount}};
    out["random"] = Random::state();
    nlohmann::json systems = nlohmann::json::object();
    for (const auto& s : systems_) s->saveState(systems);
    out["systems"] = std::move(systems);
    return true;
}

bool Engine::restoreState(const nlohmann::json& in, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (!in.is_object() || !in.contains("time") || !in["time"].is_object()) return fail("engine state: no \"time\"");
    const nlohmann::json& t = in["time"];
    GameTime::Snapshot snap;
    // Writes `out` only when the key holds a finite number; a missing key, a string or a null
    // fails the whole clock.
    auto number = [&](const char* key, double& out) {
        auto it = t.find(key);
        if (it == t.end() || !it->is_number() || !std::isfinite(it->get<double>())) return false;
        out = it->get<double>();
        return true;
    };
    if (!number("time_scale", snap.timeScale) || !number("delta", snap.delta) || !number("unscaled_delta", snap.unscaledDelta) ||
        !number("game_time", snap.gameTime) || !number("fixed_time", snap.fixedTime) || !number("real_time", snap.realTime) ||
        !number("accumulator", snap.accumulator) || !t.contains("frame") || !t["frame"].is_number_unsigned())
        return fail("engine state: the clock is incomplete or not numbers");
    // The check above wants an unsigned integer, so a parsed -1 or 12.0 has already been turned
    // away.
    snap.frameCount = t["frame"].get<std::uint64_t>();
    if (!in.contains("random") || !in["random"].is_string()) return fail("engine state: no \"random\"");
    if (!in.contains("systems") || !in["systems"].is_object()) return fail("engine state: no \"systems\"");
    // Systems first: the clock and the generator change only once everything else was read.
    for (auto& s : systems_)
        if (!s->restoreState(in["systems"], error)) return false;
    if (!Random::restore(in["random"].get<std::string>())) return fail("engine state: \"random\" is not a generator state");
    // This also ends any physics step, so deltaTime() gives the saved frame delta and not the
    // fixed 0.02.
    time_.restore(snap);
    return true;
}

}  // namespace platform
