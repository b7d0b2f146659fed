// Levels can be won within their time limit: the autoplay bot plays a fixed sample of the
// campaign (the first three, two set pieces and the last; scripts/prove-levels plays all 40)
// on the real gameplay scene, headless, through the player's own controls, from the briefing's
// Start to the success panel. Read from the trace: the success event of that level, the panel,
// the bot's outcome with time still on the clock, and nothing of the bot's play in the saved
// store. And a run is the same frame for frame when it is played again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "platform/store/sqlite_store.h"
#include "support/case_names.h"

namespace fs = std::filesystem;

namespace {

constexpr double kDt = 0.05;            // game seconds per frame: 20 frames a second of play
constexpr double kLongestLimit = 600;   // no level gives more
constexpr double kAfterTheEnd = 30;     // the dance, the panel and the bot's pause before it quits

struct Level {
    std::string label;
    int number;
};

// The sample: the first lessons, a set piece early and midway, and the last level.
constexpr int kSample[] = {1, 2, 3, 10, 25, 40};

std::vector<Level> sample() {
    std::vector<Level> out;
    for (int n : kSample) out.push_back({"level " + std::to_string(n), n});
    return out;
}

std::vector<nlohmann::json> readTrace(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string s; std::getline(in, s);)
        if (!s.empty()) lines.push_back(nlohmann::json::parse(s));
    return lines;
}

app::Options botRun(int level, const fs::path& dir) {
    app::Options o;
    o.headless = true;
    o.dt = kDt;
    o.frames = static_cast<long long>((kLongestLimit + kAfterTheEnd) / kDt);
    o.scene = "gameplay";
    o.level = level;
    o.network = "none";
    o.autoplay = true;
    o.autoplayOnce = true;
    o.seed = static_cast<unsigned long long>(level);  // the same play every run (tools/prove_levels.py's default)
    o.dataDir = (dir / "data").string();
    o.tracePath = (dir / "trace.jsonl").string();
    return o;
}

class BotWinsTheLevel : public ::testing::TestWithParam<Level> {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("ironshift-bot-" + testsupport::caseName(GetParam().label) + "-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // A player partway through the campaign, with some coins.
        auto store = platform::SqliteStore::open(dir / "data");
        store->setInt("unlockedlevels", 5);
        store->setInt("Cash", 250);
    }
    void TearDown() override {
        // A lost level keeps its trace for a look at what the bot did.
        if (HasFailure())
            std::cerr << "the run's trace is kept in " << (dir / "trace.jsonl") << "\n";
        else
            fs::remove_all(dir);
    }
};

TEST_P(BotWinsTheLevel, WithinItsTimeLimit) {
    const int level = GetParam().number;
    ASSERT_EQ(app::runGame(botRun(level, dir)), 0);
    const std::vector<nlohmann::json> lines = readTrace(dir / "trace.jsonl");

    const std::string suffix = "_L_" + std::to_string(level);
    auto ends = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    double started = -1, success = -1, panel = -1, failed = -1;
    const nlohmann::json* outcome = nullptr;
    bool quit = false;
    for (const nlohmann::json& j : lines) {
        const std::string kind = j["kind"];
        if (kind == "click" && j.value("path", "") == "UI/MissionPanel/Start" && j.value("fired", false) && started < 0)
            started = j["game_time"];
        if (kind == "analytics") {
            const std::string e = j["event"];
            if (e.rfind("GP_Sucess_M_", 0) == 0 && ends(e, suffix)) success = j["game_time"];
            if (e.rfind("GP_Fail_M_", 0) == 0 || e.rfind("GP_TimeUp_M_", 0) == 0) failed = j["game_time"];
        }
        if (kind == "activation" && j.value("object", "") == "/UI/SuccessPanel" && j.value("active", false))
            panel = j["game_time"];
        if (kind == "autoplay" && j.value("event", "") == "outcome") outcome = &j;
        if (kind == "autoplay" && j.value("event", "") == "quit") quit = true;
    }
    ASSERT_GE(started, 0.0) << "the bot pressed Start on the briefing";
    ASSERT_NE(outcome, nullptr) << "the level ended";
    const double timeLeft = (*outcome)["time_left"];
    RecordProperty("time_left", std::to_string(timeLeft));
    EXPECT_TRUE((*outcome)["won"].get<bool>()) << "lost with " << timeLeft << " s left";
    EXPECT_GT(timeLeft, 0.0) << "won within the limit";
    EXPECT_GE(success, started) << "the success event of level " << level;
    EXPECT_GE(panel, started) << "the success panel opened";
    EXPECT_LT(failed, 0.0) << "no failure, no time-up";
    EXPECT_TRUE(quit) << "the run ended on the panel, not on the frame limit";

    // The bot's coins, unlock and stars were never the player's.
    auto store = platform::SqliteStore::open(dir / "data");
    EXPECT_EQ(store->getInt("Cash"), 250);
    EXPECT_EQ(store->getInt("unlockedlevels"), 5);
    EXPECT_FALSE(fs::exists(dir / "data" / "analytics.jsonl")) << "no play events noted for the bot";
}

INSTANTIATE_TEST_SUITE_P(Campaign, BotWinsTheLevel, ::testing::ValuesIn(sample()), testsupport::NameFromLabel());

// A fixed-step headless run depends on nothing but its inputs: the bot's level played twice in
// one process (bodies, handles and allocations all at other places the second time) writes
// the same trace, line for line. The set piece: the most bodies, traffic and shots.
TEST(BotRun, IsTheSameFrameForFrameWhenPlayedAgain) {
    const fs::path root = fs::temp_directory_path() / ("ironshift-bot-twice-" + std::to_string(::getpid()));
    std::vector<std::vector<nlohmann::json>> runs;
    for (const char* name : {"first", "second"}) {
        const fs::path dir = root / name;
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        app::Options o = botRun(10, dir);
        o.frames = static_cast<long long>(40.0 / kDt);  // the briefing, the fight's first half minute
        ASSERT_EQ(app::runGame(o), 0);
        runs.push_back(readTrace(dir / "trace.jsonl"));
    }
    ASSERT_GT(runs[0].size(), 100u) << "the run wrote its frames";
    ASSERT_EQ(runs[0].size(), runs[1].size()) << "as many lines both times";
    for (std::size_t i = 0; i < runs[0].size(); ++i)
        ASSERT_EQ(runs[0][i], runs[1][i]) << "line " << i << " differs";
    fs::remove_all(root);
}

}  // namespace
