// CarController: drives a Rigidbody on four WheelColliders like an automatic
// car: torque curve, gears that shift themselves, clutch, brakes, steering that
// tightens with speed, anti-roll bars, drag and downforce.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace platform {

class Rigidbody;
class WheelCollider;
class Registry;

// What the driver asks for this step; the input layer fills it from its axes.
struct CarInput {
    float steer = 0.0f;     // -1 left .. 1 right
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1 (at a standstill, holding it reverses)
};

class CarController : public Component {
public:
    // ---- tuning (authored) ----
    std::vector<glm::vec2> torqueCurve{{800, 160}, {2000, 230}, {4000, 270}, {5500, 255}, {7000, 200}};  // (rpm, N m)
    std::vector<float> gearRatios{3.2f, 2.05f, 1.45f, 1.1f, 0.88f, 0.72f};
    float reverseRatio = 3.0f;
    float finalDrive = 3.6f;
    float idleRpm = 900.0f;
    float maxRpm = 7000.0f;
    float shiftUpRpm = 6300.0f;
    float shiftDownRpm = 2800.0f;
    float shiftTime = 0.2f;          // seconds the clutch is out per shift
    float drivetrainEfficiency = 0.85f;
    int driveWheels = 1;             // 0 front, 1 rear, 2 all
    float maxBrakeTorque = 1000.0f;  // N m per wheel at full brake (about 1 g on four wheels)
    float maxSteer = 30.0f;          // degrees at low speed
    float highSpeedSteer = 0.4f;     // share of maxSteer left at top speed
    float steerRate = 140.0f;        // degrees per second the wheels turn
    float topSpeedKmh = 180.0f;      // governed top speed without boost
    float reverseTopSpeedKmh = 35.0f;
    float dragCoefficient = 0.42f;   // N per (m/s)^2
    float downforce = 1.2f;          // N per (m/s)^2
    float rollingResistance = 120.0f;
    float antiRoll = 9000.0f;        // N per metre of travel difference across an axle
    glm::vec3 centreOfMass{0.0f, -0.25f, 0.05f};  // in the car's space, when no transform is given
    ObjectRef centreOfMassTransform;               // optional marker object for the centre of mass
    Ref<WheelCollider> wheelFrontRight, wheelFrontLeft, wheelRearRight, wheelRearLeft;

    // ---- driving ----
    CarInput input;
    // The player's car: every frame the virtual axes "Horizontal" / "Vertical" become its
    // input (through setAxes). Assists that write the input in a physics step win until
    // the next frame.
    bool readInput = false;
    bool cutThrottle = false;  // no drive (airborne, boost, scripted)
    void setInput(const CarInput& in) { input = in; }
    // From the virtual axes: Horizontal steers, Vertical > 0 is throttle, < 0 is brake.
    void setAxes(float horizontal, float vertical);
    // Holds the clutch at c (1 = disengaged) through the next physics step; then the gearbox decides again.
    void setClutch(float c) { clutch_ = c; clutchHold_ = c; holdClutch_ = true; }
    // Cuts the drive for the next physics step only (assists that must not latch it).
    void cutThrottleOnce() { cutOnce_ = true; }
    bool throttleCutPending() const { return cutOnce_; }  // a one-step cut not yet used

    float throttle() const { return throttle_; }   // applied drive 0..1 this step
    float brake() const { return brake_; }         // applied brake 0..1 this step
    float clutch() const { return clutch_; }       // 1 = drive disengaged
    int gearDirection() const { return direction_; }  // 1 forward, -1 reverse, 0 neutral
    int gear() const { return gear_; }             // 0-based forward gear
    float engineRpm() const { return engineRpm_; }
    float steerAngle() const { return steer_; }
    float speedKmh() const;                        // body speed x 3.6
    float forwardSpeed() const;                    // m/s along the car's forward, signed
    Rigidbody* body() const;
    void applyCentreOfMass();                      // re-reads the centre of mass setting

    void onCreate() override;
    void onStart() override;
    void onPhysics() override;
    void onFrame() override;

private:
    int direction_ = 0;
    int gear_ = 0;
    float throttle_ = 0.0f, brake_ = 0.0f, clutch_ = 1.0f;
    float clutchHold_ = 1.0f;
    bool holdClutch_ = false;
    bool cutOnce_ = false;
    float engineRpm_ = 900.0f;
    float steer_ = 0.0f;
    float shiftTimer_ = 0.0f;
    float standstill_ = 0.0f;
    Ref<Rigidbody> body_;

    void findWheels();
    float engineTorque(float rpm) const;
    void chooseDirection(float fwd, float dt);
    void shift(float dt);
    void applyAntiRoll(WheelCollider* right, WheelCollider* left);
};

}  // namespace platform
