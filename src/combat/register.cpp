// The combat layer's list of behaviours; each one's content table opens its own .cpp.
#include "combat/register.h"

#include "combat/BuildingDamage.h"
#include "combat/BuildingDisable.h"
#include "combat/CollisionDamage.h"
#include "combat/Damage.h"
#include "combat/Damage1.h"
#include "combat/DamageManager.h"
#include "combat/DeadTime.h"
#include "combat/DeathHook.h"
#include "combat/DrillerDamage.h"
#include "combat/FanRotate.h"
#include "combat/Homing.h"
#include "combat/RampEffectsManager.h"
#include "combat/WeaponController.h"
#include "combat/WeaponLauncher.h"
#include "combat/WeaponScript.h"
#include "combat/aircontrol.h"
#include "combat/playhorn.h"
#include "combat/weapons.h"
#include "platform/content/registry.h"

// Adds each combat behaviour's content table to the registry it is given, one registerType call
// per class.
void registerCombatTypes(platform::Registry& r) {
    // One name stands for the whole list. aircontrol is the first type added below, so finding it
    // means an earlier call has already run. If that registration were dropped or renamed, this
    // test would miss a repeat call and the types would be added a second time.
    if (r.find("aircontrol")) return;  // the app and tests may both ask
    aircontrol::registerType(r);
    weapons::registerType(r);
    DamageManager::registerType(r);
    DeadTime::registerType(r);
    BuildingDamage::registerType(r);
    BuildingDisable::registerType(r);
    DrillerDamage::registerType(r);
    CollisionDamage::registerType(r);
    DeathHook::registerType(r);
    FanRotate::registerType(r);
    playhorn::registerType(r);
    RampEffectsManager::registerType(r);
    WeaponLauncher::registerType(r);
    Homing::registerType(r);
    WeaponController::registerType(r);
    WeaponScript::registerType(r);
    Damage::registerType(r);
    Damage1::registerType(r);
}
