// PathFollower: moves its object along a WaypointPath at a speed, facing along
// the path. Several followers may share one path. A kinematic Rigidbody on the
// object is moved through the physics step instead of the frame.
#pragma once

#include "platform/core/component.h"
#include "platform/paths/waypoint_path.h"

namespace platform {

class Rigidbody;

class PathFollower : public Component {
public:
    Ref<WaypointPath> path;
    float speed = 5.0f;           // metres per second of game time
    bool loop = true;             // an open path starts over from its first point
    bool faceAlongPath = true;
    float startDistance = 0.0f;   // where along the path it begins
    float turnRate = 360.0f;      // degrees per second when turning to face the path

    void pause();                 // stays put until resume(); nothing resumes it by itself
    void resume();
    bool isPaused() const { return paused_; }
    bool finished() const { return finished_; }  // reached the end of an open path without loop
    float distance() const { return distance_; }
    void setDistance(float d);    // jump to a distance along the path

    void onStart() override;
    void onFrame() override;
    void onPhysics() override;

private:
    float distance_ = 0.0f;
    bool paused_ = false;
    bool finished_ = false;
    Ref<Rigidbody> body_;
    void advance(float dt, bool physics);
};

}  // namespace platform
