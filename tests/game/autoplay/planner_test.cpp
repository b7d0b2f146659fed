// The bot's choices: the nearest enemy it can see to fire at, the shorter way to win, the
// next thing to go for, and a health pickup when hurt.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "autoplay/planner.h"
#include "platform/core/scene.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

using namespace autoplay;

namespace {

// Checks the planner by handing it small invented situations and reading back its pick. Fire
// targets are chosen from a plain table of positions and need no engine. The way and objective
// tests fill a Sight with things backed by scene objects, because the skipped list and the results
// are compared by object. Estimated costs from estimateWays feed chooseWay, and the chosen way is
// then passed to nextObjective.
struct Fire {
    const char* label;
    std::vector<glm::vec3> enemies;
    std::vector<int> hidden;  // indices behind a wall
    float range;
    // Index into enemies, or -1 when nothing may be fired at.
    int chosen;
};

class BotFireChoice : public ::testing::TestWithParam<Fire> {};

TEST_P(BotFireChoice, NearestInLineOfSight) {
    const Fire& f = GetParam();
    std::vector<Seen> seen;
    // The object references are left empty, so the choice has to come from the positions.
    for (const glm::vec3& p : f.enemies) seen.push_back({platform::ObjectRef(), p});
    // A hidden enemy is recognised by exact equality with its table position, so the chooser must
    // pass that position on unaltered.
    const auto inSight = [&](glm::vec3, glm::vec3 to) {
        for (int h : f.hidden)
            if (f.enemies[static_cast<std::size_t>(h)] == to) return false;
        return true;
    };
    EXPECT_EQ(chooseFireTarget(seen, {0, 1, 0}, f.range, inSight), f.chosen);
}

// From the eye at {0, 1, 0} the first row's distances are 40, 14.1 and 30, so index 1 wins, and
// index 2 once 1 is hidden. Height counts like any other axis: the drone is 14 up and 2 along,
// 14.1 away, against 25 for the one on the road.
INSTANTIATE_TEST_SUITE_P(
    Table, BotFireChoice,
    ::testing::Values(Fire{"the nearest", {{0, 1, 40}, {10, 1, 10}, {-30, 1, 0}}, {}, 60.0f, 1},
                      Fire{"the nearest is behind a wall", {{0, 1, 40}, {10, 1, 10}, {-30, 1, 0}}, {1}, 60.0f, 2},
                      Fire{"every one hidden", {{0, 1, 40}, {10, 1, 10}}, {0, 1}, 60.0f, -1},
                      Fire{"out of range", {{0, 1, 80}, {90, 1, 0}}, {}, 60.0f, -1},
                      Fire{"none at all", {}, {}, 60.0f, -1},
                      Fire{"a drone overhead is nearer than one down the road", {{0, 15, 2}, {0, 1, 25}}, {}, 60.0f, 0}),
    testsupport::NameFromLabel());

// 3000 is a full bar, so health plays no part unless a test lowers it.
Sight sightAt(glm::vec3 feet) {
    Sight s;
    s.feet = feet;
    s.position = feet;
    s.hitPoints = 3000;
    return s;
}

// Things on the map need objects for the bot to tell them apart.
class BotPlan : public testsupport::EngineFixture {
protected:
    // The object and the returned Seen get the same position, and the reference gives each thing
    // its own identity.
    Seen thing(const std::string& name, glm::vec3 p) {
        platform::SceneObject& o = engine->scene().createObject(name);
        o.transform().setPosition(p);
        return {platform::ObjectRef(&o), p};
    }
    void SetUp() override {
        EngineFixture::SetUp();
        load(R"({"objects":[]})");
    }
};

TEST_F(BotPlan, TheShorterWayWinsAndIsKeptUntilTheOtherIsClearlyShorter) {
    Sight s = sightAt({0, 0, 0});
    s.coinGoal = 300;
    // The coins stand at z = 10, 16, 22 and 28. The first leg counts as exactly 10 although the
    // coin is 1 higher than the feet, so height is left out of the estimate.
    for (int k = 0; k < 4; ++k) s.coins.push_back(thing("Coin" + std::to_string(k), {0, 1, 10.0f + 6.0f * k}));
    s.targetsLeft = 1;
    s.beacons.push_back(thing("Beacon", {0, 0, 200}));
    const WayCosts c = estimateWays(s);
    EXPECT_NEAR(c.coins, 10.0f + 6.0f + 6.0f, 1e-3f) << "three coins needed, nearest first";
    // The beacon way carries a factor of 1.3, making 200 count as 260.
    EXPECT_NEAR(c.beacons, 200.0f * 1.3f, 1e-3f);
    EXPECT_EQ(chooseWay(c, Way::Coins), Way::Coins);
    EXPECT_EQ(chooseWay(c, Way::Beacons), Way::Coins);
    // The costs are given as coins, then beacons. 80 against 100 keeps the current way and 60
    // against 100 changes it, which stops the bot from swinging between two similar ways.
    EXPECT_EQ(chooseWay({100.0f, 80.0f}, Way::Coins), Way::Coins) << "not shorter by enough to change";
    EXPECT_EQ(chooseWay({100.0f, 60.0f}, Way::Coins), Way::Beacons);
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(chooseWay({inf, 900.0f}, Way::Coins), Way::Beacons) << "too few coins left for the goal";

    s.coinGoal = 1000;  // ten needed, four on the map
    EXPECT_TRUE(std::isinf(estimateWays(s).coins));
    s.targetsLeft = 2;  // two targets, one beacon
    EXPECT_TRUE(std::isinf(estimateWays(s).beacons));
}

TEST_F(BotPlan, NextIsTheCheapestOfTheNearestAndTheSkippedArePassedOver) {
    Sight s = sightAt({0, 0, 0});
    s.coinGoal = 500;
    const Seen a = thing("A", {0, 1, 10}), b = thing("B", {12, 1, 0}), far = thing("Far", {0, 1, 90});
    s.coins = {a, b, far};
    // A is walled off: going round costs more than B.
    const TravelCost cost = [&](glm::vec3 to) { return to == a.position ? 50.0f : glm::length(to); };
    // With costs, A is 50, B about 12 and Far about 90, so B wins although A is nearer in a
    // straight line.
    EXPECT_EQ(nextObjective(s, Way::Coins, cost, {}).object.get(), b.object.get());
    EXPECT_EQ(nextObjective(s, Way::Coins, nullptr, {}).object.get(), a.object.get()) << "without costs: the nearest";
    // With B skipped, A at 50 still beats Far at 90.
    EXPECT_EQ(nextObjective(s, Way::Coins, cost, {b.object}).object.get(), a.object.get());
    const Objective none = nextObjective(s, Way::Coins, cost, {a.object, b.object, far.object});
    EXPECT_EQ(none.kind, Objective::Kind::None);
}

TEST_F(BotPlan, HurtItFetchesANearbyHealthPickupFirst) {
    Sight s = sightAt({0, 0, 0});
    s.coinGoal = 500;
    s.coins = {thing("Coin", {0, 1, 8})};
    s.health = {thing("Health", {0, 1, 20})};
    s.hitPoints = 3000;
    EXPECT_EQ(nextObjective(s, Way::Coins, nullptr, {}).kind, Objective::Kind::Coin) << "a full bar heals nothing";
    // A loss of 300 out of 3000 is enough for the health at 20 to go before the coin at 8.
    s.hitPoints = 2700;
    EXPECT_EQ(nextObjective(s, Way::Coins, nullptr, {}).kind, Objective::Kind::Health);
    s.health = {thing("FarHealth", {0, 1, 140})};
    EXPECT_EQ(nextObjective(s, Way::Coins, nullptr, {}).kind, Objective::Kind::Coin) << "too far out of the way";
}

// The level's targets are beacons to reach or things to destroy: both are the targets way, a
// thing to destroy is fought for (an objective of its own kind), a beacon is gone to.
TEST_F(BotPlan, ATargetToDestroyIsFoughtForABeaconIsReached) {
    Sight s = sightAt({0, 0, 0});
    s.targetsLeft = 2;
    Seen tank = thing("FuelTank", {0, 0, 30});
    tank.destroy = true;
    const Seen beacon = thing("Beacon", {0, 0, 60});
    s.beacons = {tank, beacon};
    // 30 to the tank and 30 more to the beacon make 60, before the factor of 1.3.
    EXPECT_NEAR(estimateWays(s).beacons, 60.0f * 1.3f, 1e-3f) << "both count toward the targets";
    const Objective first = nextObjective(s, Way::Beacons, nullptr, {});
    EXPECT_EQ(first.kind, Objective::Kind::Target);
    EXPECT_EQ(first.object.get(), tank.object.get());
    EXPECT_TRUE(isFight(first.kind));
    const Objective then = nextObjective(s, Way::Beacons, nullptr, {tank.object});
    EXPECT_EQ(then.kind, Objective::Kind::Beacon);
    EXPECT_FALSE(isFight(then.kind));
    EXPECT_TRUE(isFight(Objective::Kind::Enemy));
    EXPECT_STREQ(kindName(Objective::Kind::Target), "target");
}

}  // namespace
