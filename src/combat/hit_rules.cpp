// Hit rules: struck objects and a unit's immunity to its own projectiles.
#include "combat/hit_rules.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

using namespace platform;

namespace combat {

// Resolves a collider to the object a hit counts against, and switches off contacts between a
// projectile and a given unit.
SceneObject& struckObject(Collider& c) {
    if (Rigidbody* rb = c.attachedRigidbody()) return rb->object();
    return c.object();
}

void ignoreUnitColliders(SceneObject& projectile, SceneObject& unit) {
    PhysicsSystem* physics = PhysicsSystem::current();
    // A projectile that is its own unit is skipped, since its colliders would be paired with
    // themselves.
    if (!physics || &projectile == &unit) return;
    const std::vector<Collider*> own = projectile.getComponentsInChildren<Collider>(true);
    if (own.empty()) return;
    // Pairs already ignored are passed over, so repeating the call changes nothing.
    for (Collider* theirs : unit.getComponentsInChildren<Collider>(true))
        for (Collider* mine : own)
            if (!physics->isCollisionIgnored(*mine, *theirs)) physics->ignoreCollision(*mine, *theirs);
}

}  // namespace combat
