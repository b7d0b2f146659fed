// The pilots: headings, the stick through the camera, following a way, and the car's wheel
// and pedals (including backing out of a point too close to drive round).
#include <gtest/gtest.h>

#include "autoplay/pilot.h"
#include "support/case_names.h"

using namespace autoplay;

namespace {

// Feeds the pilots' functions made-up positions and directions, with no scene or physics, and
// checks the controls they give back. Directions are on the ground plane, with z as north, x as
// east and y as height. A Track holds a way and how far along it the bot has come; plannedSpeed
// and driveAlong read it together with the car's feel, a driving style and, where given, the
// whiskers' distances to walls. Walking and flying need no Track and steer for a single target.
struct Heading {
    const char* label;
    glm::vec3 forward, to;
    float degrees;
};

class BotHeading : public ::testing::TestWithParam<Heading> {};

TEST_P(BotHeading, RightIsPositive) {
    EXPECT_NEAR(headingError(GetParam().forward, GetParam().to), GetParam().degrees, 1e-3f);
}

// The argument "to" is a direction, not a point. Facing east is a heading of 90 and north is 0, so
// the error is -90. For {1,40,1} only x and z count, which gives 45. Dead behind has to come out
// as +180: -180 would fail.
INSTANTIATE_TEST_SUITE_P(Table, BotHeading,
                         ::testing::Values(Heading{"dead ahead", {0, 0, 1}, {0, 0, 5}, 0.0f},
                                           Heading{"to the right", {0, 0, 1}, {3, 0, 0}, 90.0f},
                                           Heading{"to the left", {0, 0, 1}, {-3, 0, 0}, -90.0f},
                                           Heading{"behind", {0, 0, 1}, {0, 0, -2}, 180.0f},
                                           Heading{"facing east, north is left", {1, 0, 0}, {0, 0, 4}, -90.0f},
                                           Heading{"height does not count", {0, 0, 1}, {1, 40, 1}, 45.0f}),
                         testsupport::NameFromLabel());

struct Stick {
    const char* label;
    glm::vec3 camForward, camRight, target;
    float h, v;
};

class BotStick : public ::testing::TestWithParam<Stick> {};

TEST_P(BotStick, PushedTowardTheTargetAsTheCameraSeesIt) {
    const Stick& s = GetParam();
    const Controls c = walkToward({0, 0, 0}, s.target, s.camForward, s.camRight);
    EXPECT_NEAR(c.horizontal, s.h, 1e-4f);
    EXPECT_NEAR(c.vertical, s.v, 1e-4f);
}

// The stick is the target's direction measured along the camera's right and forward. Looking east,
// right is {0,0,-1}, so a target to the north gives h = -1 and v = 0. The slanted camera must have
// its forward flattened and brought back to length 1, or v would be -0.8. On the diagonal both are
// 1/√2, so the push is no stronger than straight ahead.
INSTANTIATE_TEST_SUITE_P(
    Table, BotStick,
    ::testing::Values(Stick{"camera behind, target ahead", {0, 0, 1}, {1, 0, 0}, {0, 0, 10}, 0.0f, 1.0f},
                      Stick{"camera behind, target right", {0, 0, 1}, {1, 0, 0}, {10, 0, 0}, 1.0f, 0.0f},
                      Stick{"camera looking east, target north", {1, 0, 0}, {0, 0, -1}, {0, 0, 10}, -1.0f, 0.0f},
                      Stick{"camera looking down at a slant", {0, -0.6f, 0.8f}, {1, 0, 0}, {0, 0, -10}, 0.0f, -1.0f},
                      Stick{"diagonal", {0, 0, 1}, {1, 0, 0}, {10, 0, 10}, 0.70711f, 0.70711f}),
    testsupport::NameFromLabel());

TEST(BotTrack, FollowsTheWayAndSeesTheTurnAhead) {
    // North 40 m, then east 40 m.
    Track t({0, 0, 0}, {{0, 0, 40}, {40, 0, 40}});
    t.advance({0, 0, 10});
    EXPECT_EQ(t.segment(), 0u);
    EXPECT_NEAR(t.lookahead({0, 0, 10}, 5.0f).z, 15.0f, 1e-4f);
    // 30 of the 40 m are used up on the way to the corner, and the last 10 go east from it.
    const glm::vec3 round = t.lookahead({0, 0, 10}, 40.0f);
    EXPECT_NEAR(round.x, 10.0f, 1e-4f) << "the look goes round the corner";
    EXPECT_NEAR(round.z, 40.0f, 1e-4f);
    const Track::Turn turn = t.nextTurn({0, 0, 10}, 12.0f);
    EXPECT_NEAR(turn.distance, 30.0f, 1e-3f);
    EXPECT_NEAR(turn.degrees, 90.0f, 1e-3f);
    // 30 m to the corner and 40 m after it.
    EXPECT_NEAR(t.remaining({0, 0, 10}), 70.0f, 1e-3f);
    // One metre north of the eastward stretch, which is what offTrack measures below.
    t.advance({20, 0, 41});
    EXPECT_EQ(t.segment(), 1u) << "past the corner";
    EXPECT_NEAR(t.offTrack({20, 0, 41}), 1.0f, 1e-4f);
    EXPECT_NEAR(t.nextTurn({20, 0, 41}, 12.0f).degrees, 0.0f, 1e-6f) << "no turn left, only the end";
    // Back at the start, which lies on the first stretch, yet the segment stays 1; otherwise a bot
    // pushed back, or a way passing close to itself, could undo progress.
    t.advance({0, 0, 0});
    EXPECT_EQ(t.segment(), 1u) << "progress never goes back";
    EXPECT_EQ(t.lookahead({39, 0, 40}, 50.0f), glm::vec3(40, 0, 40)) << "past the end: the end";
}

// Fields not set here keep CarFeel's defaults.
CarFeel carAt(glm::vec3 p, glm::vec3 forward, float speed) {
    CarFeel c;
    c.position = p;
    c.forward = forward;
    c.speed = speed;
    return c;
}

TEST(BotCar, SlowsBeforeARightAngleAndCruisesOnAStraight) {
    const Track straight({0, 0, 0}, {{0, 0, 400}});
    const Track corner({0, 0, 0}, {{0, 0, 30}, {100, 0, 30}});
    const DrivingStyle style;
    EXPECT_FLOAT_EQ(plannedSpeed(carAt({0, 0, 0}, {0, 0, 1}, 10), straight, style), style.cruise);
    // The corner is at z = 30 and the car at z = 25. The plan must already be well down, but not
    // below the speed the style allows for the turn itself.
    const float before = plannedSpeed(carAt({0, 0, 25}, {0, 0, 1}, 15), corner, style);
    EXPECT_LT(before, 12.0f) << "5 m before a right angle";
    EXPECT_GE(before, style.rightAngle);
    // Same place, but at 22 the car is above the planned speed, which was just shown to be under
    // 12, so the pedal goes negative.
    EXPECT_LT(driveAlong(carAt({0, 0, 25}, {0, 0, 1}, 22), corner, style).vertical, 0.0f) << "too fast: brake";
    EXPECT_GT(driveAlong(carAt({0, 0, 0}, {0, 0, 1}, 0), straight, style).vertical, 0.9f) << "at rest: throttle";
}

// Both targets lie 45 degrees off the nose, one on each side, so a swapped sign fails one of the
// two.
TEST(BotCar, SteersTowardTheWay) {
    const Track right({0, 0, 0}, {{20, 0, 20}});
    EXPECT_GT(driveAlong(carAt({0, 0, 0}, {0, 0, 1}, 8), right).horizontal, 0.3f);
    const Track left({0, 0, 0}, {{-20, 0, 20}});
    EXPECT_LT(driveAlong(carAt({0, 0, 0}, {0, 0, 1}, 8), left).horizontal, -0.3f);
}

TEST(BotCar, BacksOutOfAPointTooCloseToDriveRound) {
    // 3 m to the right: inside the tightest circle (a 4.6 m radius at full lock).
    const Track beside({0, 0, 0}, {{3, 0, 0.5f}});
    // At full lock to the right the car circles a centre 4.6 m to its side. The point is only
    // about 1.7 m from that centre, so driving forward would go round it without ever reaching it.
    const Controls c = driveAlong(carAt({0, 0, 0}, {0, 0, 1}, 0.5f), beside);
    EXPECT_LT(c.vertical, 0.0f) << "reverse";
    EXPECT_EQ(c.horizontal, -1.0f) << "backing with the wheel the other way swings the nose round to it";
    // The same point 30 m on is driven to.
    const Track far({0, 0, 0}, {{3, 0, 30}});
    // Here the point is about 30 m from that centre, well outside the circle.
    EXPECT_GT(driveAlong(carAt({0, 0, 0}, {0, 0, 1}, 0.5f), far).vertical, 0.0f);
}

// The way is straight, so whatever turns the wheel must come from the whiskers. A whisker as long
// as reach has met nothing: the left one is free at 20, the middle meets a wall at 6 and the right
// at 8. With all of them at 20 the wheel stays centred.
TEST(BotCar, TurnsAwayFromAWallAhead) {
    const Track ahead({0, 0, 0}, {{0, 0, 100}});
    Whiskers w;
    w.reach = 20.0f;
    w.centre = 6.0f;
    w.left = 20.0f;
    w.right = 8.0f;
    const Controls c = driveAlong(carAt({0, 0, 0}, {0, 0, 1}, 15), ahead, DrivingStyle{}, w);
    EXPECT_LT(c.horizontal, -0.5f) << "to the freer left";
    EXPECT_LT(c.vertical, 0.0f) << "and slows";
    const Controls clear = driveAlong(carAt({0, 0, 0}, {0, 0, 1}, 15), ahead, DrivingStyle{}, Whiskers{20, 20, 20, 20});
    EXPECT_NEAR(clear.horizontal, 0.0f, 1e-4f);
}

// The altitude to hold is given apart from the target's own height, and blocked says that
// something is in the way ahead. The flags up, down and onward are what the pilot should press,
// onward meaning a forward push above 0.5.
struct Flight {
    const char* label;
    glm::vec3 position, target;
    float altitude;
    bool blocked;
    bool up, down, onward;
};

class BotFlight : public ::testing::TestWithParam<Flight> {};

TEST_P(BotFlight, ClimbsSinksAndGoesOn) {
    const Flight& f = GetParam();
    FlyerFeel feel;
    feel.position = f.position;
    const Controls c = flyToward(feel, f.target, f.altitude, f.blocked);
    EXPECT_EQ(c.jump, f.up);
    EXPECT_EQ(c.descend, f.down);
    EXPECT_EQ(c.vertical > 0.5f, f.onward) << c.vertical;
}

// "low" climbs to 12 although its target is at 5, so altitude decides and not the target's y. It
// has 7 m to climb over 100 m and goes on meanwhile; the roof case has 29 m to climb within 20 m
// and must rise first. A wall makes the flyer climb and hold back even when it is already at its
// altitude.
INSTANTIATE_TEST_SUITE_P(
    Table, BotFlight,
    ::testing::Values(Flight{"level and clear", {0, 5, 0}, {0, 5, 100}, 5.0f, false, false, false, true},
                      Flight{"low", {0, 5, 0}, {0, 5, 100}, 12.0f, false, true, false, true},
                      Flight{"high", {0, 20, 0}, {0, 5, 100}, 5.0f, false, false, true, true},
                      Flight{"a wall ahead", {0, 5, 0}, {0, 5, 100}, 5.0f, true, true, false, false},
                      Flight{"a roof just ahead far above", {0, 5, 0}, {0, 30, 20}, 34.0f, false, true, false, false}),
    testsupport::NameFromLabel());

}  // namespace
