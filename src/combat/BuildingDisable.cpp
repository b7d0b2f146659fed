// BuildingDisable: destroys its object 10 s after each activation.
#include "combat/BuildingDisable.h"

#include "platform/content/registry.h"
#include "platform/core/scene.h"

void BuildingDisable::onEnable() { scene().destroy(object(), kLifeSeconds); }

void BuildingDisable::registerType(platform::Registry& r) { r.add<BuildingDisable>("BuildingDisable"); }
