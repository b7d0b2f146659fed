// ChaseCamera: a third-person camera that follows a vehicle from behind at a
// distance and height other code can change while it runs.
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

    void snap();  // jump straight to the resting place behind the target
    void onStart() override;
    void onLateFrame() override;

private:
    float yaw_ = 0.0f;  // radians, the heading the camera sits behind
    bool placed_ = false;
    void place(float dt);
};

}  // namespace platform
