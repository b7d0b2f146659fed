// ChaseCamera: a third-person camera that follows a target from behind at a
// distance and height other code can change while it runs. It never shows the
// inside of a wall: a sphere swept from the target toward where it wants to be
// stops it in front of whatever is in between, and it eases back out once the
// way is clear. With `orbit` the player turns it round the target (and with
// `mouseLook`, the mouse alone when the player's controls say so).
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
    float positionDamping = 5.0f;  // 1/s: how quickly it follows the target up and down
    float rotationDamping = 3.0f;  // 1/s: how quickly it swings round behind
    float maxSwingSpeed = 0.0f;    // degrees/s the swing behind never exceeds; 0: no limit

    // Keeping out of geometry (the target's own colliders and triggers never stop it).
    bool avoidGeometry = true;
    float collisionRadius = 0.3f;  // metres of clearance kept from a wall
    float returnRate = 2.5f;       // 1/s: how quickly it eases back out once the way is clear
    // Backed against a wall with less than this share of the boom left, it rises (up to
    // maxPitch) to where there is room, looking down over the target.
    float crampedShare = 0.4f;

    // Orbit: the right stick ("CameraHorizontal", "CameraVertical") or the mouse dragged with
    // its right button held turns it round the target; it swings back behind the target once
    // the target moves and `recentreDelay` seconds have passed without orbit input.
    bool orbit = false;
    // With the player's mouse look on in the controls, the mouse turns an orbiting camera
    // without its button held, and it stays where it is turned (the walking forms' cameras).
    bool mouseLook = false;
    float orbitSpeed = 150.0f;      // degrees/s at full stick
    float mouseSensitivity = 0.3f;  // degrees per pixel
    float recentreDelay = 1.0f;     // seconds
    float minPitch = -10.0f;        // degrees above the horizontal, looking down at the target
    float maxPitch = 60.0f;

    void snap();  // jump straight to the resting place behind the target
    void onStart() override;
    void onEnable() override;  // a camera switched on (again) starts behind its target
    void onLateFrame() override;

    // What the sweep left of the boom this frame, metres from the aim point (tests, tools).
    float reach() const { return reach_; }
    float yawDegrees() const;  // the heading it looks along

private:
    float yaw_ = 0.0f;    // radians, the heading the camera sits behind
    float pitch_ = 0.0f;  // radians above the horizontal
    float aimY_ = 0.0f;   // the aim point's eased height
    float reach_ = 0.0f;  // metres from the aim point, after the sweep
    float lift_ = 0.0f;   // radians the boom is raised over a wall close behind
    float sinceOrbit_ = 1e9f;
    glm::vec3 lastTarget_{0.0f};
    bool placed_ = false;
    void place(float dt);
    // Orbit input of this frame: true when the player turned it.
    bool readOrbit(float dt);
    bool mouseLooking() const;  // `mouseLook` and the player's setting both on
    void swingBehind(float heading, float dt);
    // Metres of the boom from `aim` along `back` that are free of geometry.
    float freeReach(glm::vec3 aim, glm::vec3 back, float boom) const;
    // How far to raise the boom above `pitch` to find room behind the target (0: no need).
    float liftFor(glm::vec3 aim, float pitch, float boom) const;
    glm::vec3 lookAlong(float pitch) const;  // the view direction at the current yaw
};

}  // namespace platform
