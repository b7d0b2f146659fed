// ChaseCamera: a third-person camera that follows a vehicle from behind at a
// distance and height other code can change while it runs. With `mouseLook` (the walking
// forms' cameras) and the player's mouse look switched on in the controls, the mouse turns
// it round the target instead, and the walkers go where it looks.
#pragma once

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace platform {

class ChaseCamera : public Component {
public:
    ObjectRef target;
    float distance = 6.5f;         // metres behind the target
    float height = 2.4f;           // metres above it
    float lookHeight = 1.0f;       // aim this far above the target's origin
    float positionDamping = 5.0f;  // 1/s: how quickly the camera catches up
    float rotationDamping = 3.0f;  // 1/s: how quickly it swings round behind
    bool mouseLook = false;        // the mouse may turn it (when the controls say so)
    float mouseSensitivity = 0.25f;  // degrees per pixel of mouse movement

    void snap();  // jump straight to the resting place behind the target
    void onStart() override;
    void onLateFrame() override;

private:
    float yaw_ = 0.0f;  // radians, the heading the camera sits behind
    bool placed_ = false;
    void place(float dt);
};

}  // namespace platform
