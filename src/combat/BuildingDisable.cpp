// BuildingDisable: destroys its object 10 s after each activation.
#include "combat/BuildingDisable.h"

#include "combat/combat_trace.h"
#include "platform/content/registry.h"
#include "platform/core/scene.h"

void BuildingDisable::onEnable() { invoke("RemoveDebris", kLifeSeconds); }

void BuildingDisable::RemoveDebris() {
    if (object().destroyPending()) return;  // activated twice: the first removal won
    combat::traceCombat(scene().engine(), "debris_gone", [&](nlohmann::json& j) { j["debris"] = object().path(); });
    scene().destroy(object());
}

void BuildingDisable::registerType(platform::Registry& r) {
    r.add<BuildingDisable>("BuildingDisable").op("RemoveDebris", &BuildingDisable::RemoveDebris);
}
