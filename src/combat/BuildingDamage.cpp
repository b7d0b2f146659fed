// BuildingDamage: a broken building comes back, once nothing with hit points stands where it
// would stand.
#include "combat/BuildingDamage.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "combat/DamageManager.h"
#include "combat/hit_rules.h"
#include "platform/content/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace {

constexpr float kClearance = 1.0f;  // metres round the building's box that must be clear too

// A form or a unit (anything with hit points) inside the building's box: standing it again
// would shut it in and push it through the ground.
bool occupied(const platform::SceneObject& building) {
    platform::PhysicsSystem* physics = platform::PhysicsSystem::current();
    if (!physics) return false;
    const platform::Transform& t = building.transform();
    const glm::vec3 half = t.lossyScale() * 0.5f + glm::vec3(kClearance);
    const glm::quat toLocal = glm::inverse(t.rotation());
    for (platform::Collider* c : physics->overlapSphere(t.position(), glm::length(half))) {
        platform::SceneObject& o = combat::struckObject(*c);
        if (&o == &building || !o.getComponent<DamageManager>()) continue;
        const glm::vec3 local = toLocal * (o.transform().position() - t.position());
        if (glm::all(glm::lessThanEqual(glm::abs(local), half))) return true;
    }
    return false;
}

}  // namespace

void BuildingDamage::onDisable() { invoke("setActiveBuilding", kRebuildDelay); }

void BuildingDamage::setActiveBuilding() {
    if (occupied(object())) {
        invoke("setActiveBuilding", kRetryDelay);
        return;
    }
    object().setActive(true);
}

void BuildingDamage::registerType(platform::Registry& r) {
    r.add<BuildingDamage>("BuildingDamage")
        .field("BuildingParts", &BuildingDamage::BuildingParts)
        .op("setActiveBuilding", &BuildingDamage::setActiveBuilding);
}
