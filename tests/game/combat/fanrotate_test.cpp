// FanRotate: the turn per physics step about the chosen local axis, never scaled by time.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "combat/FanRotate.h"
#include "game/combat/prop_fixture.h"
#include "platform/core/transform.h"
#include "support/case_names.h"

using namespace platform;
using proptest::json;

namespace {

// Tilted on more than one axis so that the fan's local axes differ from the world's; a turn about
// a world axis would leave an off-axis part and fail.
constexpr glm::vec3 kMounted{10, 30, 5};  // the fan's own tilt on its roof, Euler degrees

// Takes the fan's fields by value because it adds the component type to them before wrapping them
// in a one-object scene.
json fanScene(json fan) {
    json o = proptest::at("Fan");
    o["rotation"] = {kMounted.x, kMounted.y, kMounted.z};
    fan["type"] = "FanRotate";
    o["components"] = json::array({fan});
    return json{{"objects", json::array({o})}};
}

// How far `now` is turned from `before` about the local `axis`, in degrees (signed).
float turnedAbout(glm::quat before, glm::quat now, glm::vec3 axis) {
    // Since now equals before times delta, delta is the turn expressed in the fan's local axes,
    // whatever its mounting.
    const glm::quat delta = glm::inverse(before) * now;  // in the fan's own frame
    const glm::vec3 v(delta.x, delta.y, delta.z);
    // For a unit axis, the dot product is the sine of half the angle and w its cosine. A 15 degree
    // turn about Y gives 0.131 and 0.991, so atan2 yields 7.5 degrees, doubled to 15; a backwards
    // turn comes out negative.
    const float angle = glm::degrees(2.0f * std::atan2(glm::dot(v, axis), delta.w));
    // Nothing of the turn may lie off the axis.
    EXPECT_NEAR(glm::length(v - glm::dot(v, axis) * axis), 0.0f, 1e-5f);
    return angle;
}

// The expected degrees are speed times steps, with no time in the product: -2 over 10 steps is
// -20, and 1.5 over 4 steps is 6.
struct AxisCase {
    const char* label;
    json fields;
    glm::vec3 axis;
    int steps;
    float degrees;
};

class FanRotateAxes : public proptest::PropFixture, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(FanRotateAxes, TurnsAboutTheLocalAxisBySpeedEachPhysicsStep) {
    const AxisCase& c = GetParam();
    load(fanScene(c.fields).dump());
    // Read after loading and before the first step, so the authored tilt drops out of the measured
    // turn.
    const glm::quat before = obj("Fan")->transform().localRotation();
    physicsSteps(c.steps);
    EXPECT_NEAR(turnedAbout(before, obj("Fan")->transform().localRotation(), c.axis), c.degrees, 1e-3f);
}

// The row without RotateAxis fixes the default as X, and the row at speed 0 checks that the fan
// holds its pose.
INSTANTIATE_TEST_SUITE_P(
    Props, FanRotateAxes,
    ::testing::Values(AxisCase{"Z at minus 2 turns backwards about forward", json{{"speed", -2}, {"RotateAxis", "Z"}}, {0, 0, 1}, 1, -2.0f},
                      AxisCase{"Z at minus 2 for ten steps", json{{"speed", -2}, {"RotateAxis", "Z"}}, {0, 0, 1}, 10, -20.0f},
                      AxisCase{"Y turns about up", json{{"speed", 3}, {"RotateAxis", "Y"}}, {0, 1, 0}, 5, 15.0f},
                      AxisCase{"X turns about right", json{{"speed", 1.5}, {"RotateAxis", "X"}}, {1, 0, 0}, 4, 6.0f},
                      AxisCase{"no axis authored turns about right", json{{"speed", 4}}, {1, 0, 0}, 3, 12.0f},
                      AxisCase{"speed 0 stands still", json{{"speed", 0}, {"RotateAxis", "Y"}}, {0, 1, 0}, 7, 0.0f}),
    testsupport::NameFromLabel{});

class FanRotateTiming : public proptest::PropFixture {};

TEST_F(FanRotateTiming, TheTurnFollowsPhysicsStepsNotFrames) {
    load(fanScene(json{{"speed", 1}, {"RotateAxis", "Y"}}).dump());
    const glm::quat start = obj("Fan")->transform().localRotation();
    step(1, 0.1);  // one long frame: five 0.02 s steps
    // Five degrees from one frame separates the two readings: a turn made per frame would give
    // only 1.
    EXPECT_NEAR(turnedAbout(start, obj("Fan")->transform().localRotation(), {0, 1, 0}), 5.0f, 1e-3f);
    // A fresh start for each measurement keeps the earlier 5 degrees out of the next result.
    const glm::quat mid = obj("Fan")->transform().localRotation();
    step(50, 0.02);  // one second: speed 1 is 50 degrees a second
    EXPECT_NEAR(turnedAbout(mid, obj("Fan")->transform().localRotation(), {0, 1, 0}), 50.0f, 1e-2f);
    engine->setTimeScale(0.0);
    // Taken after the time scale drops to 0, so the 20 frames that follow must leave this rotation
    // as it is.
    const glm::quat frozen = obj("Fan")->transform().localRotation();
    step(20, 0.02);
    EXPECT_NEAR(turnedAbout(frozen, obj("Fan")->transform().localRotation(), {0, 1, 0}), 0.0f, 1e-4f)
        << "a frozen game takes no physics steps";
}

TEST_F(FanRotateTiming, AnAxisOtherThanXYOrZIsRefusedByTheLoader) {
    const std::string error = tryLoad(fanScene(json{{"speed", 1}, {"RotateAxis", "W"}}).dump());
    // Only the field's name is looked for, not the full wording. An empty error would fail here
    // too.
    EXPECT_NE(error.find("RotateAxis"), std::string::npos) << error;
}

}  // namespace
