// The level loop on the real gameplay scene, headless, from input scripts: level 1 won by its
// coin trail through the victory dance to the next level, and level 1 lost by running out of time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "platform/store/sqlite_store.h"

namespace fs = std::filesystem;

namespace {

struct TraceRun {
    std::vector<nlohmann::json> lines;

    // The game time of the first line of `kind` whose fields include every one of `match`.
    double when(const std::string& kind, const nlohmann::json& match = nlohmann::json::object()) const {
        for (const auto& j : lines) {
            if (j["kind"] != kind) continue;
            bool all = true;
            for (auto it = match.begin(); it != match.end(); ++it) all = all && j.contains(it.key()) && j[it.key()] == it.value();
            if (all) return j["game_time"].get<double>();
        }
        return -1.0;
    }
    int count(const std::string& kind, const nlohmann::json& match) const {
        int n = 0;
        for (const auto& j : lines) {
            if (j["kind"] != kind) continue;
            bool all = true;
            for (auto it = match.begin(); it != match.end(); ++it) all = all && j.contains(it.key()) && j[it.key()] == it.value();
            n += all;
        }
        return n;
    }
};

class LevelLoop : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("ironshift-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                    std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // A player who has opened the level selection once: level 1 unlocked and chosen.
        auto store = platform::SqliteStore::open(dir / "data");
        store->setInt("unlockedlevels", 1);
        store->setInt("Cash", 250);
    }
    void TearDown() override { fs::remove_all(dir); }

    TraceRun play(const std::string& script, long long frames) {
        std::ofstream(dir / "input.txt") << script;
        app::Options o;
        o.headless = true;
        o.frames = frames;
        o.scene = "gameplay";
        o.level = 1;
        o.network = "none";  // no advert panels: the same run on every machine
        o.dataDir = (dir / "data").string();
        o.tracePath = (dir / "trace.jsonl").string();
        o.inputScript = (dir / "input.txt").string();
        EXPECT_EQ(app::runGame(o), 0);
        TraceRun r;
        std::ifstream in(dir / "trace.jsonl");
        std::string s;
        while (std::getline(in, s))
            if (!s.empty()) r.lines.push_back(nlohmann::json::parse(s));
        return r;
    }
};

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
    EXPECT_GE(r.when("activation", {{"object", "/UI/FailPanel"}, {"active", true}}), timeUp);
    EXPECT_LT(r.when("activation", {{"object", "/UI/TimeUpPanel"}, {"active", true}}), 0.0) << "not the time-up panel";
    EXPECT_EQ(r.count("analytics", {{"event", "GP_Show_M_0_L_1"}}), 2) << "Restart plays level 1 again";
    EXPECT_LT(r.when("store_write", {{"key", "Cash"}}), 0.0) << "a lost level pays nothing";
    EXPECT_EQ(r.count("combat", {{"event", "hit"}, {"victim", "/Player/robot"}}), 0) << "it waited out of the soldier's reach";
}

}  // namespace
