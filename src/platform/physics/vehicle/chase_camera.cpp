// ChaseCamera: the boom behind the target (yaw, pitch, length), its orbit input, its swing
// back behind the heading, and the sweep that keeps it out of walls.
#include "platform/physics/vehicle/chase_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"

namespace platform {

namespace {
float headingOf(const Transform& t) {
    const glm::vec3 f = t.forward();
    return std::atan2(f.x, f.z);
}
float wrapPi(float a) {
    while (a > glm::pi<float>()) a -= glm::two_pi<float>();
    while (a < -glm::pi<float>()) a += glm::two_pi<float>();
    return a;
}
float ease(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }
constexpr float kMovingSpeed = 0.5f;  // m/s: slower than this the target stands still
constexpr float kLiftStep = 0.1745f;  // 10 degrees between the raised booms tried
constexpr float kLiftRate = 4.0f;     // 1/s
}  // namespace

void ChaseCamera::onStart() { snap(); }

void ChaseCamera::onEnable() { placed_ = false; }

void ChaseCamera::snap() {
    placed_ = false;
    place(0.0f);
}

float ChaseCamera::yawDegrees() const { return glm::degrees(yaw_); }

bool ChaseCamera::mouseLooking() const {
    const InputSystem* input = scene().engine().system<InputSystem>();
    return orbit && mouseLook && input && input->controls().mouseLook;
}

bool ChaseCamera::readOrbit(float dt) {
    InputSystem* input = scene().engine().system<InputSystem>();
    // A frozen game is a frozen camera; a held game (briefing, decided level) takes no orbit.
    if (!orbit || !input || dt <= 0.0f || input->playHeld()) return false;
    float turn = input->getAxis("CameraHorizontal") * orbitSpeed * dt;
    float lookUp = input->getAxis("CameraVertical") * orbitSpeed * dt;
    if (input->getKey("mouse right") || mouseLooking()) {
        input->capturePointer();  // the pointer would stop at the window's edge
        const glm::vec2 d = input->mouseDelta();
        turn += d.x * mouseSensitivity;
        lookUp -= d.y * mouseSensitivity;  // the mouse pushed up looks up
    }
    if (turn == 0.0f && lookUp == 0.0f) return false;
    yaw_ = wrapPi(yaw_ + glm::radians(turn));
    pitch_ = std::clamp(pitch_ - glm::radians(lookUp), glm::radians(minPitch), glm::radians(maxPitch));
    return true;
}

void ChaseCamera::swingBehind(float heading, float dt) {
    float step = wrapPi(heading - yaw_) * ease(rotationDamping, dt);
    if (maxSwingSpeed > 0.0f) {
        const float most = glm::radians(maxSwingSpeed) * dt;
        step = std::clamp(step, -most, most);
    }
    yaw_ = wrapPi(yaw_ + step);
}

float ChaseCamera::freeReach(glm::vec3 aim, glm::vec3 back, float boom) const {
    PhysicsSystem* physics = PhysicsSystem::current();
    if (!avoidGeometry || !physics || boom <= 0.0f) return boom;
    RaycastHit hit;
    if (!physics->sphereCast(aim, collisionRadius, back, hit, boom, kAllLayers, true, target.get())) return boom;
    return std::max(0.0f, hit.distance);
}

glm::vec3 ChaseCamera::lookAlong(float pitch) const {
    return {std::sin(yaw_) * std::cos(pitch), -std::sin(pitch), std::cos(yaw_) * std::cos(pitch)};
}

float ChaseCamera::liftFor(glm::vec3 aim, float pitch, float boom) const {
    const float enough = boom * crampedShare;
    if (!avoidGeometry || freeReach(aim, -lookAlong(pitch), boom) >= enough) return 0.0f;
    // The lowest raised boom with room enough, else the one with the most room.
    float best = 0.0f, bestRoom = 0.0f;
    const float top = std::max(pitch, glm::radians(maxPitch));
    for (float p = pitch + kLiftStep; p <= top + 1e-4f; p += kLiftStep) {
        const float room = freeReach(aim, -lookAlong(p), boom);
        if (room >= enough) return p - pitch;
        if (room > bestRoom) {
            bestRoom = room;
            best = p - pitch;
        }
    }
    return best;
}

void ChaseCamera::place(float dt) {
    SceneObject* t = target.get();
    if (!t) return;
    const Transform& tt = t->transform();
    const glm::vec3 origin = tt.position();
    const float restPitch = std::atan2(height - lookHeight, distance);
    const float boom = std::hypot(distance, height - lookHeight);
    const bool first = !placed_;
    if (first) {
        yaw_ = headingOf(tt);
        pitch_ = restPitch;
        aimY_ = origin.y + lookHeight;
        lastTarget_ = origin;
        sinceOrbit_ = 1e9f;
    } else {
        // Up and down eased (jumps, bumps); across, the target is followed exactly, so it
        // stays centred in a turn instead of swinging out to the side.
        aimY_ += (origin.y + lookHeight - aimY_) * ease(positionDamping, dt);
        const glm::vec2 moved{origin.x - lastTarget_.x, origin.z - lastTarget_.z};
        const bool moving = dt > 0.0f && glm::length(moved) > kMovingSpeed * dt;
        lastTarget_ = origin;
        if (readOrbit(dt)) sinceOrbit_ = 0.0f;
        else sinceOrbit_ += dt;
        if (!orbit) {
            pitch_ = restPitch;  // follows distance and height as others change them
            swingBehind(headingOf(tt), dt);
        } else if (moving && sinceOrbit_ >= recentreDelay && !mouseLooking()) {  // the mouse holds the view
            swingBehind(headingOf(tt), dt);
            pitch_ += (restPitch - pitch_) * ease(rotationDamping, dt);
        }
    }
    const glm::vec3 aim{origin.x, aimY_, origin.z};
    // Backed against a wall, the boom rises over it, eased so the view swings up, not jumps.
    const float lift = liftFor(aim, pitch_, boom);
    lift_ = first ? lift : lift_ + (lift - lift_) * ease(kLiftRate, dt);
    const glm::vec3 look = lookAlong(pitch_ + lift_);
    const float free = freeReach(aim, -look, boom);
    // In at once to where the sweep stopped, so no frame shows the wall from inside;
    // back out eased, so a pole passing between does not make the view jump.
    if (first || free < reach_) reach_ = free;
    else reach_ += (free - reach_) * ease(returnRate, dt);
    const glm::vec3 pos = aim - look * reach_;
    transform().setPosition(pos);
    transform().lookAt(pos + look);
    placed_ = true;
}

void ChaseCamera::onLateFrame() { place(static_cast<float>(scene().engine().time().deltaTime())); }

}  // namespace platform
