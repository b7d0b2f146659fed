// FanRotate: a steady turn per physics step, not scaled by time, so a prop turns at the same
// rate per step whatever the frame rate.
#include "combat/FanRotate.h"

#include "platform/content/registry.h"
#include "platform/core/transform.h"

void FanRotate::registerType(platform::Registry& r) {
    r.add<FanRotate>("FanRotate").field("speed", &FanRotate::speed).field("RotateAxis", &FanRotate::RotateAxis);
}

glm::vec3 FanRotate::localAxis(Axis axis) {
    switch (axis) {
        case Axis::Y: return {0, 1, 0};
        case Axis::Z: return {0, 0, 1};
        default: return {1, 0, 0};
    }
}

void FanRotate::onPhysics() { transform().rotate(localAxis(RotateAxis), speed, platform::Space::Self); }
