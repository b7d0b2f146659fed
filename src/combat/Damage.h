// Damage: the ordinary projectile. It goes off on its first collision that counts, or by its
// self-timer: spawns its impact effect, explodes when explosive (else the struck unit takes a
// direct hit), leaves its trail behind and removes itself. Whatever it strikes, a "building"
// with BuildingDamage breaks.
#pragma once

#include "combat/DamageBase.h"

class Damage : public DamageVariant<DamageDefaults{20.0f, 1000.0f, true, 10.0f}> {
public:
    // Goes off now. Only the first call does anything: the projectile is gone after it.
    void Active();
    void ExplosionDamage();
    bool wentOff() const { return wentOff_; }

    void onFrame() override;
    void onCollisionEnter(const platform::Collision& collision) override;

    static void registerType(platform::Registry& r);

private:
    bool wentOff_ = false;
};
