// flyingcontrol: velocity-steered hover flight with a ground clearance and a visual bank.
#include "level/flyingcontrol.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

// Flies a rigid body by setting its velocity on each physics step. onEnable finds the Rigidbody on
// this object and switches its gravity off; onPhysics then turns the object, probes the ground,
// limits the climb and eases the velocity, in that order. The lean is kept apart in bank_ and
// pitch_ and goes only to the optional model. Without a Rigidbody, onPhysics does nothing.
void flyingcontrol::registerType(platform::Registry& r) {
    r.add<flyingcontrol>("flyingcontrol")
        .field("forwardSpeed", &flyingcontrol::forwardSpeed)
        .field("backwardSpeed", &flyingcontrol::backwardSpeed)
        .field("climbSpeed", &flyingcontrol::climbSpeed)
        .field("descendSpeed", &flyingcontrol::descendSpeed)
        .field("yawSpeed", &flyingcontrol::yawSpeed)
        .field("acceleration", &flyingcontrol::acceleration)
        .field("minHeight", &flyingcontrol::minHeight)
        .field("maxHeight", &flyingcontrol::maxHeight)
        .field("bankAngle", &flyingcontrol::bankAngle)
        .field("pitchAngle", &flyingcontrol::pitchAngle)
        .field("bankSmoothing", &flyingcontrol::bankSmoothing)
        .field("body", &flyingcontrol::body);
}

using namespace platform;

namespace {
constexpr float kProbeLength = 500.0f;
// Share of the remaining gap to close in dt, the same over time for any step length. Rate 3 at
// 0.02 s gives about 0.058; a negative rate counts as 0 and moves nothing.
float ease(float rate, float dt) { return 1.0f - std::exp(-std::max(rate, 0.0f) * dt); }
}  // namespace

void flyingcontrol::onEnable() {
    body_ = object().getComponent<Rigidbody>();
    if (Rigidbody* rb = body_.get()) {
        // Read before gravity goes off, or onDisable would put back false.
        hadGravity_ = rb->useGravity();
        rb->setUseGravity(false);
        // Yaw is ours; collisions must not tumble the car.
        rb->setFreezeRotation(true, true, true);
        rb->setAngularVelocity(glm::vec3(0.0f));
    }
}

void flyingcontrol::onDisable() {
    if (Rigidbody* rb = body_.get()) rb->setUseGravity(hadGravity_);
}

// Returns the first hit that is not our own, so it relies on raycastAll listing the nearest first.
// The 1e6 for no hit lies above the default ceiling, so over nothing the car can sink but not
// climb.
float flyingcontrol::probeGround() {
    PhysicsSystem* physics = PhysicsSystem::current();
    if (!physics) return 1e6f;
    Rigidbody* self = body_.get();
    for (const RaycastHit& hit : physics->raycastAll(transform().position(), glm::vec3(0, -1, 0), kProbeLength)) {
        if (self && hit.rigidbody == self) continue;
        if (hit.collider && &hit.collider->object() == &object()) continue;
        return hit.distance;
    }
    return 1e6f;
}

void flyingcontrol::onPhysics() {
    Rigidbody* rb = body_.get();
    if (!rb) return;
    const float dt = static_cast<float>(engine().time().fixedDeltaTime());
    float h = 0.0f, v = 0.0f;
    bool up = false, down = false;
    if (InputSystem* input = engine().system<InputSystem>()) {
        h = input->getAxis("Horizontal");
        v = input->getAxis("Vertical");
        up = input->getButton("Jump");
        // Its keys, its pad button or the on-screen Down (a virtual button: nothing while play is held).
        down = input->getButton("Descend");
    }

    // Yaw about world up only; the body's lean is cosmetic.
    Transform& t = transform();
    // Only the heading is kept: forward (1,0,0) reads as 90 degrees, and any pitch or roll on the
    // object is dropped by the rebuild.
    float yaw = glm::degrees(std::atan2(t.forward().x, t.forward().z));
    yaw += h * yawSpeed * dt;
    t.setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    const glm::vec3 fwd = t.forward();

    const float along = v >= 0.0f ? v * forwardSpeed : v * backwardSpeed;
    float climb = 0.0f;
    if (up && !down) climb = climbSpeed;
    if (down && !up) climb = -descendSpeed;

    groundHeight_ = probeGround();
    // Below the clearance this is a lowest climb: at height 1.5 with minHeight 2 it is 2 m/s up,
    // and a held Jump at 8 still wins. Just above it, the sink rate shrinks with the gap.
    if (groundHeight_ < minHeight) climb = std::max(climb, (minHeight - groundHeight_) * 4.0f);
    else if (climb < 0.0f && groundHeight_ - minHeight < descendSpeed * dt * 4.0f)
        climb = std::max(climb, -(groundHeight_ - minHeight) * 4.0f);  // settle onto the clearance
    // The ceiling stops climbing but does not push the car down.
    if (groundHeight_ > maxHeight && climb > 0.0f) climb = 0.0f;

    // Idle stick: everything eases to zero and the car hovers.
    const glm::vec3 wanted = fwd * along + glm::vec3(0.0f, climb, 0.0f);
    const glm::vec3 current = rb->velocity();
    rb->setVelocity(current + (wanted - current) * ease(acceleration, dt));

    const float k = ease(bankSmoothing, dt);
    bank_ += (-h * bankAngle - bank_) * k;
    // Clamped at 0, so flying backward does not tilt the nose up.
    pitch_ += (std::clamp(v, 0.0f, 1.0f) * pitchAngle - pitch_) * k;
    if (SceneObject* model = body.get()) {
        model->transform().setLocalRotation(glm::quat(glm::radians(glm::vec3(pitch_, 0.0f, bank_))));
    }
}
