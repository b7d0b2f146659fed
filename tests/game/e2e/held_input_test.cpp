// Input that respects the moment on the real gameplay scene, headless from input scripts:
// the briefing holds the robot and its form buttons until Start and a key finishes its
// typing; a decided level holds the robot where it stands; a double Enter on the success
// panel loads the next level once and leaves its briefing up.
#include "level_run.h"

namespace {

using e2e::TraceRun;
class HeldInput : public e2e::LevelRun {};

// The game times at which a coin of level 1 was picked up, in order.
std::vector<double> coinPickups(const TraceRun& r) {
    std::vector<double> out;
    for (const auto& j : r.lines)
        if (j["kind"] == "activation" && !j["active"].get<bool>() &&
            j["object"].get<std::string>().find("/Pickups/Coins/Coin") != std::string::npos)
            out.push_back(j["game_time"].get<double>());
    return out;
}

TEST_F(HeldInput, TheBriefingHoldsTheRobotAndItsFormButtonsUntilStart) {
    // Forward and the tiger's key during the briefing; Space finishes the typing; Start at 4 s.
    const TraceRun r = play("0.2 axis Vertical 1\n"
                            "0.6 key t down\n0.7 key t up\n"
                            "1.0 key space down\n1.1 key space up\n"
                            "4.0 key return down\n4.1 key return up\n"
                            "9.0 quit\n",
                            60 * 10);
    const double started = r.when("click", {{"path", "UI/MissionPanel/Start"}, {"fired", true}});
    ASSERT_NEAR(started, 4.0, 0.05);
    EXPECT_NEAR(r.when("click", {{"path", "UI/GameplayControls/RobotControls/ToTiger"}, {"fired", false}, {"reason", "play held"}}),
                0.6, 0.05)
        << "the tiger's button is refused while the briefing is up";
    EXPECT_LT(r.when("activation", {{"object", "/Player/dino"}, {"active", true}}), 0.0) << "no transformation";
    EXPECT_NEAR(r.when("click", {{"path", "UI/MissionPanel/Skip"}, {"fired", true}}), 1.0, 0.05);
    int typedAfterSkip = 0;
    for (const auto& j : r.lines)
        typedAfterSkip += j["kind"] == "sound" && j.value("clip", "") == "typing" && j["game_time"].get<double>() > 1.05;
    EXPECT_EQ(typedAfterSkip, 0) << "the skip finished the typing at once";
    // The robot set off from its start point only at Start: the first coin, 12 m ahead of it,
    // comes about three seconds later (4 m/s), as it does when nothing was held before.
    const std::vector<double> coins = coinPickups(r);
    ASSERT_FALSE(coins.empty());
    EXPECT_GT(coins.front() - started, 2.5);
    EXPECT_LT(coins.front() - started, 4.0);
}

TEST_F(HeldInput, AWonLevelHoldsTheRobotWhereItStands) {
    // Forward all the way: the coin that reaches the goal decides the level; the robot walked
    // on over the next coin of the trail before input was held once the level was decided.
    const TraceRun r = play("0.5 key return down\n0.6 key return up\n"
                            "1.0 axis Vertical 1\n"
                            "22.0 quit\n",
                            60 * 23);
    const double paid = r.when("store_write", {{"key", "Cash"}, {"value", 250 + 1000}});
    ASSERT_GT(paid, 0.0);
    const std::vector<double> coins = coinPickups(r);
    ASSERT_FALSE(coins.empty());
    EXPECT_NEAR(coins.back(), paid, 0.05) << "no coin picked up after the level was won";
}

TEST_F(HeldInput, ADoubleEnterOnTheSuccessPanelLoadsTheNextLevelOnceAndLeavesItsBriefingUp) {
    // The second press lands while level 2 is being built (the frame after the first).
    const TraceRun r = play("0.5 key return down\n0.6 key return up\n"
                            "1.0 axis Vertical 1\n26.0 axis Vertical 0\n"
                            "33.0 key return down\n33.005 key return up\n33.01 key return down\n33.2 key return up\n"
                            "33.4 key return down\n33.5 key return up\n"  // a third, in level 2, while the key was up
                            "36.0 quit\n",
                            60 * 37);
    EXPECT_EQ(r.count("store_write", {{"key", "selectedlevel"}, {"value", 2}}), 1);
    EXPECT_EQ(r.count("store_write", {{"key", "selectedlevel"}, {"value", 3}}), 0) << "level 2 is not skipped";
    const double level2 = r.when("analytics", {{"event", "GP_Show_M_0_L_2"}});
    ASSERT_GT(level2, 0.0);
    // Only the third press, begun in level 2, starts its mission.
    int starts = 0;
    for (const auto& j : r.lines)
        if (TraceRun::matches(j, "click", {{"path", "UI/MissionPanel/Start"}, {"fired", true}}) &&
            j["real_time"].get<double>() > 33.0)
            ++starts;
    EXPECT_EQ(starts, 1);
}

}  // namespace
