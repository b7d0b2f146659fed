// ChaseCamera: smoothed follow behind the target's heading.
#include "platform/physics/vehicle/chase_camera.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"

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
}  // namespace

void ChaseCamera::onStart() { snap(); }

void ChaseCamera::snap() {
    placed_ = false;
    place(0.0f);
}

void ChaseCamera::place(float dt) {
    SceneObject* t = target.get();
    if (!t) return;
    const Transform& tt = t->transform();
    const float heading = headingOf(tt);
    const bool first = !placed_;
    const InputSystem* input = scene().engine().system<InputSystem>();
    const bool looking = mouseLook && input && input->controls().mouseLook && scene().engine().time().timeScale() > 0.0;
    if (first) {
        yaw_ = heading;
    } else if (looking) {
        // The player's mouse holds the heading: the form turns to follow it, not the other way.
        yaw_ = wrapPi(yaw_ + glm::radians(input->mouseDelta().x * mouseSensitivity));
    } else {
        yaw_ = wrapPi(yaw_ + wrapPi(heading - yaw_) * (1.0f - std::exp(-rotationDamping * dt)));
    }
    const glm::vec3 back(std::sin(yaw_), 0.0f, std::cos(yaw_));
    const glm::vec3 desired = tt.position() - back * distance + glm::vec3(0, height, 0);
    // Under the mouse it sits where it is turned to at once: a lagging view reads as a sluggish mouse.
    const glm::vec3 pos = first || looking ? desired : glm::mix(transform().position(), desired, 1.0f - std::exp(-positionDamping * dt));
    transform().setPosition(pos);
    transform().lookAt(tt.position() + glm::vec3(0, lookHeight, 0));
    placed_ = true;
}

void ChaseCamera::onLateFrame() { place(static_cast<float>(scene().engine().time().deltaTime())); }

}  // namespace platform
