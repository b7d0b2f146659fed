// Damage1: the projectile variant for enemy use. Its explosion spares "Player" objects; it
// stays in the scene after a hit (every further hit that counts strikes again), explodes again
// each time it is enabled when explosive, and never breaks buildings or removes itself.
#pragma once

#include "combat/DamageBase.h"

class Damage1 : public DamageVariant<DamageDefaults{0.0f, 0.0f, false, 0.0f}> {
public:
    // Explodes when explosive; nothing else.
    void Active();
    void ExplosionDamage();

    void onEnable() override;
    void onCollisionEnter(const platform::Collision& collision) override;

    static void registerType(platform::Registry& r);
};
