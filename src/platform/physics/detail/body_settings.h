// Private to the physics backend: pushing a Rigidbody's settings onto its Bullet body.
#pragma once

namespace platform {
class Rigidbody;
}

namespace platform::detail {

struct BodyRecord;

// Damping, gravity, rotation locks and swept detection (no rebuild needed).
void applyBodySettings(BodyRecord& record, const Rigidbody& rb);

}  // namespace platform::detail
