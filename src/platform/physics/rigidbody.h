// Rigidbody: makes its object (and the colliders below it) a simulated or
// kinematic body. Values set before the body exists are kept and applied when
// the physics world builds it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

namespace platform {

class PhysicsSystem;
class Registry;
namespace detail { struct BodyRecord; }

class Rigidbody : public Component {
public:
    float mass() const { return mass_; }
    void setMass(float m);
    float drag() const { return drag_; }
    void setDrag(float d);                 // linear drag, 1/s
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    CollisionDetection collisionDetection() const { return detection_; }
    void setCollisionDetection(CollisionDetection mode);
    // Whether the body may fall asleep once it and what it rests on have been still a moment
    // (a sleeping body costs nothing until something wakes it). Cars never sleep.
    bool canSleep() const { return canSleep_; }
    void setCanSleep(bool on);

    // World axes whose rotation is locked.
    bool freezeRotationX() const { return freezeX_; }
    bool freezeRotationY() const { return freezeY_; }
    bool freezeRotationZ() const { return freezeZ_; }
    void setFreezeRotation(bool x, bool y, bool z);

    // Centre of mass in the object's space; automatic (from the colliders) until set.
    glm::vec3 centerOfMass() const;
    void setCenterOfMass(glm::vec3 local);
    void resetCenterOfMass();  // back to automatic
    glm::vec3 worldCenterOfMass() const;

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;  // radians per second, world
    void setAngularVelocity(glm::vec3 w);
    glm::vec3 pointVelocity(glm::vec3 worldPoint) const;  // velocity of a point fixed to the body

    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(glm::vec3 localForce, ForceMode mode = ForceMode::Force);
    void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    glm::vec3 position() const;   // the body's pose (the object's world pose)
    glm::quat rotation() const;
    // Kinematic moves, carried out by the next physics step (with velocity, so riders are pushed).
    void movePosition(glm::vec3 p);
    void moveRotation(glm::quat q);

    void onEnable() override;
    void onDisable() override;

    // Backend side.
    detail::BodyRecord* record() const { return record_; }
    void setRecord(detail::BodyRecord* r) { record_ = r; }
    bool hasMoveTarget() const { return hasMovePos_ || hasMoveRot_; }
    // The pending kinematic target and clears it.
    bool takeMoveTarget(glm::vec3& p, glm::quat& q);
    bool autoCenterOfMass() const { return autoCom_; }
    glm::vec3 storedCenterOfMass() const { return com_; }
    // Velocities held while no body exists (applied when it is built).
    glm::vec3 pendingVelocity() const { return pendingVelocity_; }
    glm::vec3 pendingAngularVelocity() const { return pendingAngular_; }

private:
    friend void registerPhysicsTypes(Registry&);
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool canSleep_ = true;
    CollisionDetection detection_ = CollisionDetection::Discrete;
    int detectionMode_ = 0;  // authored form of detection_
    bool freezeX_ = false, freezeY_ = false, freezeZ_ = false;
    bool autoCom_ = true;
    glm::vec3 com_{0.0f};
    glm::vec3 pendingVelocity_{0.0f};
    glm::vec3 pendingAngular_{0.0f};
    glm::vec3 movePos_{0.0f};
    glm::quat moveRot_{1, 0, 0, 0};
    bool hasMovePos_ = false, hasMoveRot_ = false;
    detail::BodyRecord* record_ = nullptr;
    PhysicsSystem* system_ = nullptr;

    void refresh();     // pushes changed settings to the body
    void rebuild();     // mass or shape-related settings: rebuild the body
};

}  // namespace platform
