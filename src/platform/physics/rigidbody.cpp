// Rigidbody: settings, velocities and forces on the Bullet body behind it.
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/detail/body_settings.h"
#include "platform/physics/detail/bullet_world.h"
#include "platform/physics/physics_system.h"

namespace platform {

using detail::toBt;
using detail::toGlm;

namespace {
// Folds "no record" and "record without a body" into one null, so callers need a single test.
btRigidBody* bodyOf(const detail::BodyRecord* r) { return r ? r->body.get() : nullptr; }

// World inertia tensor times a vector (angular acceleration -> torque).
btVector3 inertiaTimes(const btRigidBody& b, const btVector3& v) {
    const btMatrix3x3& R = b.getWorldTransform().getBasis();
    // The transpose of a rotation is its inverse, so this brings v into the body's own axes, where
    // the inertia is just three numbers. With no rotation, inertia (1, 2, 3) and v (0, 2, 0) give
    // (0, 4, 0).
    const btVector3 local = R.transpose() * v;
    const btVector3 I = b.getLocalInertia();
    return R * btVector3(local.x() * I.x(), local.y() * I.y(), local.z() * I.z());
}
}  // namespace

void Rigidbody::onEnable() {
    // The authored int is brought into 0..2 before the cast, so -1 becomes 0 and 7 becomes 2. This
    // overwrites detection_ on each enable.
    detection_ = static_cast<CollisionDetection>(detectionMode_ < 0 ? 0 : detectionMode_ > 2 ? 2 : detectionMode_);
    system_ = scene().engine().system<PhysicsSystem>();
    if (system_) system_->addRigidbody(*this);
}

void Rigidbody::onDisable() {
    if (system_) {
        // Read before removeRigidbody(), while the record is still at hand, so the motion survives
        // in the pending fields until a body is built again.
        if (btRigidBody* b = bodyOf(record_)) {
            pendingVelocity_ = toGlm(b->getLinearVelocity());
            pendingAngular_ = toGlm(b->getAngularVelocity());
        }
        system_->removeRigidbody(*this);
    }
    system_ = nullptr;
}

void Rigidbody::rebuild() {
    // Does nothing while disabled; the fields hold the new values until then.
    if (system_) system_->rigidbodyChanged(*this);
}

void Rigidbody::refresh() {
    // Updates the existing body in place, which is enough for settings that don't alter mass or
    // shape.
    if (record_) detail::applyBodySettings(*record_, *this);
}

void Rigidbody::setMass(float m) {
    // Bullet treats a mass of zero as a static body, so the mass is kept above it. A NaN fails the
    // comparison and also ends up as 1e-6.
    mass_ = m > 1e-6f ? m : 1e-6f;
    rebuild();
}
void Rigidbody::setDrag(float d) {
    drag_ = d < 0 ? 0 : d;
    refresh();
}
void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = d < 0 ? 0 : d;
    refresh();
}
void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    refresh();
}
void Rigidbody::setKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    rebuild();
}
void Rigidbody::setCollisionDetection(CollisionDetection mode) {
    detection_ = mode;
    // Both forms must change together: onEnable() derives detection_ from this int and would
    // otherwise bring the old mode back.
    detectionMode_ = static_cast<int>(mode);
    refresh();
}
void Rigidbody::setCanSleep(bool on) {
    canSleep_ = on;
    refresh();
}
void Rigidbody::setFreezeRotation(bool x, bool y, bool z) {
    freezeX_ = x;
    freezeY_ = y;
    freezeZ_ = z;
    refresh();
}

glm::vec3 Rigidbody::centerOfMass() const {
    // The automatic centre is known only once there is a record; before that the stored com_ is
    // returned.
    if (autoCom_ && record_) return record_->com;
    return com_;
}
void Rigidbody::setCenterOfMass(glm::vec3 local) {
    // Cleared first, since centerOfMass() prefers the record's value while this flag is set.
    autoCom_ = false;
    com_ = local;
    rebuild();
}
void Rigidbody::resetCenterOfMass() {
    autoCom_ = true;
    rebuild();
}
glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = bodyOf(record_)) return toGlm(b->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * centerOfMass();
}

glm::vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = bodyOf(record_)) return toGlm(b->getLinearVelocity());
    return pendingVelocity_;
}
void Rigidbody::setVelocity(glm::vec3 v) {
    pendingVelocity_ = v;
    if (btRigidBody* b = bodyOf(record_)) {
        b->setLinearVelocity(toBt(v));
        // Bullet doesn't move a sleeping body, so a real velocity must wake it. Setting zero
        // leaves a sleeper asleep.
        if (glm::dot(v, v) > 0) b->activate(true);
    }
}
glm::vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = bodyOf(record_)) return toGlm(b->getAngularVelocity());
    return pendingAngular_;
}
void Rigidbody::setAngularVelocity(glm::vec3 w) {
    pendingAngular_ = w;
    if (btRigidBody* b = bodyOf(record_)) {
        // The factor scales each world axis, so locked axes get no spin: (2, 3, 4) with factor (1,
        // 0, 1) becomes (2, 0, 4).
        b->setAngularVelocity(toBt(w) * b->getAngularFactor());
        if (glm::dot(w, w) > 0) b->activate(true);
    }
}
glm::vec3 Rigidbody::pointVelocity(glm::vec3 p) const {
    // Bullet's "local point" is an offset from the centre of mass in world axes. Spin (0, 2, 0) at
    // offset (0, 0, 1) adds (2, 0, 0) to the linear velocity.
    if (btRigidBody* b = bodyOf(record_)) return toGlm(b->getVelocityInLocalPoint(toBt(p) - b->getCenterOfMassPosition()));
    return pendingVelocity_;
}

namespace {
// The body to push, built now if this is the first touch since it was enabled.
btRigidBody* pushable(Rigidbody& rb, PhysicsSystem* system) {
    if (!rb.record() && system) system->sync();
    btRigidBody* b = bodyOf(rb.record());
    // Callers drop the push on null, so forces on a kinematic body have no effect.
    if (!b || rb.isKinematic()) return nullptr;
    b->activate(true);
    return b;
}
}  // namespace

void Rigidbody::addForce(glm::vec3 f, ForceMode mode) {
    btRigidBody* b = pushable(*this, system_);
    if (!b) return;
    const btVector3 v = toBt(f);
    // Forces build up until the step integrates them; impulses change the velocity at once. The
    // mass-free modes multiply by mass_ to cancel Bullet's division: acceleration 3 on mass 2 is
    // applied as 6 N.
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(v); break;
        case ForceMode::Acceleration: b->applyCentralForce(v * mass_); break;
        case ForceMode::Impulse: b->applyCentralImpulse(v); break;
        case ForceMode::VelocityChange: b->applyCentralImpulse(v * mass_); break;
    }
}

void Rigidbody::addRelativeForce(glm::vec3 f, ForceMode mode) { addForce(transform().rotation() * f, mode); }

void Rigidbody::addTorque(glm::vec3 t, ForceMode mode) {
    btRigidBody* b = pushable(*this, system_);
    if (!b) return;
    const btVector3 v = toBt(t);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(v); break;
        // The rotational counterpart of multiplying by mass: the spin gained no longer depends on
        // the body's inertia.
        case ForceMode::Acceleration: b->applyTorque(inertiaTimes(*b, v)); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(v); break;
        case ForceMode::VelocityChange: b->applyTorqueImpulse(inertiaTimes(*b, v)); break;
    }
}

void Rigidbody::addForceAtPosition(glm::vec3 f, glm::vec3 p, ForceMode mode) {
    btRigidBody* b = pushable(*this, system_);
    if (!b) return;
    const btVector3 v = toBt(f);
    // The lever arm runs from the centre of mass in world axes; a push exactly there causes no
    // spin.
    const btVector3 rel = toBt(p) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b->applyForce(v, rel); break;
        case ForceMode::Acceleration: b->applyForce(v * mass_, rel); break;
        case ForceMode::Impulse: b->applyImpulse(v, rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(v * mass_, rel); break;
    }
}

void Rigidbody::sleep() {
    // Builds a body for an object enabled just now, so that there is something to put to sleep.
    if (!record_ && system_) system_->sync();
    if (btRigidBody* b = bodyOf(record_); b && !isKinematic_) {
        // Motion and queued forces are cleared first, so the body starts from rest when it is
        // woken.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->clearForces();
        // Bullet ignores this call on a body whose deactivation is disabled; such a body is
        // stopped but stays awake.
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = bodyOf(record_); b && !isKinematic_) b->activate(true);
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = bodyOf(record_);
    return b && !isKinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}

glm::vec3 Rigidbody::position() const {
    // A pending target counts as the current position, so relative moves add up within a step:
    // from x = 0, two moves of position() + 1 end at 2.
    if (hasMovePos_) return movePos_;
    return transform().position();
}

glm::quat Rigidbody::rotation() const {
    if (hasMoveRot_) return moveRot_;
    return transform().rotation();
}

void Rigidbody::movePosition(glm::vec3 p) {
    movePos_ = p;
    // A separate flag lets the origin be a valid target. A later call before the step replaces the
    // earlier target.
    hasMovePos_ = true;
    if (system_) system_->noteMoveTarget();
}

void Rigidbody::moveRotation(glm::quat q) {
    moveRot_ = glm::normalize(q);
    hasMoveRot_ = true;
    if (system_) system_->noteMoveTarget();
}

bool Rigidbody::takeMoveTarget(glm::vec3& p, glm::quat& q) {
    if (!hasMovePos_ && !hasMoveRot_) return false;
    // The half that wasn't set comes from the current pose, so moving only the position keeps the
    // rotation.
    p = hasMovePos_ ? movePos_ : transform().position();
    q = hasMoveRot_ ? moveRot_ : transform().rotation();
    // Each target is handed out once; without this the body would be sent to it again on every
    // step.
    hasMovePos_ = hasMoveRot_ = false;
    return true;
}

}  // namespace platform
