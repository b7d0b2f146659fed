// DrillerDamage: every collision is a try at breaking a building.
#include "combat/DrillerDamage.h"

#include "combat/breakbuilding.h"
#include "platform/content/registry.h"
#include "platform/core/scene_object.h"

void DrillerDamage::onCollisionEnter(const platform::Collision& c) {
    if (c.otherObject) combat::breakBuilding(*c.otherObject);
}

void DrillerDamage::registerType(platform::Registry& r) { r.add<DrillerDamage>("DrillerDamage"); }
