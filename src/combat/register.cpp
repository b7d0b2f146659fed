// The combat layer's one list of registrations.
#include "combat/register.h"

#include "combat/BuildingDamage.h"
#include "combat/BuildingDisable.h"
#include "combat/CollisionDamage.h"
#include "combat/DamageManager.h"
#include "combat/DeadTime.h"
#include "combat/DeathHook.h"
#include "combat/DrillerDamage.h"

void registerCombatTypes(platform::Registry& r) {
    DamageManager::registerType(r);
    DeadTime::registerType(r);
    BuildingDamage::registerType(r);
    BuildingDisable::registerType(r);
    DrillerDamage::registerType(r);
    CollisionDamage::registerType(r);
    DeathHook::registerType(r);
}
