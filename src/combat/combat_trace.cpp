// The "combat" trace lines.
#include "combat/combat_trace.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace combat {

// Stamps each combat line with its event name, then lets the caller add fields; these come second,
// so they can overwrite the name.
void traceCombat(const platform::Engine& engine, std::string_view event, const std::function<void(nlohmann::json&)>& fill) {
    engine.trace("combat", [&](nlohmann::json& line) {
        line["event"] = event;
        if (fill) fill(line);
    });
}

nlohmann::json tracePath(const platform::SceneObject* object) { return object ? nlohmann::json(object->path()) : nlohmann::json(); }

}  // namespace combat
