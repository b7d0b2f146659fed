// VehicleReset: a held "Reset" rights the vehicle on the centre line of the nearest road, along
// it and still; a short press does nothing; one reset per hold; the cooldown; held play.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "level/VehicleReset.h"
#include "motor_fixture.h"
#include "platform/core/scene.h"
#include "support/case_names.h"

using namespace platform;

namespace {

// A north-south road piece along x = 0 (z -24..24) and an east-west one along z = 60
// (x 16..64); the car 1.8 m above the road when it stands on its wheels.
const char* kScene = R"({"objects":[
  {"name":"Ground","components":[{"type":"TerrainCollider","size":400}]},
  {"name":"RoadNS","tag":"road","position":[0,0.02,0],"scale":[12,1,48]},
  {"name":"RoadEW","tag":"road","position":[40,0.02,60],"rotation":[0,90,0],"scale":[12,1,48]},
  {"name":"car","position":[0,1.8,0],"components":[
    {"type":"Rigidbody","mass":1200},
    {"type":"BoxCollider","size":[1.8,0.6,4.2],"center":[0,-1.2,0]},
    {"type":"VehicleReset","rideHeight":1.8}]}
]})";

class Reset : public motortest::MotorFixture {
protected:
    SceneObject* car = nullptr;
    VehicleReset* reset = nullptr;
    void SetUp() override {
        MotorFixture::SetUp();
        load(kScene);
        car = obj("/car");
        reset = car->getComponent<VehicleReset>();
    }
    // Rolled onto its roof at `at`, facing `yaw` degrees.
    void wreck(glm::vec3 at, float yaw) {
        car->transform().setPosition(at);
        car->transform().setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                                     glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1)));
        step(1);
    }
    void hold(bool on) { input->setTouchButton("Reset", kTouchBase, on); }
    float heading() const {
        const glm::vec3 f = car->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

struct Spot {
    const char* label;
    glm::vec3 at;
    float yaw;
    glm::vec3 to;     // where it must stand (x, z; y is the road's height + 1.8)
    float heading;    // degrees
};

class ResetSpot : public Reset, public ::testing::WithParamInterface<Spot> {};

TEST_P(ResetSpot, AFullHoldRightsItOnTheNearestRoadAlongIt) {
    const Spot& c = GetParam();
    wreck(c.at, c.yaw);
    hold(true);
    step(61);  // a second and a frame
    hold(false);
    EXPECT_NEAR(car->transform().up().y, 1.0f, 1e-3f) << c.label;
    EXPECT_NEAR(car->transform().position().x, c.to.x, 0.05f) << c.label;
    EXPECT_NEAR(car->transform().position().z, c.to.z, 0.05f) << c.label;
    EXPECT_NEAR(car->transform().position().y, 1.8f, 0.1f) << c.label;
    EXPECT_NEAR(std::remainder(heading() - c.heading, 360.0f), 0.0f, 0.5f) << c.label << ": " << heading();
}

INSTANTIATE_TEST_SUITE_P(
    Wrecks, ResetSpot,
    ::testing::Values(Spot{"on the road facing north", {2, 0.6f, 5}, 10, {0, 0, 5}, 0},
                      Spot{"beside the road facing south", {9, 0.6f, -7}, 170, {0, 0, -7}, 180},
                      Spot{"past the road's end, kept off it", {1, 0.6f, 30}, 0, {0, 0, 21}, 0},
                      Spot{"nearer the east-west road, facing west", {30, 0.6f, 55}, -100, {30, 0, 60}, -90},
                      Spot{"across the east-west road, facing east", {50, 0.6f, 63}, 80, {50, 0, 60}, 90}),
    testsupport::NameFromLabel());

TEST_F(Reset, AShortPressDoesNothingAndEachHoldCountsFromNought) {
    wreck({2, 0.6f, 5}, 0);
    hold(true);
    step(40);
    hold(false);
    step(1);
    EXPECT_LT(car->transform().up().y, 0.0f) << "still on its roof";
    hold(true);
    step(40);
    EXPECT_LT(car->transform().up().y, 0.0f) << "two short holds are no long one";
    step(25);
    EXPECT_NEAR(car->transform().up().y, 1.0f, 1e-3f);
}

TEST_F(Reset, OneResetPerHoldThenTheCooldown) {
    wreck({2, 0.6f, 5}, 0);
    hold(true);
    step(65);
    ASSERT_NEAR(car->transform().up().y, 1.0f, 1e-3f);
    wreck({2, 0.6f, 5}, 0);
    step(120);
    EXPECT_LT(car->transform().up().y, 0.0f) << "the same hold resets once";
    hold(false);
    step(1);
    hold(true);
    step(65);
    EXPECT_LT(car->transform().up().y, 0.0f) << "within the cooldown";
    EXPECT_GT(reset->cooldownLeft(), 0.0f);
    step(60 * 4);  // the cooldown (5 s) runs out while it is held, then a full hold more
    EXPECT_NEAR(car->transform().up().y, 1.0f, 1e-3f);
}

TEST_F(Reset, HeldPlayOrAFrozenGameResetsNothing) {
    wreck({2, 0.6f, 5}, 0);
    input->setPlayHeld(true);
    hold(true);
    step(90);
    EXPECT_LT(car->transform().up().y, 0.0f) << "a decided level";
    input->setPlayHeld(false);
    hold(false);
    step(1);
    engine->setTimeScale(0.0);
    hold(true);
    step(90);
    EXPECT_LT(car->transform().up().y, 0.0f) << "paused";
}

TEST_F(Reset, TheOperationResetsAtOnceStillAndStartsTheCooldown) {
    wreck({2, 0.6f, 5}, 0);
    Rigidbody* body = car->getComponent<Rigidbody>();
    body->setVelocity({6, 2, 3});
    body->setAngularVelocity({0, 0, 4});
    reset->ResetVehicle();
    EXPECT_NEAR(car->transform().up().y, 1.0f, 1e-3f);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(body->angularVelocity(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(reset->cooldownLeft(), reset->cooldownSeconds);
}

}  // namespace
