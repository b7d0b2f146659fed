// CollisionDamage: hurts what it rams fast enough.
#include "combat/CollisionDamage.h"

#include <cmath>

#include "combat/DamageManager.h"
#include "platform/content/registry.h"
#include "platform/core/scene_object.h"

int CollisionDamage::damageAt(float speed) const {
    // The negated test also turns a NaN speed into 0. With MinSpeed 8, Damage 200 and
    // DamagePerSpeed 10, a strike at 10.26 m/s deals 200 + round(22.6) = 223.
    if (!(speed >= MinSpeed)) return 0;
    return Damage + static_cast<int>(std::lround(DamagePerSpeed * (speed - MinSpeed)));
}

void CollisionDamage::onCollisionEnter(const platform::Collision& c) {
    if (!c.otherObject) return;
    DamageManager* victim = c.otherObject->getComponentInParent<DamageManager>();
    if (!victim) return;
    platform::SceneObject& unit = victim->object();
    // Covers the rammer being the unit itself, a part of it, or the object that carries it.
    if (&unit == &object() || object().isDescendantOf(&unit) || unit.isDescendantOf(&object())) return;
    const int damage = damageAt(glm::length(c.relativeVelocity));
    // A result of 0 must not reach ApplyDamage, which would still play a hit sound.
    if (damage > 0) victim->ApplyDamage(damage, platform::ObjectRef(&object()));
}

void CollisionDamage::registerType(platform::Registry& r) {
    r.add<CollisionDamage>("CollisionDamage")
        .field("MinSpeed", &CollisionDamage::MinSpeed)
        .field("Damage", &CollisionDamage::Damage)
        .field("DamagePerSpeed", &CollisionDamage::DamagePerSpeed);
}
