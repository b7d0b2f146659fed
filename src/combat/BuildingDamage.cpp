// BuildingDamage: a broken building comes back.
#include "combat/BuildingDamage.h"

#include "platform/content/registry.h"
#include "platform/core/scene_object.h"

void BuildingDamage::onDisable() { invoke("setActiveBuilding", kRebuildDelay); }

void BuildingDamage::setActiveBuilding() { object().setActive(true); }

void BuildingDamage::registerType(platform::Registry& r) {
    r.add<BuildingDamage>("BuildingDamage")
        .field("BuildingParts", &BuildingDamage::BuildingParts)
        .op("setActiveBuilding", &BuildingDamage::setActiveBuilding);
}
