// avoidtrafic and rotatetyre: a traffic car honks once and stops for a "Player" in front of
// it, its tyres stand still, and it drives on 1 s after the player has gone; nothing else in
// front of it stops it. Real physics triggers on a kinematic car.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/combat/prop_fixture.h"
#include "level/avoidtrafic.h"
#include "level/rotatetyre.h"
#include "platform/paths/path_follower.h"
#include "support/case_names.h"

using namespace platform;
using proptest::json;

namespace {

constexpr float kSpeed = 5.0f;       // the car's metres per second
constexpr float kStandAt = 14.0f;    // where the one standing on the road waits, z
constexpr glm::vec3 kAway{40, 1, 0}; // well off the road

// A straight road along +z, a kinematic car on it with the yielding volume 2.5..5.5 m in front,
// its horn, four tyres, and someone tagged `tag` standing on the road ahead.
json roadScene(const std::string& tag) {
    json road = proptest::at("Road");
    road["components"] = json::array({{{"type", "WaypointPath"}, {"points", json::array({{0, 0, 0}, {0, 0, 400}})}}});
    json car = proptest::at("Car");
    car["tag"] = "TrafficCar";
    car["components"] = json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                                     {{"type", "BoxCollider"}, {"size", {2, 1.5, 4}}},
                                     {{"type", "PathFollower"}, {"path", "#Road"}, {"speed", kSpeed}, {"loop", false}},
                                     {{"type", "AudioSource"}},
                                     {{"type", "playhorn"}, {"impact", "horn"}, {"horn1", "#Car"}}});
    json front = proptest::at("Front", {0, 0.75f, 4});
    front["components"] = json::array({{{"type", "BoxCollider"}, {"size", {3, 2, 3}}, {"isTrigger", true}},
                                       {{"type", "avoidtrafic"}, {"horn", "#Car"}, {"car", "#Car"}}});
    json children = json::array({front});
    for (int i = 0; i < 4; ++i) {
        json tyre = proptest::at("Tyre" + std::to_string(i), {i % 2 ? 1.0f : -1.0f, 0.4f, i < 2 ? 1.3f : -1.3f});
        tyre["components"] = json::array({{{"type", "rotatetyre"}, {"mycar", "#Front"}}});
        children.push_back(tyre);
    }
    car["children"] = children;
    json walker = proptest::at("Walker", {0, 1, kStandAt});
    walker["tag"] = tag;
    walker["components"] = json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                                        {{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 1.8}}});
    return json{{"objects", json::array({road, car, walker})}};
}

class Yielding : public proptest::PropFixture {
protected:
    SceneObject* car = nullptr;
    avoidtrafic* volume = nullptr;

    void build(const std::string& tag) {
        load(roadScene(tag).dump());
        car = obj("Car");
        volume = obj("Car/Front")->getComponent<avoidtrafic>();
    }
    float carZ() const { return car->transform().position().z; }
    glm::quat tyre(int i) { return obj("Car/Tyre" + std::to_string(i))->transform().localRotation(); }
    int horns() { return static_cast<int>(traced("sound").size()); }
    double now() const { return engine->time().time(); }
    // Steps until the car has stopped for the walker (at most 10 s).
    void driveUpToTheWalker() {
        for (int i = 0; i < 500 && volume->walk; ++i) physicsSteps(1);
        ASSERT_FALSE(volume->walk) << "the car never stopped";
    }
};

TEST_F(Yielding, OneHornTheCarAndItsTyresStopThenItDrivesOn1SecondAfterThePlayerLeaves) {
    build("Player");
    physicsSteps(10);
    EXPECT_GT(carZ(), 0.5f * kSpeed * 0.2f) << "driving";
    EXPECT_TRUE(volume->walk);
    driveUpToTheWalker();
    EXPECT_EQ(horns(), 1);
    const float stoppedAt = carZ();
    EXPECT_NEAR(stoppedAt, kStandAt - 4.0f - 1.5f - 0.4f, 0.3f) << "the volume's front edge met the walker";
    const glm::quat tyres[4] = {tyre(0), tyre(1), tyre(2), tyre(3)};
    physicsSteps(100);  // two seconds in front of it
    EXPECT_EQ(horns(), 1) << "once per stop";
    EXPECT_EQ(carZ(), stoppedAt);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tyre(i), tyres[i]) << "tyre " << i;

    obj("Walker")->transform().setPosition(kAway);
    physicsSteps(1);
    ASSERT_TRUE(volume->walk) << "set as the player leaves";
    const double left = now();
    while (carZ() == stoppedAt && now() < left + 3.0) physicsSteps(1);
    // The resume runs with the frame's scheduled calls; the kinematic move shows after the next step.
    EXPECT_GE(now() - left, avoidtrafic::kDriveOnDelay - 1e-9);
    EXPECT_LE(now() - left, avoidtrafic::kDriveOnDelay + 0.05) << "drives on a second later";
    physicsSteps(50);
    EXPECT_NEAR(carZ(), stoppedAt + kSpeed * 1.0f, 0.15f);
    EXPECT_EQ(horns(), 1);
    EXPECT_EQ(traced("traffic").size(), 2u);  // stop, drive
}

TEST_F(Yielding, ComingBackWithinTheSecondStopsItAgainWithANewHorn) {
    build("Player");
    driveUpToTheWalker();
    const float stoppedAt = carZ();
    const glm::vec3 inFront = obj("Walker")->transform().position();
    obj("Walker")->transform().setPosition(kAway);
    physicsSteps(25);  // half a second away
    obj("Walker")->transform().setPosition(inFront);
    physicsSteps(100);
    EXPECT_EQ(horns(), 2);
    EXPECT_FALSE(volume->walk);
    // The drive-on already scheduled resumed it for one step before the stay stopped it again.
    EXPECT_LE(carZ() - stoppedAt, kSpeed * 0.02f + 1e-4f);
}

TEST_F(Yielding, TyresTurnTenDegreesAFrameWhatEverTheFrameTime) {
    build("Untagged");
    obj("Walker")->transform().setPosition(kAway);
    const glm::quat start = tyre(0);
    step(1, 0.02);
    step(1, 0.05);
    step(1, 0.001);
    const glm::quat turned = glm::inverse(start) * tyre(0);
    EXPECT_NEAR(glm::degrees(glm::angle(turned)), 30.0f, 1e-3f);
    EXPECT_NEAR(std::abs(glm::axis(turned).x), 1.0f, 1e-4f) << "about its own right axis";
}

TEST_F(Yielding, ATyreWhoseCarHasNoYieldingVolumeStandsStillAndSaysSo) {
    json scene = roadScene("Untagged");
    scene["objects"][1]["children"][1]["components"][0]["mycar"] = "#Car";  // the car, not its volume
    load(scene.dump());
    const glm::quat start = obj("Car/Tyre0")->transform().localRotation();
    physicsSteps(20);
    EXPECT_EQ(obj("Car/Tyre0")->transform().localRotation(), start);
    EXPECT_EQ(warningsFrom("rotatetyre"), 1);
}

struct TagCase {
    std::string label;
    std::string tag;
};

class YieldingTags : public Yielding, public ::testing::WithParamInterface<TagCase> {};

TEST_P(YieldingTags, AnythingButPlayerInFrontNeitherStopsTheCarNorSoundsTheHorn) {
    build(GetParam().tag);
    const glm::quat start = tyre(0);
    physicsSteps(300);  // six seconds: through the walker and on
    EXPECT_TRUE(volume->walk);
    EXPECT_EQ(horns(), 0);
    EXPECT_NEAR(carZ(), kSpeed * 6.0f, 0.2f) << "never slowed";
    EXPECT_NE(tyre(0), start);
}

INSTANTIATE_TEST_SUITE_P(Traffic, YieldingTags,
                         ::testing::Values(TagCase{"untagged", "Untagged"}, TagCase{"another traffic car", "TrafficCar"},
                                           TagCase{"an enemy", "Enemy"}, TagCase{"player in lower case", "player"}),
                         testsupport::NameFromLabel{});

}  // namespace
