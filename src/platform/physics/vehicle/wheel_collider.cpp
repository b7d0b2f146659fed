// WheelCollider: registration and the state read back from the raycast vehicle.
#include "platform/physics/vehicle/wheel_collider.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/detail/bullet_world.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using detail::toGlm;

namespace {
// Null while the wheel is on no vehicle or its index is out of range; the readers below then each
// return a neutral value instead.
const btWheelInfo* infoOf(const detail::VehicleRecord* v, int i) {
    if (!v || !v->vehicle || i < 0 || i >= v->vehicle->getNumWheels()) return nullptr;
    return &v->vehicle->getWheelInfo(i);
}
}  // namespace

void WheelCollider::onEnable() {
    // The system is remembered so that onDisable() unregisters from the same one; without a
    // physics system the wheel simply stays detached.
    system_ = scene().engine().system<PhysicsSystem>();
    if (system_) system_->addWheel(*this);
}

void WheelCollider::onDisable() {
    if (system_) system_->removeWheel(*this);
    system_ = nullptr;
}

// Climbs from the wheel's own object through its parents and takes the nearest active, enabled
// Rigidbody; disabled ones are passed over. Null when there is none.
Rigidbody* WheelCollider::attachedRigidbody() const {
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (Rigidbody* rb : o->getComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

bool WheelCollider::isGrounded() const {
    const btWheelInfo* w = infoOf(vehicle_, index_);
    return w && w->m_raycastInfo.m_isInContact;
}

float WheelCollider::suspensionCompression() const {
    const btWheelInfo* w = infoOf(vehicle_, index_);
    // A wheel in the air counts as fully extended, and a rest length of zero would divide by zero.
    if (!w || !w->m_raycastInfo.m_isInContact || w->getSuspensionRestLength() <= 0) return 0.0f;
    const float rest = static_cast<float>(w->getSuspensionRestLength());
    // With a rest length of 0.2 m and a current length of 0.15 m this gives 0.25.
    return std::clamp((rest - static_cast<float>(w->m_raycastInfo.m_suspensionLength)) / rest, 0.0f, 1.0f);
}

glm::vec3 WheelCollider::contactPoint() const {
    const btWheelInfo* w = infoOf(vehicle_, index_);
    return w ? toGlm(w->m_raycastInfo.m_contactPointWS) : transform().position();
}

glm::vec3 WheelCollider::contactNormal() const {
    const btWheelInfo* w = infoOf(vehicle_, index_);
    return w ? toGlm(w->m_raycastInfo.m_contactNormalWS) : glm::vec3(0, 1, 0);
}

float WheelCollider::skid() const {
    const btWheelInfo* w = infoOf(vehicle_, index_);
    // A wheel without a vehicle reports full grip, so it does not look like a skid.
    return w ? static_cast<float>(w->m_skidInfo) : 1.0f;
}

void WheelCollider::worldPose(glm::vec3& position, glm::quat& rotation) const {
    const btWheelInfo* w = infoOf(vehicle_, index_);
    if (!w) {
        // Without a vehicle the wheel is shown hanging at full extension below its mount.
        position = transform().position() - transform().up() * suspensionDistance;
        rotation = transform().rotation();
        return;
    }
    // From the body's pose now: the mount, then down the suspension; the car's rotation,
    // then steer about up, then roll about right.
    const Rigidbody* rb = attachedRigidbody();
    const glm::quat car = rb ? rb->transform().rotation() : transform().rotation();
    // The connection point was stored relative to the centre of mass by rebuildVehicles(), so it
    // must be added to that point and not to the object's origin.
    const glm::vec3 origin = rb ? rb->worldCenterOfMass() : transform().position();
    position = origin + car * (toGlm(w->m_chassisConnectionPointCS) + glm::vec3(0, -1, 0) * static_cast<float>(w->m_raycastInfo.m_suspensionLength));
    // Quaternions apply right to left: roll about the axle first, then steer, then the car.
    // Swapping roll and steer would make a steered wheel wobble as it rolls.
    rotation = car * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)) *
               glm::angleAxis(static_cast<float>(w->m_rotation), glm::vec3(1, 0, 0));
}

}  // namespace platform
