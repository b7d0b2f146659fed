// The flying car: climbs on "Jump", descends on "c" down to its clearance, yaws and
// banks on "Horizontal", flies along its heading on "Vertical", hovers when idle,
// and hands gravity back when it lands as the car.
#include <gtest/gtest.h>

#include <cmath>

#include "level/flyingcontrol.h"
#include "motor_fixture.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

using namespace platform;

namespace {

// Puts one car at height 10 facing +z, steers it through key() and stick(), and reads its
// transform and rigidbody back after a number of physics steps. One step is 0.02 s, so 50 steps
// make 1 s.
class FlyingCar : public motortest::MotorFixture {
protected:
    SceneObject* car = nullptr;
    flyingcontrol* fly = nullptr;
    Rigidbody* rb = nullptr;

    void SetUp() override {
        MotorFixture::SetUp();
        load(R"({"objects":[
          {"name":"FlyingCar","position":[0,10,0],"components":[
            {"type":"Rigidbody","mass":900},
            {"type":"BoxCollider","size":[1.8,0.8,4]},
            {"type":"flyingcontrol","minHeight":2.0}],
           "children":[{"name":"Model"}]}]})");
        ground();
        car = obj("/FlyingCar");
        ASSERT_NE(car, nullptr);
        fly = car->getComponent<flyingcontrol>();
        rb = car->getComponent<Rigidbody>();
        // The turn test reads the lean from this child, so it has to be assigned before the first
        // step.
        fly->body = car->find("Model");
        physicsSteps(1);
    }
    // Heading taken from the forward vector: 0 along +z, and 90 along +x because atan2(1, 0) is 90
    // degrees.
    float yawDegrees() const {
        const glm::vec3 f = car->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST_F(FlyingCar, HoversInPlaceWhenIdle) {
    EXPECT_FALSE(rb->useGravity()) << "no gravity while flying";
    const glm::vec3 p0 = car->transform().position();
    physicsSteps(100);
    EXPECT_NEAR(glm::length(car->transform().position() - p0), 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 0.01f);
}

TEST_F(FlyingCar, ClimbsWhileJumpIsHeldAndDescendsOnCToItsClearance) {
    const float y0 = car->transform().position().y;
    key("space", true);
    physicsSteps(100);  // 2 s
    const float y1 = car->transform().position().y;
    EXPECT_GT(y1 - y0, 8.0f) << "climbs at up to 8 m/s, eased in";
    key("space", false);
    // Two seconds let the climb ease out before the height is sampled; the next 50 steps then show
    // that it does not drift.
    physicsSteps(100);
    const float held = car->transform().position().y;
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f) << "hovers once released";
    physicsSteps(50);
    EXPECT_NEAR(car->transform().position().y, held, 0.05f) << "and keeps its height";
    key("c", true);
    physicsSteps(500);
    EXPECT_NEAR(fly->heightAboveGround(), 2.0f, 0.3f) << "stops at the clearance above the ground";
    // Checked on the transform as well, so a wrong reading from heightAboveGround() cannot pass
    // alone.
    EXPECT_GT(car->transform().position().y, 1.5f);
}

TEST_F(FlyingCar, YawsAndBanksIntoTheTurnAndFliesAlongItsHeading) {
    stick(1.0f, 0.0f);
    physicsSteps(50);  // 1 s at 90 deg/s
    EXPECT_NEAR(yawDegrees(), 90.0f, 1.0f);
    EXPECT_LT(fly->bank(), -10.0f) << "rolls into a right turn";
    const glm::vec3 roll = glm::degrees(glm::eulerAngles(fly->body->transform().localRotation()));
    EXPECT_LT(roll.z, -10.0f) << "the model leans, not the body";
    // A root leaning by 10 degrees would give about 0.985 here, far outside the tolerance.
    EXPECT_NEAR(car->transform().up().y, 1.0f, 1e-4f);
    stick(0.0f, 1.0f);
    const glm::vec3 p0 = car->transform().position();
    // More than 20 m in 2 s means an average above 10 m/s.
    physicsSteps(100);
    const glm::vec3 d = car->transform().position() - p0;
    EXPECT_GT(d.x, 20.0f) << "heading +x after the turn";
    EXPECT_NEAR(d.z, 0.0f, 1.0f);
    EXPECT_NEAR(fly->bank(), 0.0f, 1.0f) << "levels out on a straight";
}

TEST_F(FlyingCar, AWallStopsIt) {
    // Centred at z = 12 and 1 thick, the wall has its near face at 11.5, the limit checked below.
    SceneObject& wall = box("Wall", {0, 10, 12}, {20, 20, 1}, 0.0f);
    (void)wall;
    stick(0.0f, 1.0f);
    physicsSteps(200);
    EXPECT_LT(car->transform().position().z, 11.5f) << "collides with buildings";
}

TEST_F(FlyingCar, DisablingHandsGravityBack) {
    // No step runs between the calls, so gravity has to change inside setEnabled() itself.
    fly->setEnabled(false);
    EXPECT_TRUE(rb->useGravity());
    fly->setEnabled(true);
    EXPECT_FALSE(rb->useGravity());
}

}  // namespace
