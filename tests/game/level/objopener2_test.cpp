// objopener2: the 80 to the path / 120 to the car rule, respawning cars left off, the 2 s and
// 3 s rhythm, and checks that go on while there is no form to measure from.
#include <gtest/gtest.h>

#include <string>

#include "combat/DamageManager.h"
#include "game/level/enemy_fixture.h"
#include "level/objopener2.h"
#include "platform/paths/path_follower.h"
#include "support/case_names.h"

using namespace platform;
using enemytest::json;
using enemytest::kPost;

namespace {

// A traffic car with hit points and a path follower, and the reference object of its path.
json trafficCar(const std::string& name, glm::vec3 p, bool active) {
    json car = enemytest::at(name, p, active);
    car["tag"] = "TrafficCar";
    car["components"] = json::array({{{"type", "PathFollower"}, {"speed", 0}}, {{"type", "DamageManager"}, {"HP", 100}}});
    return car;
}
json opener(json cars, json paths) { return {{"type", "objopener2"}, {"cars", cars}, {"paths", paths}}; }

struct RuleCase {
    std::string label;
    float pathDistance;  // player to the path's reference object
    float carDistance;   // player to the car
    bool waiting;        // trafficspawner: destroyed, waiting to respawn
    bool startsOn;
    bool endsOn;
};

class TrafficRule : public enemytest::EnemyFixture, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(TrafficRule, OnWithin80OfThePathUnlessRespawningOffBeyond120OfTheCar) {
    const RuleCase& c = GetParam();
    startWith({trafficCar("Car1", kPost + glm::vec3(0, 0, c.carDistance), c.startsOn),
               enemytest::at("Road1", kPost + glm::vec3(c.pathDistance, 0, 0))},
              {opener(json::array({"#Car1"}), json::array({"#Road1"}))});
    place(0, kPost, true);  // the robot, the level's current form
    SceneObject* car = any("Car1");
    auto* follower = car->getComponent<PathFollower>();
    car->getComponent<DamageManager>()->trafficspawner = c.waiting;
    if (!c.startsOn) follower->pause();  // as a switched-off car is left
    stepSeconds(1.9);
    EXPECT_EQ(car->activeSelf(), c.startsOn) << "nothing before the first check";
    stepSeconds(0.2);
    EXPECT_EQ(car->activeSelf(), c.endsOn);
    EXPECT_EQ(follower->isPaused(), !c.endsOn);
    const auto& check = *o("Manager")->getComponent<objopener2>();
    EXPECT_EQ(check.player.get(), any("Robot"));
    EXPECT_FLOAT_EQ(check.dist, c.pathDistance);
}

INSTANTIATE_TEST_SUITE_P(
    Traffic, TrafficRule,
    ::testing::Values(RuleCase{"path at 70 switches a car on", 70, 200, false, false, true},
                      RuleCase{"path at 70 leaves a car waiting to respawn off", 70, 100, true, false, false},
                      RuleCase{"a waiting car beyond 120 stays off", 70, 130, true, false, false},
                      RuleCase{"path at exactly 80 does not switch on", 80, 100, false, false, false},
                      RuleCase{"a car beyond 120 is switched off", 90, 121, false, true, false},
                      RuleCase{"a car at exactly 120 stays on", 90, 120, false, true, true},
                      RuleCase{"a car that drove away from its path stays on within 120", 200, 110, false, true, true},
                      RuleCase{"an off car near the player but far from its path stays off", 200, 30, false, false, false}),
    testsupport::NameFromLabel{});

class TrafficChecks : public enemytest::EnemyFixture {
protected:
    SceneObject* car = nullptr;
    void build(bool carOn) {
        startWith({trafficCar("Car1", kPost + glm::vec3(0, 0, 10), carOn), enemytest::at("Road1", kPost + glm::vec3(70, 0, 0))},
                  {opener(json::array({"#Car1"}), json::array({"#Road1"}))});
        place(0, kPost, true);
        car = any("Car1");
    }
};

TEST_F(TrafficChecks, TheFirstCheckComesAfter2SecondsThenEvery3) {
    build(false);
    stepSeconds(2.1);
    ASSERT_TRUE(car->activeSelf());
    car->setActive(false);  // as if something else switched it off at 2.1 s
    stepSeconds(2.8);       // 4.9 s
    EXPECT_FALSE(car->activeSelf());
    stepSeconds(0.2);       // 5.1 s: the second check
    EXPECT_TRUE(car->activeSelf());
    car->setActive(false);
    stepSeconds(2.8);       // 7.9 s
    EXPECT_FALSE(car->activeSelf());
    stepSeconds(0.2);       // 8.1 s
    EXPECT_TRUE(car->activeSelf());
    EXPECT_EQ(traced("traffic", "on").size(), 3u);
}

TEST_F(TrafficChecks, ADestroyedCarStaysOffUntilItsRespawnThenTheRuleAppliesAgain) {
    build(true);
    stepSeconds(2.1);
    auto* damage = car->getComponent<DamageManager>();
    damage->ApplyDamage(1000, ObjectRef());
    ASSERT_FALSE(car->activeSelf());
    ASSERT_TRUE(damage->trafficspawner);
    stepSeconds(6.0);  // the checks at 5 and 8 s: its path is within 80, but it waits
    EXPECT_FALSE(car->activeSelf());
    stepSeconds(4.2);  // 12.3 s: 10 s after its death it is back
    EXPECT_TRUE(car->activeSelf());
    EXPECT_FALSE(damage->trafficspawner);
    place(0, kPost + glm::vec3(0, 0, -500), true);  // the player drives off
    stepSeconds(3.0);
    EXPECT_FALSE(car->activeSelf()) << "switched off at the next check";
    EXPECT_TRUE(car->getComponent<PathFollower>()->isPaused());
}

TEST_F(TrafficChecks, WithNoCurrentFormTheChecksGoOnAndPickUpWhenThereIsOne) {
    build(false);
    levelmanager& lm = *levelmanager::instance;
    lm.currentplayer.reset();
    stepSeconds(2.1);
    EXPECT_FALSE(car->activeSelf()) << "nothing to measure from";
    lm.currentplayer = any("Robot");
    stepSeconds(3.0);
    EXPECT_TRUE(car->activeSelf()) << "the 5 s check came all the same";
}

TEST_F(TrafficChecks, ListsOfDifferentLengthsAreReportedOnceAndThePairsChecked) {
    startWith({trafficCar("Car1", kPost + glm::vec3(0, 0, 10), false), trafficCar("Car2", kPost, false),
               enemytest::at("Road1", kPost + glm::vec3(70, 0, 0))},
              {opener(json::array({"#Car1", "#Car2"}), json::array({"#Road1"}))});
    place(0, kPost, true);
    stepSeconds(8.2);
    EXPECT_TRUE(any("Car1")->activeSelf());
    EXPECT_FALSE(any("Car2")->activeSelf()) << "no path to measure to";
    EXPECT_EQ(diagnosticsFrom("objopener2"), 1);
}

TEST_F(TrafficChecks, AnEmptyCarEntryIsPassedOver) {
    startWith({trafficCar("Car2", kPost, false), enemytest::at("Road1", kPost + glm::vec3(70, 0, 0)),
               enemytest::at("Road2", kPost + glm::vec3(0, 0, 70))},
              {opener(json::array({nullptr, "#Car2"}), json::array({"#Road1", "#Road2"}))});
    place(0, kPost, true);
    stepSeconds(2.1);
    EXPECT_TRUE(any("Car2")->activeSelf());
    EXPECT_EQ(diagnosticsFrom("objopener2"), 0);
}

}  // namespace
