// aircontrol: boost force and its 200 km/h cut, the standstill throttle assist,
// air time, the long-jump spin stop and nose nudge, the camera zoom limits,
// brake damping, the cut-throttle rule, the nitro pick at start and Spdup2.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "combat/aircontrol.h"
#include "game/level/motor_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/test_car.h"
#include "platform/physics/vehicle/wheel_collider.h"

using namespace platform;

namespace {

// Drives the assists on a real car and reads the effect from its body, controller, camera and
// nitro object. The Spdup and Spddown calls stand for the buttons and set the state; onFrame then
// counts wheels, air time and zoom, and onPhysics applies boost, damping and the air correction.
// Tests either step the engine or call these two directly, when nothing else may move the car in
// between. Each test calls build first, since it fills the pointers the rest relies on.
class AirControl : public motortest::MotorFixture {
protected:
    SceneObject* car = nullptr;
    CarController* ctl = nullptr;
    Rigidbody* rb = nullptr;
    ChaseCamera* chase = nullptr;
    aircontrol* ac = nullptr;
    SceneObject* nitro = nullptr;

    // A 1200 kg car with four wheels at `at`, its chase camera and the assists on a manager.
    void build(glm::vec3 at, bool withGround = true) {
        scene();
        Scene& s = engine->scene();
        // Without ground the car falls freely, so wheel forces cannot disturb the measured speeds.
        if (withGround) s.createObject("Ground").addComponent<TerrainCollider>().setFlat(20000.0f);
        car = &physicstest::buildCar(s, at);
        rb = car->getComponent<Rigidbody>();
        ctl = car->getComponent<CarController>();
        SceneObject& cam = s.createObject("CarCamera");
        chase = &cam.addComponent<ChaseCamera>();
        chase->target = car;
        nitro = &s.createObject("Nitro");
        // Starts switched off, so that a test can see the boost switch it on.
        nitro->setActive(false);
        SceneObject& manager = s.createObject("Manager");
        ac = &manager.addComponent<aircontrol>();
        ac->Car = car;
        ac->carnitro = nitro;
    }

    // The axis must have length 1 for the result to be in metres per second.
    float speedAlong(glm::vec3 axis) const { return glm::dot(rb->velocity(), axis); }
};

TEST_F(AirControl, DefaultsAndTheStaticInstance) {
    aircontrol fresh;
    EXPECT_EQ(fresh.DampingVelocity, 5.0f);
    EXPECT_EQ(fresh.boostAmount(), 25.0f);
    EXPECT_FALSE(fresh.boost || fresh.braking() || fresh.gasHeld() || fresh.clutchReleased() || fresh.airArmed());
    EXPECT_EQ(fresh.zoomDistance(), 0.0f);
    EXPECT_EQ(fresh.airtime, 0.0f);
    build({0, 0.6f, 0});
    physicsSteps(1);
    EXPECT_EQ(aircontrol::ins.get(), ac);
    // The removal takes effect with the next step, which is why one is run before ins is read.
    engine->scene().destroy(ac->object(), 0.0);
    physicsSteps(1);
    EXPECT_FALSE(aircontrol::ins) << "a destroyed controller reads as none";
}

TEST_F(AirControl, BoostPushes25AlongTheCentreOfMassForwardInAcceleration) {
    build({0, 50, 0}, false);  // in the air: no wheel forces
    // The centre-of-mass marker faces +x, the car +z: the push follows the marker.
    SceneObject& com = engine->scene().createObject("Com", car);
    com.transform().setLocalRotation(glm::quat(glm::radians(glm::vec3(0, 90, 0))));
    ctl->centreOfMassTransform = &com;
    rb->setMass(3000.0f);  // mass must not matter
    physicsSteps(1);
    ac->Spdup();
    const float vx = speedAlong({1, 0, 0}), vz = speedAlong({0, 0, 1});
    physicsSteps(1);
    // One step of 0.02 s at 25 m/s² adds 0.5 m/s. A push given as a force would be divided by the
    // 3000 kg and hardly show.
    EXPECT_NEAR(speedAlong({1, 0, 0}) - vx, 25.0f * 0.02f, 0.01f);
    EXPECT_NEAR(speedAlong({0, 0, 1}) - vz, 0.0f, 0.01f);
}

TEST_F(AirControl, Above200TheBoostStopsFromTheNextStep) {
    build({0, 50, 0}, false);
    physicsSteps(1);
    ac->Spdup();
    // Speeds are set in metres per second, so km/h is divided by 3.6: 201 km/h is 55.8 m/s.
    rb->setVelocity({0, 0, 201.0f / 3.6f});
    float v = speedAlong({0, 0, 1});
    physicsSteps(1);  // the amount left by the previous step still pushes
    // A full push adds 0.5 m/s in a step; the bound of 0.4 leaves room for drag.
    EXPECT_GT(speedAlong({0, 0, 1}) - v, 0.4f);
    EXPECT_EQ(ac->boostAmount(), 0.0f);
    v = speedAlong({0, 0, 1});
    physicsSteps(1);
    EXPECT_LT(speedAlong({0, 0, 1}) - v, 0.0f) << "only drag now";
    rb->setVelocity({0, 0, 199.0f / 3.6f});
    // The push comes before the speed check within a step, so this one restores the amount and the
    // next is the first to push again.
    physicsSteps(1);
    EXPECT_EQ(ac->boostAmount(), 25.0f);
    v = speedAlong({0, 0, 1});
    physicsSteps(1);
    EXPECT_GT(speedAlong({0, 0, 1}) - v, 0.4f) << "back at or below 200: pushed again";
}

TEST_F(AirControl, BoostAtStandstillStartsWaitforsecEachStepAndHoldsThrottle) {
    build({0, 0.6f, 0});
    physicsSteps(150);  // settle
    ASSERT_LT(ctl->speedKmh(), 1.0f);
    ac->Spdup();
    // Compared as a difference, so routines already running do not matter.
    const std::size_t before = engine->routines().running();
    // Called directly, so no frame passes and the routines started here cannot resume yet.
    ac->onPhysics();
    ac->onPhysics();
    EXPECT_EQ(engine->routines().running(), before + 2) << "a new instance every step, none merged";
    EXPECT_FALSE(ac->gasHeld()) << "not before one has resumed";
    EXPECT_EQ(ctl->input.throttle, 0.0f);
    step(1, 0.0);  // a frame with no physics step: the routines resume
    EXPECT_TRUE(ac->gasHeld());
    // The held gas is used first and cleared at the end of the same call, so throttle reads 1
    // while gasHeld is already false.
    ac->onPhysics();
    EXPECT_EQ(ctl->input.throttle, 1.0f);
    EXPECT_EQ(ctl->clutch(), 0.0f);
    EXPECT_FALSE(ac->gasHeld()) << "a step that ends below 1 km/h clears it";
    // Driven on by boost and throttle, the car gets going.
    physicsSteps(60);
    EXPECT_GT(ctl->speedKmh(), 10.0f);
}

TEST_F(AirControl, AirtimeGrowsOnlyWithAllFourOffAndResetsOnlyWithAllFourDown) {
    build({0, 0.6f, 0});
    physicsSteps(150);
    std::vector<WheelCollider*> wheels = {ctl->wheelFrontRight.get(), ctl->wheelFrontLeft.get(), ctl->wheelRearRight.get(),
                                          ctl->wheelRearLeft.get()};
    for (int off = 1; off <= 3; ++off) {
        SCOPED_TRACE(off);
        // Switches off the first `off` wheels; a switched-off wheel counts as off the ground while
        // the car itself stays where it is.
        for (int i = 0; i < 4; ++i) wheels[i]->object().setActive(i >= off);
        physicsSteps(1);
        // A value other than zero shows both a reset and any growth.
        ac->airtime = 0.7f;
        step(1, 0.02);
        EXPECT_EQ(ac->wheelsOffGround(), off);
        EXPECT_EQ(ac->airtime, 0.7f) << "neither grows nor resets";
    }
    for (WheelCollider* w : wheels) w->object().setActive(true);
    // Gives the car time to settle on all four wheels again.
    physicsSteps(20);
    step(1, 0.02);
    EXPECT_EQ(ac->wheelsOffGround(), 0);
    EXPECT_EQ(ac->airtime, 0.0f);
    car->transform().setPosition({0, 60, 0});
    physicsSteps(1);
    // Cleared after the physics step, so that just the five frames below count: 5 x 0.02 = 0.1 s.
    ac->airtime = 0.0f;
    step(5, 0.02);
    EXPECT_EQ(ac->wheelsOffGround(), 4);
    EXPECT_NEAR(ac->airtime, 0.1f, 1e-4f);
}

TEST_F(AirControl, LongBoostedJumpZeroesSpinOnceThenNudgesTheNoseWithTheSignOfW) {
    const struct {
        const char* name;
        glm::quat q;  // (w, x, y, z)
        bool nudged;
    } cases[] = {{"w > 0", glm::quat(1, 0, 0, 0), true},
                 {"w < 0", glm::quat(-1, 0, 0, 0), true},
                 {"w = 0", glm::quat(0, 0, 1, 0), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts over with a new engine; the input system has to be added again before
        // build.
        PhysicsFixture::SetUp();
        input = &engine->addSystem(std::make_unique<InputSystem>(false));
        build({0, 50, 0}, false);
        physicsSteps(1);
        ac->Spdup();
        // Counts the wheels as off the ground. The air time is set after this call, which would
        // otherwise change it.
        ac->onFrame();
        ASSERT_EQ(ac->wheelsOffGround(), 4);
        ac->airtime = 0.6f;
        car->transform().setRotation(c.q);
        rb->setAngularVelocity({1, 2, 3});
        const glm::vec3 f0 = car->transform().forward();
        ac->onPhysics();
        EXPECT_EQ(rb->angularVelocity(), glm::vec3(0.0f)) << "spin stopped";
        EXPECT_FALSE(ac->airArmed());
        const glm::vec3 f1 = car->transform().forward();
        // The drop of the forward vector's height gives the angle, positive for nose down.
        const float tilt = glm::degrees(std::asin(glm::clamp(f0.y - f1.y, -1.0f, 1.0f)));
        if (c.nudged) {
            // The nudge puts 0.0025 on x beside a w of 1. Half the angle then has the tangent
            // 0.0025, which makes about 0.29 degrees in all.
            EXPECT_NEAR(tilt, glm::degrees(2.0f * std::atan(0.0025f)), 0.01f) << "nose down, the same for q and -q";
            const glm::quat q = car->transform().rotation();
            // Normalising divides by the new length. The sign of x follows w, hence the absolute
            // value.
            EXPECT_NEAR(std::abs(q.x), 0.0025f / std::sqrt(1.0f + 0.0025f * 0.0025f), 1e-5f);
        } else {
            EXPECT_NEAR(glm::length(f1 - f0), 0.0f, 1e-6f) << "no nudge at w = 0";
        }
        // Later steps keep nudging but never zero the spin again.
        rb->setAngularVelocity({0, 1, 0});
        ac->onPhysics();
        EXPECT_EQ(rb->angularVelocity(), glm::vec3(0, 1, 0));
    }
}

TEST_F(AirControl, NoCorrectionWithinHalfASecondOrWithoutBoost) {
    build({0, 50, 0}, false);
    physicsSteps(1);
    // All four wheels are counted as off here, so what holds the correction back is the air time,
    // and further down the missing boost.
    ac->onFrame();
    ac->airtime = 0.5f;  // not strictly above
    ac->Spdup();
    rb->setAngularVelocity({1, 0, 0});
    ac->onPhysics();
    EXPECT_EQ(rb->angularVelocity(), glm::vec3(1, 0, 0));
    // Well past the half second, so the spin is kept because Spdup1 has ended the boost.
    ac->airtime = 2.0f;
    ac->Spdup1();
    ac->onPhysics();
    EXPECT_EQ(rb->angularVelocity(), glm::vec3(1, 0, 0));
}

TEST_F(AirControl, ZoomMovesAFixedStepPerFrameBetweenTheLimits) {
    const struct {
        float start;
        // A start of 16 is already beyond the outer limit of 15 and is left alone, not pulled
        // back.
        float peak;  // after zooming out for long enough
    } cases[] = {{16.0f, 16.0f}, {14.0f, 15.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        PhysicsFixture::SetUp();
        input = &engine->addSystem(std::make_unique<InputSystem>(false));
        build({0, 0.6f, 0});
        chase->distance = c.start;
        ac->Spdup();
        EXPECT_EQ(ac->zoomDistance(), c.start);
        // The frame lasts no time at all and still moves the camera, so the zoom depends on the
        // number of frames and not on their length.
        step(1, 0.0);
        if (c.start < 15.0f) {
            EXPECT_NEAR(chase->distance, c.start + 0.05f, 1e-4f) << "0.05 a frame";
        }
        // From 14 the limit is reached after about 20 frames; unlimited, 101 frames would end at
        // 19.05.
        step(100, 0.0);
        // The limit is checked before moving, so the distance may end up to one step of 0.05 past
        // it.
        EXPECT_NEAR(chase->distance, c.peak, 0.051f);
        EXPECT_GE(chase->distance, c.peak - 1e-3f);
        ac->Spdup1();
        step(200, 0.0);
        // The last step starts at 12 or just above and lands no lower than about 11.95.
        EXPECT_LT(chase->distance, 12.0f) << "zooms in until below 12";
        EXPECT_GT(chase->distance, 11.94f) << "and stops there";
        EXPECT_TRUE(ac->zoomingIn());
    }
}

TEST_F(AirControl, BrakeDampsTowardACrawlOnlyInAForwardGear) {
    build({0, 0.6f, 0});
    physicsSteps(150);
    // Two seconds of throttle bring the gearbox into a forward gear, which the damping depends on.
    for (int i = 0; i < 100; ++i) {
        ctl->setInput({0, 1, 0});
        physicsSteps(1);
    }
    ASSERT_EQ(ctl->gearDirection(), 1);
    ac->Spddown();
    // Set by hand just before the direct call, so the result comes from the damping alone.
    rb->setVelocity({0, 0, 20});
    ac->onPhysics();
    // t = 0.02 x 5; forward is +z: 20 + (1 - 20) x 0.1.
    EXPECT_NEAR(rb->velocity().z, 18.1f, 1e-3f);

    // Reversing: no damping.
    ac->Spddown1();
    // Stops as soon as reverse is in, and after 300 steps at the latest; the assertion below
    // catches a gearbox that never got there.
    for (int i = 0; i < 300 && ctl->gearDirection() != -1; ++i) {
        ctl->setInput({0, 0, 1});
        physicsSteps(1);
    }
    ASSERT_EQ(ctl->gearDirection(), -1);
    ac->Spddown();
    // 2 m/s backwards is 7.2 km/h, under the 10 km/h at which the clutch comes out.
    rb->setVelocity({0, 0, -2});
    ac->onPhysics();
    EXPECT_EQ(rb->velocity(), glm::vec3(0, 0, -2));
    EXPECT_EQ(ctl->clutch(), 1.0f) << "below 10 km/h the clutch is out";
}

TEST_F(AirControl, BrakeAssistReengagesTheClutchAfterOneSecondOutsideAForwardGear) {
    build({0, 0.6f, 0});
    physicsSteps(150);
    ASSERT_EQ(ctl->gearDirection(), 0);  // neutral at rest
    ac->Spddown();
    physicsSteps(40);  // 0.8 s
    EXPECT_FALSE(ac->clutchReleased());
    // 55 steps make 1.1 s in all, just past the one second.
    physicsSteps(15);
    EXPECT_TRUE(ac->clutchReleased()) << "set 1 s after the first step with the clutch out";
}

TEST_F(AirControl, CutThrottleAtFullBrakeAbove60) {
    // 0.99 shows that nearly full braking is not enough; 61 and 59 lie on either side of the 60
    // km/h limit.
    const struct {
        float brake;
        float kmh;
        bool cut;
    } cases[] = {{1.0f, 72.0f, true}, {0.99f, 72.0f, false}, {1.0f, 61.0f, true}, {1.0f, 59.0f, false}};
    build({0, 50, 0}, false);
    physicsSteps(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.brake) + " at " + std::to_string(c.kmh));
        // The brake is released first, or the step below would ask for a new cut.
        ctl->input.brake = 0.0f;
        physicsSteps(1);  // the package uses up any earlier cut
        ASSERT_FALSE(ctl->throttleCutPending());
        ctl->input.brake = c.brake;
        rb->setVelocity({0, 0, c.kmh / 3.6f});
        ac->onPhysics();
        EXPECT_EQ(ctl->throttleCutPending(), c.cut);
    }
}

TEST_F(AirControl, NitroComesFromTheLastActiveCarsFirstChild) {
    build({0, 0.6f, 0});
    Scene& s = engine->scene();
    SceneObject& a = s.createObject("BodyA");
    SceneObject& an = s.createObject("NitroA", &a);
    SceneObject& b = s.createObject("BodyB");
    s.createObject("NitroB", &b);
    b.setActive(false);
    SceneObject& c = s.createObject("BodyC");  // active but without a nitro child
    // BodyB is passed over as inactive. BodyC is the last active one but has no child, so it costs
    // a warning and the pick from BodyA stands.
    ac->Cars = {&a, &b, &c};
    physicsSteps(1);
    EXPECT_EQ(ac->carnitro.get(), &an);
    EXPECT_EQ(warningsTagged("aircontrol"), 1);
}

TEST_F(AirControl, NoActiveCarKeepsTheAuthoredNitro) {
    build({0, 0.6f, 0});
    SceneObject& b = engine->scene().createObject("BodyB");
    engine->scene().createObject("NitroB", &b);
    b.setActive(false);
    ac->Cars = {&b};
    physicsSteps(1);
    EXPECT_EQ(ac->carnitro.get(), nitro);
}

TEST_F(AirControl, BoostButtonsShowTheNitroAndSpdup2EndsBoostHalfASecondLater) {
    build({0, 0.6f, 0});
    physicsSteps(1);
    ac->Spdup();
    EXPECT_TRUE(ac->boost && ac->airArmed() && ac->zoomingOut() && !ac->zoomingIn());
    EXPECT_TRUE(nitro->activeSelf());
    ac->Spdup2();
    // The two runs end 0.4 s and 0.52 s after Spdup2, either side of its half second.
    step(20, 0.02);  // 0.4 s
    EXPECT_TRUE(ac->boost);
    step(6, 0.02);
    EXPECT_FALSE(ac->boost);
    EXPECT_FALSE(nitro->activeSelf());
    EXPECT_TRUE(ac->zoomingIn() && !ac->zoomingOut() && !ac->airArmed());
}

}  // namespace
