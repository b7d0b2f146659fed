// registerPhysicsTypes: the physics, vehicle and demo component types and their authored fields.
#include "platform/content/registry.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle/car_controller.h"
#include "platform/physics/vehicle/chase_camera.h"
#include "platform/physics/vehicle/wheel_collider.h"

namespace platform {

namespace {
// Every collider type shares the base's authored fields.
template <class T>
TypeBuilder<T> colliderType(Registry& r, const char* name, bool Collider::*trigger, glm::vec3 Collider::*center) {
    // The builder is kept in a local so that the two shared fields go in first and the caller can
    // then chain the type's own fields onto what is returned.
    TypeBuilder<T> b = r.add<T>(name);
    // A pointer to a base member converts to one of a derived class, so T must derive from
    // Collider, unambiguously and not virtually. The casts give both pointers the class T, the
    // type this builder is for, instead of Collider.
    b.field("isTrigger", static_cast<bool T::*>(trigger)).field("center", static_cast<glm::vec3 T::*>(center));
    return b;
}
}  // namespace

// Each add() opens a builder for one component type; field() ties a name to a member and op() ties
// one to a method. The strings stand apart from the C++ names ("mass" is mass_), so renaming a
// member leaves the registered name alone, while editing a string changes it.
void registerPhysicsTypes(Registry& r) {
    // Rigidbody stands for the whole set: once that name is known, nothing below is registered.
    if (r.find("Rigidbody")) return;  // the app and tests may both ask
    // Access to a member is checked where its name is written, so these pointers are formed here
    // and colliderType can use them without access of its own.
    bool Collider::*trigger = &Collider::isTrigger_;
    glm::vec3 Collider::*center = &Collider::center_;
    // "velocity" is bound to pendingVelocity_, so a value set through it lands in the component's
    // member and not directly in the Bullet body. The numbers for "collisionDetection" follow the
    // order of the CollisionDetection enum; keep the two in step.
    r.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("canSleep", &Rigidbody::canSleep_)
        .field("collisionDetection", &Rigidbody::detectionMode_)  // 0 discrete, 1 continuous, 2 speculative
        .field("freezeRotationX", &Rigidbody::freezeX_)
        .field("freezeRotationY", &Rigidbody::freezeY_)
        .field("freezeRotationZ", &Rigidbody::freezeZ_)
        .field("autoCenterOfMass", &Rigidbody::autoCom_)
        .field("centerOfMass", &Rigidbody::com_)
        .field("velocity", &Rigidbody::pendingVelocity_)
        .op("sleep", &Rigidbody::sleep)
        .op("wakeUp", &Rigidbody::wakeUp);

    // ShapeDesc takes a box's size as full edge lengths before scale: 2 along x reaches 1 to each
    // side of the centre.
    colliderType<BoxCollider>(r, "BoxCollider", trigger, center)
        .field("size", &BoxCollider::size_);
    colliderType<SphereCollider>(r, "SphereCollider", trigger, center)
        .field("radius", &SphereCollider::radius_);
    // In ShapeDesc a capsule's height includes both caps, so height 2 with radius 0.5 leaves a
    // straight part of 2 - 2 * 0.5 = 1. Its direction is 0 for x, 1 for y and 2 for z.
    colliderType<CapsuleCollider>(r, "CapsuleCollider", trigger, center)
        .field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
    // No fields of its own: the returned builder is dropped, as colliderType has already added the
    // shared ones.
    colliderType<MeshCollider>(r, "MeshCollider", trigger, center);
    // ShapeDesc reads heights row by row, x running fastest: with 3 columns, the sample at x 1, z
    // 2 is at index 2 * 3 + 1 = 7. Columns and rows therefore have to fit the length of heights.
    colliderType<TerrainCollider>(r, "TerrainCollider", trigger, center)
        .field("size", &TerrainCollider::size_)
        .field("cellSize", &TerrainCollider::cellSize_)
        .field("columns", &TerrainCollider::columns_)
        .field("rows", &TerrainCollider::rows_)
        .field("heights", &TerrainCollider::heights_);

    // Registered without colliderType, so a wheel gets no "isTrigger" or "center" here;
    // PhysicsSystem also takes wheels through addWheel, apart from addCollider.
    r.add<WheelCollider>("WheelCollider")
        .field("radius", &WheelCollider::radius)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("spring", &WheelCollider::spring)
        .field("damper", &WheelCollider::damper)
        .field("grip", &WheelCollider::grip)
        .field("rollInfluence", &WheelCollider::rollInfluence);
    // The name here is "centreOfMass", while Rigidbody's is "centerOfMass": two separate strings,
    // so one spelling does not stand in for the other.
    r.add<CarController>("CarController")
        .field("torqueCurve", &CarController::torqueCurve)
        .field("gearRatios", &CarController::gearRatios)
        .field("reverseRatio", &CarController::reverseRatio)
        .field("finalDrive", &CarController::finalDrive)
        .field("idleRpm", &CarController::idleRpm)
        .field("maxRpm", &CarController::maxRpm)
        .field("shiftUpRpm", &CarController::shiftUpRpm)
        .field("shiftDownRpm", &CarController::shiftDownRpm)
        .field("shiftTime", &CarController::shiftTime)
        .field("driveWheels", &CarController::driveWheels)
        .field("maxBrakeTorque", &CarController::maxBrakeTorque)
        .field("maxSteer", &CarController::maxSteer)
        .field("readInput", &CarController::readInput)
        .field("highSpeedSteer", &CarController::highSpeedSteer)
        .field("topSpeedKmh", &CarController::topSpeedKmh)
        .field("reverseTopSpeedKmh", &CarController::reverseTopSpeedKmh)
        .field("dragCoefficient", &CarController::dragCoefficient)
        .field("downforce", &CarController::downforce)
        .field("antiRoll", &CarController::antiRoll)
        .field("centreOfMass", &CarController::centreOfMass)
        .field("centreOfMassTransform", &CarController::centreOfMassTransform)
        .field("wheelFrontRight", &CarController::wheelFrontRight)
        .field("wheelFrontLeft", &CarController::wheelFrontLeft)
        .field("wheelRearRight", &CarController::wheelRearRight)
        .field("wheelRearLeft", &CarController::wheelRearLeft)
        .field("cutThrottle", &CarController::cutThrottle);
    // As with Rigidbody's "sleep" and "wakeUp", "snap" names a method to call, where the other
    // entries name values held by the component.
    r.add<ChaseCamera>("ChaseCamera")
        .field("target", &ChaseCamera::target)
        .field("distance", &ChaseCamera::distance)
        .field("height", &ChaseCamera::height)
        .field("lookHeight", &ChaseCamera::lookHeight)
        .field("positionDamping", &ChaseCamera::positionDamping)
        .field("rotationDamping", &ChaseCamera::rotationDamping)
        .field("maxSwingSpeed", &ChaseCamera::maxSwingSpeed)
        .field("avoidGeometry", &ChaseCamera::avoidGeometry)
        .field("collisionRadius", &ChaseCamera::collisionRadius)
        .field("returnRate", &ChaseCamera::returnRate)
        .field("crampedShare", &ChaseCamera::crampedShare)
        .field("orbit", &ChaseCamera::orbit)
        .field("orbitSpeed", &ChaseCamera::orbitSpeed)
        .field("mouseLook", &ChaseCamera::mouseLook)
        .field("mouseSensitivity", &ChaseCamera::mouseSensitivity)
        .field("recentreDelay", &ChaseCamera::recentreDelay)
        .field("minPitch", &ChaseCamera::minPitch)
        .field("maxPitch", &ChaseCamera::maxPitch)
        .op("snap", &ChaseCamera::snap);
}

}  // namespace platform
