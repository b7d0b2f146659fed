// WeaponScript: the spin in flight and the impact steps, repeated on every collision.
#include "combat/WeaponScript.h"

#include "combat/breakbuilding.h"
#include "combat/hit_rules.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

using namespace platform;

void WeaponScript::onStart() { rb = object().getComponent<Rigidbody>(); }

void WeaponScript::onFrame() {
    if (!activated) return;
    // Adding to the local z Euler angle is a turn about the object's own forward axis.
    const float degrees = rotationSpeed * static_cast<float>(engine().time().deltaTime());
    transform().setLocalRotation(transform().localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

void WeaponScript::onCollisionEnter(const Collision& collision) {
    if (Rigidbody* body = rb.get()) {
        body->sleep();
        body->setCollisionDetection(CollisionDetection::ContinuousSpeculative);
    }
    activated = false;
    if (SceneObject* e = explosion.get()) e->setActive(true);
    if (collision.other) combat::breakBuilding(combat::struckObject(*collision.other));
}

void WeaponScript::registerType(Registry& r) {
    r.add<WeaponScript>("WeaponScript")
        .field("activated", &WeaponScript::activated)
        .field("rotationSpeed", &WeaponScript::rotationSpeed)
        .field("explosion", &WeaponScript::explosion);
}
