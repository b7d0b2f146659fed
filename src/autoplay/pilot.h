// Pilots: what a player does with the stick and the buttons to take each form along a way.
// Pure functions of what is on screen (the form's pose and speed, the camera's view) and the
// way ahead; the bot turns their answers into input.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace autoplay {

// One frame of a player's hands: the stick, and the held Jump ("Up" in the flying car),
// Descend ("Down") and Crouch buttons.
struct Controls {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    bool jump = false;
    bool descend = false;
};

// A way to follow: the points still ahead, with the form's position where it joined them.
class Track {
public:
    Track() = default;
    Track(glm::vec3 start, std::vector<glm::vec3> points);

    bool empty() const { return points_.size() < 2; }
    // Moves the progress up to p (never back); call each frame before asking.
    void advance(glm::vec3 p);
    // The point `ahead` metres on from where p projects onto the way (flat distances).
    glm::vec3 lookahead(glm::vec3 p, float ahead) const;
    // The next turn of more than `minDegrees` beyond p: its distance and its angle; the
    // end of the way counts as no turn (distance to the end, 0 degrees).
    struct Turn {
        float distance = 0.0f;
        float degrees = 0.0f;
    };
    Turn nextTurn(glm::vec3 p, float minDegrees) const;
    // Metres from p to the end of the way.
    float remaining(glm::vec3 p) const;
    // How far p is from the way (flat).
    float offTrack(glm::vec3 p) const;
    glm::vec3 end() const { return points_.empty() ? glm::vec3(0.0f) : points_.back(); }
    const std::vector<glm::vec3>& points() const { return points_; }
    std::size_t segment() const { return seg_; }

private:
    std::vector<glm::vec3> points_;  // the start first
    std::size_t seg_ = 0;            // the segment p is on (points_[seg_] .. points_[seg_ + 1])
    float along_ = 0.0f;             // metres along that segment

    glm::vec3 project(glm::vec3 p, std::size_t seg, float* along) const;
};

// The robot and the tiger: the stick pushed toward `target`, as seen through the camera
// (its forward and right, flattened). Full deflection unless within `slowWithin` metres.
Controls walkToward(glm::vec3 position, glm::vec3 target, glm::vec3 camForward, glm::vec3 camRight,
                    float slowWithin = 0.0f);

// The car as its driver feels it.
struct CarFeel {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    float speed = 0.0f;            // m/s along forward (negative backing up)
    float maxSteer = 30.0f;        // degrees of the front wheels at a standstill
    float highSpeedSteer = 0.4f;   // share of it left at top speed
    float topSpeedKmh = 180.0f;
    float wheelBase = 2.65f;
};

// Speeds the bot drives at, m/s.
struct DrivingStyle {
    float cruise = 24.0f;      // on a straight
    float rightAngle = 8.0f;   // through a 90 degree turn
    float braking = 6.0f;      // m/s^2 the bot plans to slow by
    float endSpeed = 30.0f;    // at the end of the way (no stop needed: a coin or a beacon)
};

// What the driver sees of the way just ahead: how far the nearest fixed thing is straight on
// and a little to each side (`reach` when nothing is).
struct Whiskers {
    float reach = 0.0f;  // 0: not looked
    float left = 0.0f;
    float centre = 0.0f;
    float right = 0.0f;
};

// The car along a track: pure pursuit for the wheel, a speed plan from the turns ahead for
// the pedals (Vertical > 0 throttle, < 0 brake); something fixed ahead turns it to the freer
// side and slows it.
Controls driveAlong(const CarFeel& car, const Track& track, const DrivingStyle& style = {}, const Whiskers& ahead = {});

// The wanted speed at p on the track under a style.
float plannedSpeed(const CarFeel& car, const Track& track, const DrivingStyle& style);

// The flying car: turn (Horizontal), fly on (Vertical) and climb or sink (Up / Down) toward
// `target` at the height `altitude`; `blocked` when something stands in the way ahead
// (climb before going on).
struct FlyerFeel {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    float yawSpeed = 90.0f;       // degrees per second at full stick
    float forwardSpeed = 22.0f;   // m/s at full stick
};
Controls flyToward(const FlyerFeel& flyer, glm::vec3 target, float altitude, bool blocked, float slowWithin = 12.0f);

// The signed angle (degrees, right positive) from `forward` to the direction `to`, on the ground plane.
float headingError(glm::vec3 forward, glm::vec3 to);

}  // namespace autoplay
