// The break-building procedure: one place for every collider that can bring a building down.
#include "combat/breakbuilding.h"

#include "combat/BuildingDamage.h"
#include "combat/combat_trace.h"
#include "platform/content/content_library.h"
#include "platform/core/scene.h"

namespace combat {

bool breakBuilding(platform::SceneObject& struck) {
    if (!struck.compareTag("building")) return false;
    BuildingDamage* breakable = struck.getComponent<BuildingDamage>();
    if (!breakable) return false;
    // Two strikes delivered in one physics step: the second finds it already down.
    if (!struck.activeInHierarchy()) return false;

    struck.setActive(false);
    // Placed by the building (its pose and scale relative to it), then let go to the root
    // so it stays where it fell while the building itself comes and goes.
    platform::SceneObject* debris = platform::instantiate(breakable->BuildingParts, &struck);
    if (debris) debris->detach();
    traceCombat(struck.scene().engine(), "building_broken", [&](nlohmann::json& j) {
        j["building"] = struck.path();
        j["debris"] = tracePath(debris);
    });
    return true;
}

}  // namespace combat
