// WaypointDriver: a simple robot driver for the physics demo and tests. It
// steers a CarController round a WaypointPath at a target speed and traces the
// car's speed and its collisions.
#pragma once

#include "platform/core/component.h"
#include "platform/paths/waypoint_path.h"

namespace platform {

class CarController;

class WaypointDriver : public Component {
public:
    Ref<WaypointPath> path;
    float targetSpeedKmh = 50.0f;
    float lookAhead = 8.0f;  // metres ahead along the path it aims at
    int traceEvery = 25;     // physics steps between speed lines in the trace

    void onStart() override;
    void onPhysics() override;
    void onCollisionEnter(const Collision& collision) override;

private:
    Ref<CarController> car_;
    int steps_ = 0;
};

}  // namespace platform
