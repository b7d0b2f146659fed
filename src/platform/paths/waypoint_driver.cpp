// WaypointDriver: pure-pursuit steering toward a point ahead on the path.
#include "platform/paths/waypoint_driver.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/vehicle/car_controller.h"

namespace platform {

// Drives a car round a path by setting its steering, throttle and brake anew in each physics step.
// onStart finds the CarController on the same object, and without it or a path onPhysics does
// nothing. The path supplies the aim point, the car its speed, and the results go out through
// setInput and the trace.
void WaypointDriver::onStart() { car_ = object().getComponent<CarController>(); }

void WaypointDriver::onPhysics() {
    CarController* car = car_.get();
    WaypointPath* p = path.get();
    if (!car || !p) return;
    const glm::vec3 pos = transform().position();
    // On a closed path the look-ahead wraps past the join. On an open one it is clamped, so near
    // the end the aim settles on the last point.
    const glm::vec3 aim = p->positionAt(p->nearestDistance(pos) + lookAhead);
    const glm::vec3 local = transform().inverseTransformDirection(aim - pos);
    const float angle = std::atan2(local.x, local.z);  // positive: aim is to the right
    CarInput in;
    // Steering is a share of the car's full lock: with maxSteer 30, an aim 15 degrees to the right
    // gives 0.5.
    in.steer = std::clamp(angle / glm::radians(car->maxSteer), -1.0f, 1.0f);
    // Ease off for tight corners.
    const float wanted = targetSpeedKmh * (1.0f - 0.5f * std::min(1.0f, std::abs(angle) / 0.8f));
    // With a target of 50 and an angle of 0.4 rad, wanted is 37.5. At 30 km/h the throttle is
    // 0.75, and at 50 the brake is 0.625, cut to 0.6. From wanted up to 5 km/h above it the car
    // coasts, which keeps it from flicking between the two.
    const float speed = car->speedKmh();
    if (speed < wanted)
        in.throttle = std::clamp((wanted - speed) / 10.0f, 0.2f, 1.0f);
    else if (speed > wanted + 5.0f)
        in.brake = std::clamp((speed - wanted) / 20.0f, 0.0f, 0.6f);
    car->setInput(in);
    // Steps are counted only while tracing is on. With 25, lines come at steps 25, 50 and so on.
    if (traceEvery > 0 && ++steps_ % traceEvery == 0) {
        scene().engine().trace("physics", [&](nlohmann::json& f) {
            f["event"] = "car";
            f["object"] = object().path();
            f["speed_kmh"] = speed;
            f["gear"] = car->gear() + 1;
            f["direction"] = car->gearDirection();
            f["position"] = {pos.x, pos.y, pos.z};
        });
    }
}

void WaypointDriver::onCollisionEnter(const Collision& c) {
    scene().engine().trace("physics", [&](nlohmann::json& f) {
        f["event"] = "collision";
        f["object"] = object().path();
        // A collision without another object is traced with an empty name.
        f["other"] = c.otherObject ? c.otherObject->path() : std::string();
        f["impact_speed"] = glm::length(c.relativeVelocity);
        f["point"] = {c.point.x, c.point.y, c.point.z};
    });
}

}  // namespace platform
