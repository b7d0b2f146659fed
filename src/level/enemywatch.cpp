// enemywatch: the forms are read from the level controller when the enemy starts; every frame
// decides afresh between walking and shooting.
#include "level/enemywatch.h"

#include "platform/content/registry.h"

void enemywatch::registerType(platform::Registry& r) {
    r.add<enemywatch>("enemywatch").field("target", &enemywatch::target).op("Weapon", &enemywatch::Weapon);
}

namespace {
constexpr const char* kTag = "enemywatch";
}

void enemywatch::onStart() {
    target = enemytargeting::levelPlayers(object(), kTag);
    unit_.take(object(), kTag);
}

void enemywatch::onFrame() { enemytargeting::watch(*this, unit_, target, enemytargeting::Aim::Level); }

void enemywatch::Weapon() { enemytargeting::fire(object(), reportedNoWeapon_, kTag); }
