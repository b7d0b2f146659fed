// Homing: each physics step the velocity turns toward the target's aim point by at most
// turnRate * step, keeping its speed; the projectile faces where it flies.
#include "combat/Homing.h"

#include <algorithm>
#include <cmath>

#include "combat/WeaponLauncher.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

using namespace platform;

void Homing::onPhysics() {
    SceneObject* t = target.get();
    Rigidbody* rb = object().getComponent<Rigidbody>();
    if (!t || !t->activeInHierarchy() || !rb || turnRate <= 0.0f) return;
    const glm::vec3 v = rb->velocity();
    const float speed = glm::length(v);
    const glm::vec3 to = WeaponLauncher::aimPointOf(*t) - transform().position();
    if (speed < 1e-3f || glm::dot(to, to) < 1e-6f) return;
    const glm::vec3 heading = v / speed, wanted = glm::normalize(to);
    const float angle = std::acos(std::clamp(glm::dot(heading, wanted), -1.0f, 1.0f));
    const float step = glm::radians(turnRate) * static_cast<float>(engine().time().fixedDeltaTime());
    glm::vec3 next = wanted;
    if (angle > step) {
        glm::vec3 axis = glm::cross(heading, wanted);
        // Straight away from the target: any side will do.
        if (glm::dot(axis, axis) < 1e-10f) axis = std::fabs(heading.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        next = glm::angleAxis(step, glm::normalize(axis)) * heading;
    }
    rb->setVelocity(next * speed);
    transform().setRotation(lookRotation(next, transform().up()));
}

void Homing::registerType(Registry& r) {
    r.add<Homing>("Homing").field("target", &Homing::target).field("turnRate", &Homing::turnRate);
}
