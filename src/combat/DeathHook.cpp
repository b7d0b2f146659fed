// DeathHook: traces who killed whom.
#include "combat/DeathHook.h"

#include "combat/combat_trace.h"
#include "platform/content/registry.h"
#include "platform/core/scene.h"

// Turns a death into one trace record, with the path of this object as the victim; an empty killer
// reaches tracePath as null.
void DeathHook::OnDead(platform::ObjectRef killer) {
    combat::traceCombat(scene().engine(), "killed", [&](nlohmann::json& j) {
        j["victim"] = object().path();
        j["killer"] = combat::tracePath(killer.get());
    });
}

void DeathHook::registerType(platform::Registry& r) { r.add<DeathHook>("DeathHook"); }
