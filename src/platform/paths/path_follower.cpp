// PathFollower: advancing along the path and placing the object there.
#include "platform/paths/path_follower.h"
#include "platform/paths/waypoint_driver.h"

#include <algorithm>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace platform {

// Moves an object along a shared path by keeping its own distance and asking the path for the
// matching position and tangent. onStart picks the mode: with a kinematic Rigidbody the physics
// step drives advance(), otherwise the frame does. Pausing or finishing makes advance() return
// early, and the distance is kept.
void PathFollower::pause() { paused_ = true; }
void PathFollower::resume() { paused_ = false; }

// Clears finished_ so a follower that had stopped at the end can move again. The object itself is
// placed at the next advance(), and a pause stays in force.
void PathFollower::setDistance(float d) {
    distance_ = d;
    finished_ = false;
}

void PathFollower::onStart() {
    Rigidbody* rb = object().getComponent<Rigidbody>();
    // A body that is not kinematic is left out of body_, so the object is then moved through its
    // transform.
    if (rb && rb->isKinematic()) body_ = rb;
    distance_ = startDistance;
    if (WaypointPath* p = path.get()) {
        glm::vec3 tangent;
        transform().setPosition(p->positionAt(distance_, &tangent));
        // The first facing is set at once, without the turnRate limit that advance() applies.
        if (faceAlongPath && glm::length(tangent) > 0) transform().lookAt(transform().position() + tangent);
    }
}

void PathFollower::onFrame() {
    // onFrame and onPhysics test body_ in opposite ways, so the distance is not advanced by both
    // clocks.
    if (!body_) advance(static_cast<float>(scene().engine().time().deltaTime()), false);
}

void PathFollower::onPhysics() {
    if (body_) advance(static_cast<float>(scene().engine().time().fixedDeltaTime()), true);
}

void PathFollower::advance(float dt, bool physics) {
    WaypointPath* p = path.get();
    if (!p || paused_ || finished_ || dt <= 0.0f) return;
    const float total = p->length();
    if (total <= 0.0f) return;
    distance_ += speed * dt;
    // A closed path needs no wrapping here, since positionAt wraps the distance itself. On an open
    // looping path of length 10, a distance of 23 becomes 3 and -1 becomes 9.
    if (!p->closed) {
        if (distance_ >= total) {
            if (loop)
                distance_ -= total * std::floor(distance_ / total);
            else {
                distance_ = total;
                finished_ = true;
            }
        } else if (distance_ < 0.0f) {
            distance_ = loop ? distance_ + total : 0.0f;
        }
    }
    glm::vec3 tangent;
    const glm::vec3 pos = p->positionAt(distance_, &tangent);
    glm::quat rot = transform().rotation();
    // A tangent pointing almost straight up or down gives no usable heading against the up vector,
    // so the old rotation is kept.
    if (faceAlongPath && glm::length(glm::vec3(tangent.x, 0, tangent.z)) > 1e-4f) {
        // With negative speed the object faces the way it is moving, against the path's direction.
        const glm::vec3 dir = speed >= 0 ? tangent : -tangent;
        const glm::quat want = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
        const float angle = glm::degrees(glm::angle(glm::inverse(rot) * want));
        // Limits the turn to turnRate * dt degrees. At 360 degrees per second and a 0.02 s step
        // that is 7.2 degrees, so a 90 degree turn gets t = 0.08. A tiny angle skips the division
        // and takes the wanted rotation directly.
        const float t = angle > 1e-3f ? std::min(1.0f, turnRate * dt / angle) : 1.0f;
        rot = glm::normalize(glm::slerp(rot, want, t));
    }
    if (physics && body_) {
        body_->movePosition(pos);
        body_->moveRotation(rot);
    } else {
        transform().setPositionAndRotation(pos, rot);
    }
}

void registerPathTypes(Registry& r) {
    // This one name stands for all three types, which are added together below.
    if (r.find("WaypointPath")) return;  // the app and tests may both ask
    r.add<WaypointPath>("WaypointPath").field("points", &WaypointPath::points).field("closed", &WaypointPath::closed);
    r.add<PathFollower>("PathFollower")
        .field("path", &PathFollower::path)
        .field("speed", &PathFollower::speed)
        .field("loop", &PathFollower::loop)
        .field("faceAlongPath", &PathFollower::faceAlongPath)
        .field("startDistance", &PathFollower::startDistance)
        .field("turnRate", &PathFollower::turnRate)
        .op("pause", &PathFollower::pause)
        .op("resume", &PathFollower::resume);
    r.add<WaypointDriver>("WaypointDriver")
        .field("path", &WaypointDriver::path)
        .field("targetSpeedKmh", &WaypointDriver::targetSpeedKmh)
        .field("lookAhead", &WaypointDriver::lookAhead)
        .field("traceEvery", &WaypointDriver::traceEvery);
}

}  // namespace platform
