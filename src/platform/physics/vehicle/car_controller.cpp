// CarController: the driving model on top of the wheels.
#include "platform/physics/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle/wheel_collider.h"

namespace platform {

namespace {
constexpr float kStandstill = 0.6f;     // m/s: slower than this counts as stopped
constexpr float kReverseDelay = 0.25f;  // seconds held at a standstill before changing direction
constexpr float kCoastBrake = 150.0f;   // N m per wheel: engine braking when nothing is pressed
constexpr float kHoldBrake = 600.0f;    // N m per wheel: parked
}  // namespace

void CarController::setAxes(float horizontal, float vertical) {
    input.steer = std::clamp(horizontal, -1.0f, 1.0f);
    // One axis is split into two pedals, so at most one is pressed: -0.6 gives throttle 0 and
    // brake 0.6.
    input.throttle = std::clamp(vertical, 0.0f, 1.0f);
    input.brake = std::clamp(-vertical, 0.0f, 1.0f);
}

Rigidbody* CarController::body() const { return body_.get(); }

float CarController::speedKmh() const {
    const Rigidbody* rb = body_.get();
    // Uses the whole velocity, sideways and vertical included, and has no sign: 10 m/s in any
    // direction is 36 km/h.
    return rb ? glm::length(rb->velocity()) * 3.6f : 0.0f;
}

float CarController::forwardSpeed() const {
    const Rigidbody* rb = body_.get();
    return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.0f;
}

void CarController::onCreate() {
    body_ = object().getComponentInParent<Rigidbody>();
    findWheels();
}

void CarController::onStart() {
    // Second try, for a body that was not there yet in onCreate().
    if (!body_) body_ = object().getComponentInParent<Rigidbody>();
    applyCentreOfMass();
}

void CarController::applyCentreOfMass() {
    Rigidbody* rb = body_.get();
    if (!rb) return;
    // The marker is converted into the body's space, which is what setCenterOfMass() takes. It is
    // read once per call, so moving it later needs another call.
    if (SceneObject* marker = centreOfMassTransform.get())
        rb->setCenterOfMass(rb->transform().inverseTransformPoint(marker->transform().position()));
    else
        rb->setCenterOfMass(centreOfMass);
}

void CarController::findWheels() {
    // Wheels not named in content are taken from the children by where they sit.
    for (WheelCollider* w : object().getComponentsInChildren<WheelCollider>(true)) {
        // In the car's own space the signs of z and x tell front from rear and right from left,
        // however the car stands in the world.
        const glm::vec3 p = transform().inverseTransformPoint(w->transform().position());
        Ref<WheelCollider>& slot = p.z >= 0 ? (p.x >= 0 ? wheelFrontRight : wheelFrontLeft) : (p.x >= 0 ? wheelRearRight : wheelRearLeft);
        // A filled slot is kept, so wheels named in content win, and after them the first child
        // found in each quarter.
        if (!slot) slot = w;
    }
}

float CarController::engineTorque(float rpm) const {
    // Straight lines between the points, flat beyond both ends; points must be sorted by rising
    // rpm. With the default curve 3000 rpm lies halfway between 230 and 270 and gives 250 N m.
    if (torqueCurve.empty()) return 0.0f;
    if (rpm <= torqueCurve.front().x) return torqueCurve.front().y;
    for (std::size_t i = 1; i < torqueCurve.size(); ++i) {
        const glm::vec2 a = torqueCurve[i - 1], b = torqueCurve[i];
        // The floor of 1 avoids dividing by zero when two points share an rpm.
        if (rpm <= b.x) return a.y + (b.y - a.y) * (rpm - a.x) / std::max(1.0f, b.x - a.x);
    }
    return torqueCurve.back().y;
}

void CarController::chooseDirection(float fwd, float dt) {
    const bool stopped = std::abs(fwd) < kStandstill;
    const float th = input.throttle, br = input.brake;
    // Pressing against the direction of travel at a standstill, for a moment, changes direction.
    const bool wantReverse = br > 0.05f && th <= 0.05f;
    const bool wantForward = th > 0.05f && br <= 0.05f;
    // Out of neutral the throttle engages forward at once, while reverse needs the brake held at a
    // standstill. With steps of 0.02 s, the 0.25 s delay takes 13 steps.
    if (direction_ == 0) {
        if (wantForward) direction_ = 1;
        else if (wantReverse && stopped) standstill_ += dt;
    } else if (direction_ == 1) {
        // Letting go or rolling off restarts the count, so braking to a halt doesn't run straight
        // into reverse.
        if (wantReverse && stopped) standstill_ += dt;
        else standstill_ = 0.0f;
    } else {
        if (wantForward && stopped) standstill_ += dt;
        else standstill_ = 0.0f;
    }
    if (standstill_ >= kReverseDelay) {
        direction_ = wantReverse ? -1 : 1;
        standstill_ = 0.0f;
        gear_ = 0;
    }
    // Stopped with both pedals free means neutral, which lets onPhysics() apply the holding brake.
    if (stopped && th <= 0.05f && br <= 0.05f) direction_ = 0;
}

void CarController::shift(float dt) {
    // No new shift while one is running. The step that ends the timer returns as well, so the next
    // decision sees an engine speed taken from the wheels again, not the free-revving one.
    if (shiftTimer_ > 0.0f) {
        shiftTimer_ -= dt;
        return;
    }
    if (direction_ != 1 || gearRatios.empty()) {
        gear_ = 0;
        return;
    }
    const int last = static_cast<int>(gearRatios.size()) - 1;
    // engineRpm_ is from the previous step. The thresholds must lie further apart than a gear
    // change moves the rpm: 6300 in first (3.2) becomes about 4036 in second (2.05), well above
    // 2800, so it doesn't shift straight back.
    if (engineRpm_ > shiftUpRpm && gear_ < last) {
        ++gear_;
        shiftTimer_ = shiftTime;
    } else if (engineRpm_ < shiftDownRpm && gear_ > 0) {
        --gear_;
        shiftTimer_ = shiftTime * 0.5f;
    }
}

void CarController::applyAntiRoll(WheelCollider* right, WheelCollider* left) {
    Rigidbody* rb = body_.get();
    if (!rb || !right || !left || antiRoll <= 0.0f) return;
    const float travelR = right->suspensionCompression() * right->suspensionDistance;
    const float travelL = left->suspensionCompression() * left->suspensionDistance;
    // Pushes up the more compressed side and pulls down the other. With 0.10 m on the right and
    // 0.06 m on the left, the force is -360 N: left down, right up, against the lean.
    const float force = (travelL - travelR) * antiRoll;
    const glm::vec3 up = transform().up();
    // A wheel in the air has nothing to push against, so its side gets no force.
    if (left->isGrounded()) rb->addForceAtPosition(up * force, left->transform().position());
    if (right->isGrounded()) rb->addForceAtPosition(up * -force, right->transform().position());
}

void CarController::onFrame() {
    if (!readInput) return;
    if (const InputSystem* in = scene().engine().system<InputSystem>())
        setAxes(in->getAxis("Horizontal"), in->getAxis("Vertical"));
}

void CarController::onPhysics() {
    Rigidbody* rb = body_.get();
    if (!rb) return;
    const float dt = static_cast<float>(scene().engine().time().fixedDeltaTime());
    const float fwd = forwardSpeed();
    WheelCollider* fr = wheelFrontRight.get();
    WheelCollider* fl = wheelFrontLeft.get();
    WheelCollider* rr = wheelRearRight.get();
    WheelCollider* rl = wheelRearLeft.get();

    // Must come first: direction_ decides below which pedal drives and which one brakes.
    chooseDirection(fwd, dt);

    // Pedals in the direction of travel drive; against it they brake.
    float drive = 0.0f, brake = 0.0f;
    if (direction_ == 1) {
        drive = input.throttle;
        brake = input.brake;
    } else if (direction_ == -1) {
        // In reverse the pedals swap roles, so holding the brake backs the car up and the throttle
        // slows it.
        drive = input.brake;
        brake = input.throttle;
    } else {
        brake = input.brake;
    }
    throttle_ = std::clamp(drive, 0.0f, 1.0f);
    brake_ = std::clamp(brake, 0.0f, 1.0f);

    // Engine speed follows the driven wheels through the gearbox.
    std::vector<WheelCollider*> driven;
    // Written as "not the other axle" so that 2 matches both lines and drives all wheels.
    if (driveWheels != 1) driven.insert(driven.end(), {fr, fl});
    if (driveWheels != 0) driven.insert(driven.end(), {rr, rl});
    // Missing wheels are dropped, so the average speed and the torque share count only those that
    // exist.
    driven.erase(std::remove(driven.begin(), driven.end(), nullptr), driven.end());
    float wheelRpm = 0.0f;
    for (WheelCollider* w : driven) wheelRpm += std::abs(w->rpm());
    if (!driven.empty()) wheelRpm /= static_cast<float>(driven.size());
    const float ratio = direction_ == -1 ? reverseRatio
                        : gearRatios.empty() ? 1.0f
                                             : gearRatios[static_cast<std::size_t>(std::clamp(gear_, 0, static_cast<int>(gearRatios.size()) - 1))];
    // Runs after ratio was read, so a gear picked here takes effect in the next step. With a
    // shiftTime above zero the clutch is already out in this one.
    shift(dt);
    clutch_ = (shiftTimer_ > 0.0f || direction_ == 0) ? 1.0f : 0.0f;
    // A held clutch overrides the gearbox for this step only, then the flag is used up.
    if (holdClutch_) clutch_ = clutchHold_;
    holdClutch_ = false;
    const bool cut = cutThrottle || cutOnce_;
    cutOnce_ = false;
    const float coupled = wheelRpm * ratio * finalDrive;
    const float freeRev = idleRpm + throttle_ * (maxRpm - idleRpm) * 0.6f;
    // Only a fully disengaged clutch lets the engine rev freely, up to 4560 rpm at full throttle
    // with the defaults. Otherwise the wheels set its speed: 500 wheel rpm in first is 500 * 3.2 *
    // 3.6 = 5760.
    engineRpm_ = std::clamp(clutch_ >= 1.0f ? freeRev : std::max(coupled, idleRpm), idleRpm, maxRpm);

    float torque = 0.0f;
    // Reaching maxRpm cuts the torque, which acts as a rev limiter.
    if (!cut && clutch_ < 1.0f && throttle_ > 0.0f && engineRpm_ < maxRpm) {
        const float cap = direction_ == 1 ? topSpeedKmh : reverseTopSpeedKmh;
        // Fades the drive over the last 4 km/h instead of cutting it: with a cap of 180, half is
        // left at 178 and none at 180.
        const float governor = std::clamp((cap - speedKmh()) / 4.0f, 0.0f, 1.0f);
        // At 4000 rpm and full throttle in first: 270 * 3.2 * 3.6 * 0.85, about 2644 N m, shared
        // by the driven wheels below.
        torque = engineTorque(engineRpm_) * throttle_ * ratio * finalDrive * drivetrainEfficiency * (1.0f - clutch_) * governor;
    }
    const float perWheel = driven.empty() ? 0.0f : torque / static_cast<float>(driven.size()) * static_cast<float>(direction_);
    float brakeTorque = brake_ * maxBrakeTorque;
    // With no pedal applied, a car standing in neutral is held firmly, while a rolling one only
    // feels engine braking.
    if (brake_ <= 0.0f && throttle_ <= 0.0f) brakeTorque = (direction_ == 0 && std::abs(fwd) < kStandstill) ? kHoldBrake : kCoastBrake;

    // Steering tightens with speed so the car stays planted.
    const float speedShare = std::clamp(speedKmh() / std::max(1.0f, topSpeedKmh), 0.0f, 1.0f);
    // At half of top speed the defaults leave 30 * (1 - 0.6 * 0.5) = 21 degrees, and 12 at full
    // speed.
    const float target = std::clamp(input.steer, -1.0f, 1.0f) * maxSteer * (1.0f - (1.0f - highSpeedSteer) * speedShare);
    const float stepMax = steerRate * dt;
    // The wheels turn towards the target at a limited rate: 140 degrees per second is 2.8 per step
    // of 0.02 s.
    steer_ += std::clamp(target - steer_, -stepMax, stepMax);

    for (WheelCollider* w : {fr, fl, rr, rl}) {
        if (!w) continue;
        const bool isDriven = std::find(driven.begin(), driven.end(), w) != driven.end();
        // Zeros are written too, so a wheel that stops being driven doesn't keep its last torque.
        w->motorTorque = isDriven ? perWheel : 0.0f;
        w->brakeTorque = brakeTorque;
        w->steerAngle = (w == fr || w == fl) ? steer_ : 0.0f;
    }

    applyAntiRoll(fr, fl);
    applyAntiRoll(rr, rl);
    const glm::vec3 v = rb->velocity();
    const float speed = glm::length(v);
    if (speed > 0.01f) {
        // Air drag grows with the square of speed; rolling resistance is constant above 1 m/s and
        // fades below it, so it can't jerk a slow car. At 20 m/s that is 168 + 120 = 288 N.
        rb->addForce(-v * (speed * dragCoefficient + rollingResistance / std::max(speed, 1.0f)));
        bool grounded = false;
        for (WheelCollider* w : {fr, fl, rr, rl})
            if (w && w->isGrounded()) grounded = true;
        // Presses along the car's own down axis, 480 N at 20 m/s, and only with a wheel on the
        // ground, so a jump isn't cut short.
        if (grounded) rb->addForce(-transform().up() * (downforce * speed * speed));
    }
}

}  // namespace platform
