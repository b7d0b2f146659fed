// flyingcontrol: arcade flight for the flying-car form. Climbs on "Jump", descends
// on "c", yaws on "Horizontal", flies forward/back on "Vertical" and hovers when
// idle; steers a gravity-free rigid body by velocity so buildings still stop it.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"

namespace platform {
class Registry;
}

class flyingcontrol : public platform::Component {
public:
    // Authored.
    float forwardSpeed = 22.0f;   // m/s at full forward stick
    float backwardSpeed = 8.0f;   // m/s at full back stick
    float climbSpeed = 8.0f;      // m/s while "Jump" is held
    float descendSpeed = 7.0f;    // m/s while "c" is held
    float yawSpeed = 90.0f;       // degrees per second at full side stick
    float acceleration = 3.0f;    // 1/s: how quickly the velocity follows the stick
    float minHeight = 2.0f;       // clearance kept above the ground below
    float maxHeight = 120.0f;     // ceiling above the ground below
    float bankAngle = 25.0f;      // roll of the body in a full turn, degrees
    float pitchAngle = 8.0f;      // nose-down of the body at full forward speed, degrees
    float bankSmoothing = 4.0f;   // 1/s: how quickly the body leans in
    platform::ObjectRef body;     // the visual model that banks (optional)

    float heightAboveGround() const { return groundHeight_; }  // last probe, or a large value over nothing
    float bank() const { return bank_; }                      // current roll of the body, degrees

    void onEnable() override;
    void onDisable() override;
    void onPhysics() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    platform::Ref<platform::Rigidbody> body_;
    bool hadGravity_ = true;
    float bank_ = 0.0f;
    float pitch_ = 0.0f;
    float groundHeight_ = 1e6f;
    float probeGround();  // distance to the first solid thing below (not ourselves)
};
