// enemywatch1: the forms are read from the level controller when the enemy starts; every frame
// decides afresh between walking and shooting.
#include "level/enemywatch1.h"

#include "platform/content/registry.h"

void enemywatch1::registerType(platform::Registry& r) {
    r.add<enemywatch1>("enemywatch1").field("target", &enemywatch1::target).op("Weapon", &enemywatch1::Weapon);
}

namespace {
constexpr const char* kTag = "enemywatch1";
}

void enemywatch1::onStart() {
    target = enemytargeting::levelPlayers(object(), kTag);
    unit_.take(object(), kTag);
}

void enemywatch1::onFrame() { enemytargeting::watch(*this, unit_, target, enemytargeting::Aim::Full); }

void enemywatch1::Weapon() { enemytargeting::fire(object(), reportedNoWeapon_, kTag); }
