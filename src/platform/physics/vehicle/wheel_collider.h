// WheelCollider: one wheel of a car on the physics world's raycast vehicle. Its
// object's position (under the car's Rigidbody) is the suspension mount; the
// wheel hangs up to suspensionDistance below it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace platform {

class PhysicsSystem;
class Rigidbody;
class Registry;
namespace detail { struct VehicleRecord; }

class WheelCollider : public Component {
public:
    // Authored and tunable at run time.
    float radius = 0.35f;
    float suspensionDistance = 0.2f;  // metres of travel below the mount
    float spring = 35000.0f;          // N/m
    float damper = 6500.0f;           // N s/m (about half critical for a 1200 kg car)
    float grip = 1.6f;                // friction slip: how much sideways/forward force before sliding
    float rollInfluence = 0.1f;       // 0: side forces act at the centre of mass (no roll), 1: at the contact
    // Driven each step by the car.
    float steerAngle = 0.0f;   // degrees, positive to the right
    float motorTorque = 0.0f;  // N m, positive drives forward
    float brakeTorque = 0.0f;  // N m

    bool isGrounded() const;
    float rpm() const { return rpm_; }          // wheel revolutions per minute (signed, forward positive)
    float suspensionCompression() const;        // 0 fully extended .. 1 fully compressed
    glm::vec3 contactPoint() const;             // world, valid while grounded
    glm::vec3 contactNormal() const;
    float skid() const;                         // 1 gripping .. 0 sliding
    // Where the wheel's visual should be drawn.
    void worldPose(glm::vec3& position, glm::quat& rotation) const;
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

    // Backend side.
    void attachVehicle(detail::VehicleRecord* vehicle, int index) {
        vehicle_ = vehicle;
        index_ = index;
        if (!vehicle) rpm_ = 0.0f;
    }
    detail::VehicleRecord* vehicle() const { return vehicle_; }
    int wheelIndex() const { return index_; }
    void setRpm(float rpm) { rpm_ = rpm; }

private:
    detail::VehicleRecord* vehicle_ = nullptr;
    int index_ = -1;
    float rpm_ = 0.0f;
    PhysicsSystem* system_ = nullptr;
};

}  // namespace platform
