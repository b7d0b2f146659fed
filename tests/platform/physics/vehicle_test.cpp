// The car on flat ground: throttle, speed read-out, brakes, reversing, steering,
// and the handling figures (0-100, top speed, cornering, landing a jump).
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/input/input_system.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/test_car.h"
#include "platform/physics/vehicle/car_controller.h"
#include "platform/physics/vehicle/wheel_collider.h"

using namespace platform;



// Drives a car built by physicstest::buildCar on flat terrain through fixed physics steps, then
// checks CarController's read-outs and the pose of the body. SetUp lets the car settle first, so
// each test starts from rest on the springs. Most tests then feed controls through drive() and
// read speed, gear direction, wheels and transform; one test goes through the input system's keys
// instead. Step counts become seconds at 0.02 s each, so 150 steps are 3 s. The later tests also
// print measured figures and hold them to ranges.
class Vehicle : public physicstest::PhysicsFixture {
protected:
    // Plain pointers to objects the scene created; the fixture fills them in SetUp and deletes
    // none of them.
    SceneObject* car = nullptr;
    CarController* ctl = nullptr;
    Rigidbody* rb = nullptr;

    void SetUp() override {
        PhysicsFixture::SetUp();
        scene();
        // Even at 190 km/h, the upper limit HandlingFigures accepts, 60 s covers about 3.2 km.
        engine->scene().createObject("Ground").addComponent<TerrainCollider>().setFlat(20000.0f);  // room for a minute at top speed
        car = &physicstest::buildCar(engine->scene(), {0, 0.6f, 0});
        ctl = car->getComponent<CarController>();
        rb = car->getComponent<Rigidbody>();
        // Without this wait the tests would start with the car still dropping from its 0.6 spawn
        // height, and the standstill checks would read that motion.
        physicsSteps(150);  // settle on the springs
    }

    // Holds one set of controls for n physics steps, setting them again before each step. Calls
    // with n = 1 let a test look at the car after every step and choose the next input from what
    // it sees. Note that setInput takes steer first, while this takes throttle first.
    void drive(float throttle, float brake, float steer, int n) {
        for (int i = 0; i < n; ++i) {
            ctl->setInput({steer, throttle, brake});
            physicsSteps(1);
        }
    }
};

TEST_F(Vehicle, SettlesOnItsWheelsAndKnowsThem) {
    EXPECT_TRUE(ctl->wheelFrontRight && ctl->wheelFrontLeft && ctl->wheelRearRight && ctl->wheelRearLeft);
    EXPECT_EQ(ctl->wheelFrontRight->object().name(), "WheelFR");
    EXPECT_EQ(ctl->wheelRearLeft->object().name(), "WheelRL");
    for (WheelCollider* w : car->getComponentsInChildren<WheelCollider>()) {
        EXPECT_TRUE(w->isGrounded()) << w->object().name();
        // A spring reading close to 0 or close to 1 fails, so the car has to rest within its
        // suspension travel and not at either end of it.
        EXPECT_GT(w->suspensionCompression(), 0.05f);
        EXPECT_LT(w->suspensionCompression(), 0.95f);
    }
    EXPECT_LT(ctl->speedKmh(), 0.5f) << rb->velocity().x << " " << rb->velocity().y << " " << rb->velocity().z;
    EXPECT_EQ(ctl->gearDirection(), 0);
}

TEST_F(Vehicle, FullThrottleAcceleratesForwardAndSpeedIsBodySpeedTimes3_6) {
    drive(1, 0, 0, 150);
    EXPECT_GT(ctl->speedKmh(), 30.0f);
    EXPECT_EQ(ctl->gearDirection(), 1);
    EXPECT_GT(car->transform().position().z, 5.0f) << "forward is +z";
    EXPECT_NEAR(car->transform().position().x, 0.0f, 0.5f);
    // The read-out is the length of the whole velocity vector, so sideways and vertical motion
    // count too and it has no sign: 10 m/s in any direction reads 36 km/h. Direction has to come
    // from forwardSpeed() or gearDirection().
    EXPECT_FLOAT_EQ(ctl->speedKmh(), glm::length(rb->velocity()) * 3.6f);
    EXPECT_GT(ctl->wheelRearLeft->rpm(), 100.0f);
    EXPECT_GT(ctl->engineRpm(), ctl->idleRpm);
}

TEST_F(Vehicle, ThePlayersCarIsDrivenByTheVirtualAxes) {
    auto& input = engine->addSystem(std::make_unique<InputSystem>(false));
    ctl->readInput = true;
    // Each key is queued once as pressed and never released, so it has to count as held for all
    // 120 steps (2.4 s) for both axes to read full at the end.
    input.queueKey("up", true);
    input.queueKey("right", true);
    for (int i = 0; i < 120; ++i) step(1, 0.02);
    EXPECT_FLOAT_EQ(ctl->input.throttle, 1.0f);
    EXPECT_FLOAT_EQ(ctl->input.steer, 1.0f);
    EXPECT_GT(ctl->speedKmh(), 20.0f);
    EXPECT_GT(car->transform().position().x, 0.5f) << "steering right turns toward +x";
    // Both keys are still down here. With readInput off, the zero throttle has to survive the next
    // step; if the axes were still being read, it would go back toward 1.
    ctl->readInput = false;
    ctl->setInput({0, 0, 0});
    step(1, 0.02);
    EXPECT_FLOAT_EQ(ctl->input.throttle, 0.0f) << "a car not reading input keeps what code set";
}

TEST_F(Vehicle, FullBrakeStopsThenHoldingItReverses) {
    drive(1, 0, 0, 200);
    const float fast = ctl->speedKmh();
    ASSERT_GT(fast, 40.0f);
    int stoppedAfter = -1;
    // Brakes one step at a time and leaves at the first reading under 1 km/h, or gives up after
    // 300 steps (6 s) with stoppedAfter still -1.
    for (int i = 0; i < 300 && stoppedAfter < 0; ++i) {
        drive(0, 1, 0, 1);
        // The gear is checked just on steps still at 1 km/h or more, because below that the same
        // pedal may already be selecting reverse.
        if (ctl->speedKmh() < 1.0f) stoppedAfter = i;
        else EXPECT_EQ(ctl->gearDirection(), 1) << "braking, not reversing, while moving";
    }
    ASSERT_GE(stoppedAfter, 0) << "never stopped from " << fast << " km/h";
    // stoppedAfter is a zero-based index, hence the + 1: leaving at i = 99 means 100 steps, or
    // 2.00 s.
    std::printf("[ figures  ] braking %.0f-0 km/h: %.2f s\n", fast, (stoppedAfter + 1) * 0.02);
    // The same brake input as before, held 2 s longer, now has to move the car backwards.
    drive(0, 1, 0, 100);
    EXPECT_EQ(ctl->gearDirection(), -1);
    EXPECT_LT(ctl->forwardSpeed(), -1.0f) << "holding the brake at a standstill backs up";
    // Ten seconds with no input let the backward roll die out; neutral is expected only once the
    // car has stopped.
    drive(0, 0, 0, 500);
    EXPECT_EQ(ctl->gearDirection(), 0) << "stopped with nothing pressed: neutral";
}

TEST_F(Vehicle, PositiveSteerTurnsRight) {
    // Two seconds straight ahead build up speed first, since a standing car would not turn.
    drive(0.6f, 0, 0, 100);
    drive(0.4f, 0, 1, 100);
    // For a level car forward().x is the sine of the heading, so 0.3 asks for a turn of at least
    // about 17 degrees to the right.
    EXPECT_GT(car->transform().forward().x, 0.3f);
    EXPECT_GT(car->transform().up().y, 0.95f);
}

TEST_F(Vehicle, HandlingFigures) {
    // 0-100 km/h and top speed on the flat.
    int to100 = -1, steps = 0;
    // 3000 steps make the 60 s run. The test for to100 < 0 keeps the first crossing of 100 km/h,
    // and the run goes on to find the top speed.
    for (; steps < 3000; ++steps) {
        drive(1, 0, 0, 1);
        if (to100 < 0 && ctl->speedKmh() >= 100.0f) to100 = steps + 1;
    }
    // This is the speed at the end of the minute, not the highest seen on the way.
    const float top = ctl->speedKmh();
    ASSERT_GT(to100, 0);
    std::printf("[ figures  ] 0-100 km/h: %.2f s, top speed after 60 s: %.1f km/h, gear %d\n", to100 * 0.02, top, ctl->gear() + 1);
    // In steps, the accepted window is about 225 to 400.
    EXPECT_GT(to100 * 0.02, 4.5);
    EXPECT_LT(to100 * 0.02, 8.0);
    EXPECT_GT(top, 165.0f);
    EXPECT_LT(top, 190.0f);
}

TEST_F(Vehicle, CorneringAt60StaysUpright) {
    // Up to 60, then hold it with full lock for 6 s.
    while (ctl->speedKmh() < 60.0f) drive(1, 0, 0, 1);
    float minUp = 1.0f, minSpeed = 1e9f;
    for (int i = 0; i < 300; ++i) {
        // A two-level throttle holds the speed near 60: more when below it, less when at or above
        // it, since full lock keeps scrubbing speed off.
        const float th = ctl->speedKmh() < 60.0f ? 0.8f : 0.2f;
        drive(th, 0, 1, 1);
        // Keeping the lowest value catches a lean that the car recovers from before the end. up.y
        // is the cosine of the tilt, so the 0.95 limit allows about 18 degrees.
        minUp = std::min(minUp, car->transform().up().y);
        minSpeed = std::min(minSpeed, ctl->speedKmh());
    }
    int grounded = 0;
    for (WheelCollider* w : car->getComponentsInChildren<WheelCollider>()) grounded += w->isGrounded();
    std::printf("[ figures  ] full lock at 60 km/h for 6 s: lowest up.y %.3f (roll %.1f deg), wheels down %d, min speed %.0f\n", minUp,
                glm::degrees(std::acos(std::min(1.0f, minUp))), grounded, minSpeed);
    EXPECT_GT(minUp, 0.95f);
    EXPECT_EQ(grounded, 4);
}

TEST_F(Vehicle, LandsASmallJumpWithoutFlipping) {
    // Launched off a lip: airborne at 70 km/h, 1.5 m up, nose up and rolled a little.
    while (ctl->speedKmh() < 70.0f) drive(1, 0, 0, 1);
    // Only the pose is changed here; the car keeps the velocity it had on the ground, which makes
    // this a launch and not a drop.
    car->transform().setPosition(car->transform().position() + glm::vec3(0, 1.5f, 0));
    // Multiplying on the right applies the tilt in the car's own axes, whatever its heading. From
    // level, 8 and 6 degrees leave up.y at about 0.985.
    car->transform().setRotation(car->transform().rotation() * quatFromEuler({-8, 0, 6}));
    // The spin is written in the car's axes and turned into world axes with the new rotation, so
    // this has to follow setRotation.
    rb->setAngularVelocity(car->transform().rotation() * glm::vec3(-0.4f, 0, 0.3f));
    float minUp = 1.0f;
    for (int i = 0; i < 200; ++i) {
        drive(0.3f, 0, 0, 1);
        minUp = std::min(minUp, car->transform().up().y);
    }
    std::printf("[ figures  ] jump from 1.5 m at 70 km/h: lowest up.y %.3f, up.y after 4 s %.3f\n", minUp, car->transform().up().y);
    // Two limits: after 4 s the car must be within about 11 degrees of upright, while at its worst
    // during the landing it may tilt up to about 37.
    EXPECT_GT(car->transform().up().y, 0.98f);
    EXPECT_GT(minUp, 0.8f);
    int grounded = 0;
    for (WheelCollider* w : car->getComponentsInChildren<WheelCollider>()) grounded += w->isGrounded();
    EXPECT_EQ(grounded, 4);
}
