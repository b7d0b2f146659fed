// CollisionDamage: ramming. When its object strikes a unit (a DamageManager on the struck
// collider's object or an ancestor) at a relative speed of at least MinSpeed, the unit takes
// Damage, plus DamagePerSpeed for every m/s above MinSpeed (0 by default: a flat hit). The
// killer is this object. Its own unit is never struck.
#pragma once

#include "platform/core/component.h"

namespace platform {
class Registry;
}

class CollisionDamage : public platform::Component {
public:
    float MinSpeed = 8.0f;        // m/s of relative speed at the contact; slower touches do nothing
    int Damage = 200;             // dealt at MinSpeed
    float DamagePerSpeed = 0.0f;  // more per m/s above MinSpeed, rounded to a whole hit point

    // What a strike at `speed` m/s deals; 0 below MinSpeed.
    int damageAt(float speed) const;

    void onCollisionEnter(const platform::Collision& c) override;

    static void registerType(platform::Registry& r);
};
