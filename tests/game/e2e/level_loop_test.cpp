// The level loop on the real gameplay scene, headless, from input scripts: level 1 won by its
// coin trail through the victory dance to the next level, and level 1 lost by running out of time.
#include "level_run.h"

namespace {

using e2e::TraceRun;
class LevelLoop : public e2e::LevelRun {};

TEST_F(LevelLoop, CoinsWinTheLevelThroughTheDanceAndNext1LoadsLevel2) {
    // Enter starts the mission; the first level's coins lie straight ahead; Enter on the
    // success panel is "Next level".
    const TraceRun r = play("0.5 key return down\n0.6 key return up\n"
                       "1.0 axis Vertical 1\n26.0 axis Vertical 0\n"
                       "33.0 key return down\n33.1 key return up\n"
                       "36.0 quit\n",
                       60 * 40);
    const double started = r.when("click", {{"path", "UI/MissionPanel/Start"}, {"fired", true}});
    const double paid = r.when("store_write", {{"key", "Cash"}, {"value", 250 + 1000}});
    const double dance = r.when("activation", {{"object", "/WinDance"}, {"active", true}});
    const double success = r.when("analytics", {{"event", "GP_Sucess_M_0_L_1"}});
    ASSERT_GE(started, 0.0);
    ASSERT_GT(paid, started) << "the coin goal of 1000 is paid into Cash";
    EXPECT_NEAR(dance - paid, 2.0, 0.05) << "the victory dance 2 s after the goal";
    EXPECT_NEAR(success - dance, 8.0, 0.05) << "the success panel 8 s after the dance";
    EXPECT_NEAR(r.when("activation", {{"object", "/UI/SuccessPanel"}, {"active", true}}), success, 0.05);
    EXPECT_NEAR(r.when("store_write", {{"key", "unlockedlevels"}, {"value", 2}}), success, 0.05);
    EXPECT_NEAR(r.when("store_write", {{"key", "Cash"}, {"value", 250 + 1000 + 1000}}), success, 0.05);
    EXPECT_NEAR(r.when("time_scale", {{"scale", 0.0}}), success + 4.0, 0.05) << "the game freezes 4 s after the panel";
    EXPECT_EQ(r.count("analytics", {{"event", "GP_Sucess_M_0_L_1"}}), 1);
    // The win's record: the time from Start to the goal, three stars on a 130 s level.
    EXPECT_NEAR(r.when("outcome", {{"outcome", "won"}}), paid, 0.05);
    EXPECT_NEAR(r.when("store_write", {{"key", "stars1"}, {"value", 3}}), success, 0.05);
    EXPECT_NEAR(r.when("store_write", {{"key", "besttime1"}}), success, 0.05);
    // Next1 on the frozen game: level 2 is saved and the gameplay scene loads again.
    EXPECT_GT(r.when("store_write", {{"key", "selectedlevel"}, {"value", 2}}), success);
    EXPECT_GE(r.when("analytics", {{"event", "GP_Show_M_0_L_2"}}), 0.0) << "level 2 has started";
}

TEST_F(LevelLoop, RunningOutOfTimeFailsTheLevelAndRestartPlaysItAgain) {
    // Level 1 has 130 s. A soldier walks down the road ahead toward the start, so the robot
    // turns about (1.05 s of steering right) and walks back across the plaza, out of its reach,
    // and waits there; then Restart (R) on the failure panel.
    const TraceRun r = play("0.5 key return down\n0.6 key return up\n"
                       "1.0 axis Horizontal 1\n2.05 axis Horizontal 0\n"
                       "2.2 axis Vertical 1\n11.0 axis Vertical 0\n"
                       "133.0 key r down\n133.1 key r up\n"
                       "136.0 quit\n",
                       60 * 140);
    const double timeUp = r.when("analytics", {{"event", "GP_TimeUp_M_0_L_1"}});
    const double failed = r.when("analytics", {{"event", "GP_Fail_M_0_L_1"}});
    ASSERT_GT(timeUp, 129.0);
    EXPECT_GE(failed, timeUp) << "time-up first, then the failure";
    EXPECT_NEAR(failed, timeUp, 0.05);
    EXPECT_NEAR(r.when("outcome", {{"outcome", "lost"}, {"reason", "time"}}), timeUp, 0.05) << "lost for the time";
    EXPECT_GE(r.when("activation", {{"object", "/UI/FailPanel"}, {"active", true}}), timeUp);
    EXPECT_LT(r.when("activation", {{"object", "/UI/TimeUpPanel"}, {"active", true}}), 0.0) << "not the time-up panel";
    EXPECT_EQ(r.count("analytics", {{"event", "GP_Show_M_0_L_1"}}), 2) << "Restart plays level 1 again";
    EXPECT_LT(r.when("store_write", {{"key", "Cash"}}), 0.0) << "a lost level pays nothing";
    EXPECT_EQ(r.count("combat", {{"event", "hit"}, {"victim", "/Player/robot"}}), 0) << "it waited out of the soldier's reach";
}

}  // namespace
