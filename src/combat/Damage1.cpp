// Damage1: explosions that spare the player, repeated on every enabling and every hit.
#include "combat/Damage1.h"

#include "combat/hit_rules.h"
#include "platform/physics/collider.h"

using namespace platform;

void Damage1::onEnable() {
    if (Explosive) ExplosionDamage();
}

void Damage1::Active() {
    if (Explosive) ExplosionDamage();
}

// The `true` makes explode leave "Player" objects out of both the damage and the push.
void Damage1::ExplosionDamage() { explode(ExplosionRadius, ExplosionForce, true); }

void Damage1::onCollisionEnter(const Collision& collision) {
    // HitedActive is false by default in this variant, so collisions do nothing until the authored
    // data turns it on.
    if (!collision.other || !counts(combat::struckObject(*collision.other), HitedActive)) return;
    // Either the direct hit or the explosion, never both, so one collision does not charge the
    // struck unit twice.
    if (!Explosive)
        NormalDamage(collision);
    else
        ExplosionDamage();
}

void Damage1::registerType(Registry& r) {
    TypeBuilder<Damage1> b = r.add<Damage1>("Damage1");
    variantFields(b).op("Active", &Damage1::Active).op("ExplosionDamage", &Damage1::ExplosionDamage);
}
