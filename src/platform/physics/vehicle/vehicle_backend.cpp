// PhysicsSystem's vehicle side: WheelColliders grouped per car onto Bullet's
// raycast vehicle, inputs pushed before each step and wheel state read after.
#include <cmath>

#include "platform/core/game_time.h"
#include "platform/core/scene_object.h"
#include "platform/physics/detail/bullet_world.h"
#include "platform/physics/detail/ray_plane.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle/wheel_collider.h"

namespace platform {

using namespace detail;

namespace {

// Wheel rays: see everything solid except the car itself.
class WheelRaycaster : public btVehicleRaycaster {
public:
    // Keeps references only, so the world and the car's record must both outlive it;
    // rebuildVehicles() stores it inside that same record's VehicleRecord.
    WheelRaycaster(btDynamicsWorld& world, const BodyRecord& car) : world_(world), car_(car) {}

    // Bullet reads a null return as "wheel in the air"; a non-null one marks contact, with the
    // fraction (0 at `from`, 1 at `to`) giving the suspension length.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const BodyRecord* car;
            Callback(const btVector3& a, const btVector3& b, const BodyRecord* c) : ClosestRayResultCallback(a, b), car(c) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                const auto* r = static_cast<const BodyRecord*>(o->getUserPointer());
                // An object with no record, the car's own record and triggers give a wheel nothing
                // to stand on.
                if (!r || r == car || r->trigger) return false;
                // Another record under the same Rigidbody is part of the car too. The null check
                // keeps bodies without a Rigidbody solid for the ray.
                if (r->rigidbody && r->rigidbody == car->rigidbody) return false;
                if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
                // The const is cast away because needsCollision() is const while the callback is
                // handed over as writable.
                return planeLeftToBullet(*const_cast<Callback*>(this), *o, m_rayFromWorld, m_rayToWorld);
            }
        } cb(from, to, &car_);
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    const BodyRecord& car_;
};

// Runs when a wheel is added and again before each step, so values tuned at run time take effect
// without a rebuild. A car mass near zero counts as 1 to keep the divisions finite.
void pushWheelSettings(btWheelInfo& info, const WheelCollider& w, float carMass) {
    const float m = carMass > 1e-3f ? carMass : 1.0f;
    info.m_wheelsRadius = w.radius;
    info.m_suspensionRestLength1 = w.suspensionDistance;
    // Bullet wants centimetres here: 0.2 m becomes 20. Travel equal to the rest length lets the
    // wheel be pushed right up to its mount.
    info.m_maxSuspensionTravelCm = w.suspensionDistance * 100.0f;
    // Bullet's suspension works per unit of chassis mass.
    info.m_suspensionStiffness = w.spring / m;
    // With the default 6500 N s/m on a 1200 kg car this gives about 5.4, and the spring's 35000
    // N/m about 29.2.
    info.m_wheelsDampingCompression = w.damper / m;
    info.m_wheelsDampingRelaxation = w.damper / m;
    info.m_frictionSlip = w.grip;
    info.m_rollInfluence = w.rollInfluence;
    // Far above Bullet's default cap, so spring and damper decide the force rather than the limit.
    info.m_maxSuspensionForce = 1e7f;
}

}  // namespace

// Throws the vehicles away and groups the wheels afresh by the Rigidbody they hang under: of four
// wheels on one car, the first makes the vehicle and the other three join it.
void PhysicsSystem::rebuildVehicles() {
    World& w = *world_;
    w.wheelsDirty = false;
    for (BodyRecord* rec : w.vehicles) rec->vehicle.reset();
    w.vehicles.clear();
    for (WheelCollider* wheel : w.wheels) {
        // Drops the pointer to the vehicle just destroyed and zeroes the rpm. A wheel skipped
        // below stays detached and answers with its fallback values.
        wheel->attachVehicle(nullptr, -1);
        Rigidbody* rb = wheel->attachedRigidbody();
        BodyRecord* rec = rb ? rb->record() : nullptr;
        if (!rec || !rec->dynamic || !rec->body) continue;
        if (!rec->vehicle) {
            auto v = std::make_unique<VehicleRecord>();
            v->raycaster = std::make_unique<WheelRaycaster>(w.world, *rec);
            btRaycastVehicle::btVehicleTuning tuning;
            v->vehicle = std::make_unique<btRaycastVehicle>(tuning, rec->body.get(), v->raycaster.get());
            // Axis indices for right, up and forward: x, y, z.
            v->vehicle->setCoordinateSystem(0, 1, 2);
            // A sleeping body would not respond to its wheels' forces, so a car is kept awake.
            rec->body->forceActivationState(DISABLE_DEACTIVATION);
            rec->vehicle = std::move(v);
            w.vehicles.push_back(rec);
        }
        VehicleRecord& v = *rec->vehicle;
        const Transform& body = rb->transform();
        const glm::quat inv = glm::inverse(body.rotation());
        // Bullet puts a body's origin at its centre of mass, so the mount is turned into the
        // body's frame and then shifted by com: a mount at y 0.1 with com at y -0.3 ends up at
        // 0.4.
        const glm::vec3 mount = inv * (wheel->transform().position() - body.position()) - rec->com;
        btRaycastVehicle::btVehicleTuning tuning;
        // The suspension points down the body's -y, and a mount ahead of the centre of mass counts
        // as a front wheel. The reference is used at once, since adding another wheel can move
        // Bullet's array.
        btWheelInfo& info = v.vehicle->addWheel(toBt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0), wheel->suspensionDistance,
                                                wheel->radius, tuning, mount.z > 0);
        pushWheelSettings(info, *wheel, rb->mass());
        // The index is taken before the push, so Bullet's wheels, `wheels` and `lastRotation`
        // share one numbering.
        wheel->attachVehicle(&v, static_cast<int>(v.wheels.size()));
        v.wheels.push_back(wheel);
        v.lastRotation.push_back(0.0f);
    }
}

void PhysicsSystem::pushVehicles() {
    for (BodyRecord* rec : world_->vehicles) {
        VehicleRecord& v = *rec->vehicle;
        const float mass = rec->rigidbody->mass();
        for (std::size_t i = 0; i < v.wheels.size(); ++i) {
            const WheelCollider& wheel = *v.wheels[i];
            const int n = static_cast<int>(i);
            btWheelInfo& info = v.vehicle->getWheelInfo(n);
            pushWheelSettings(info, wheel, mass);
            const float r = wheel.radius > 0.01f ? wheel.radius : 0.01f;
            // Torque over radius is the force at the contact: 350 N m on a 0.35 m wheel pushes
            // with 1000 N. The radius floor above prevents division by zero.
            v.vehicle->applyEngineForce(wheel.motorTorque / r, n);
            // Bullet's brake is the rolling-friction impulse limit of one step.
            v.vehicle->setBrake(wheel.brakeTorque / r * static_cast<float>(GameTime::kFixedStep), n);
            v.vehicle->setSteeringValue(glm::radians(wheel.steerAngle), n);
            // Noted before updateVehicle() turns the wheel, so readVehicles() can measure the turn
            // made since.
            v.lastRotation[i] = static_cast<float>(info.m_rotation);
        }
        // The wheels act before the world integrates, not after (Bullet's action slot): at rest
        // their push then cancels gravity within the step and the body reads still.
        v.vehicle->updateVehicle(static_cast<btScalar>(GameTime::kFixedStep));
    }
}

// Expects dt to be the positive time covered since pushVehicles() noted the rotations.
void PhysicsSystem::readVehicles(double dt) {
    for (BodyRecord* rec : world_->vehicles) {
        VehicleRecord& v = *rec->vehicle;
        for (std::size_t i = 0; i < v.wheels.size(); ++i) {
            const btWheelInfo& info = v.vehicle->getWheelInfo(static_cast<int>(i));
            const double turned = static_cast<double>(info.m_rotation) - v.lastRotation[i];
            // Radians over the step to revolutions per minute: 0.6283 rad in 0.02 s is 31.4 rad/s,
            // or 300 rpm.
            v.wheels[i]->setRpm(static_cast<float>(turned / dt * 60.0 / (2.0 * M_PI)));
        }
    }
}

}  // namespace platform
