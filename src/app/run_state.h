// The state a recording starts from: everything that outlives a scene. The engine's part (the
// clock, the random numbers, each system's own), every key of the saved store, the game's
// statics (progress/statics.h) and whether the debug log is still on. Taken at the run's start
// or between two scenes, it is all a replay needs besides the input that follows.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
class KeyValueStore;
}  // namespace platform

namespace app {

// False (with the reason) when this moment cannot be started from.
bool captureRunState(const platform::Engine& engine, const platform::KeyValueStore& store, nlohmann::json& out, std::string* why);

// Puts a captured state back; the store is written key by key (give it an empty one). False
// with a one-line message when the state is not one.
bool restoreRunState(const nlohmann::json& state, platform::Engine& engine, platform::KeyValueStore& store, std::string* error);

}  // namespace app
