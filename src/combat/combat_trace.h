// The "combat" lines of the --trace file: hits and their hit points, deaths, rewards, pop-ups,
// removals, respawns and broken buildings, one line each with an "event" field.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace combat {

// Writes {"kind": "combat", "event": event, ...} with the fields `fill` adds (nothing without a trace).
void traceCombat(const platform::Engine& engine, std::string_view event,
                 const std::function<void(nlohmann::json&)>& fill = {});

// An object's path for a trace line; null for no object.
nlohmann::json tracePath(const platform::SceneObject* object);

}  // namespace combat
