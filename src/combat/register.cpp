// The combat layer's list of behaviours; each one's content table opens its own .cpp.
#include "combat/register.h"

#include "combat/aircontrol.h"
#include "combat/weapons.h"
#include "platform/content/registry.h"

void registerCombatTypes(platform::Registry& r) {
    if (r.find("aircontrol")) return;  // the app and tests may both ask
    aircontrol::registerType(r);
    weapons::registerType(r);
}
