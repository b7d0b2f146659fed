// Record and replay on the real scenes, headless: a replay's trace is its recording's, line for
// line and frame for frame, but for the "recording" lines that name the file; a recording made
// with other content is refused; F9's file starts at a scene start and replays the same, a key
// held over that scene start included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/game_app.h"
#include "scripts.h"
#include "platform/store/temp_dir.h"
#include "support/engine_fixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::vector<json> trace(const fs::path& file) { return platform::testing::readJsonLines(file); }

// The trace as a replay must reproduce it: every line but the ones naming the recording.
std::vector<json> played(const std::vector<json>& lines) {
    std::vector<json> out;
    for (const json& l : lines)
        if (l["kind"] != "recording") out.push_back(l);
    return out;
}

int run(const std::vector<std::string>& args) {
    const app::ParseResult parsed = app::parseCommandLine(args);
    EXPECT_TRUE(parsed.options) << parsed.error;
    return parsed.options ? app::runGame(*parsed.options) : -1;
}

std::string firstDifference(const std::vector<json>& a, const std::vector<json>& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return "line " + std::to_string(i) + ":\n  recorded " + a[i].dump() + "\n  replayed " + b[i].dump();
    return a.size() == b.size() ? "" : "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

// The player's keys are part of what a recording replays: a level played on rebound keys
// replays the same from a folder whose controls are the first ones, and leaves that
// folder's controls alone.
TEST(ReplayEndToEnd, ALevelOnReboundKeysReplaysWithTheKeysItWasPlayedWith) {
    platform::testing::TempDir dir;
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data/controls.json") << R"({"version": 1, "keys": {"ToRobot": ["n"], "ToTiger": ["m"]}})";
    std::ofstream(dir / "script.txt") << "1.0 key return down\n1.1 key return up\n"  // the briefing's Start
                                         "3.0 key n down\n3.1 key n up\n"   // car -> robot, on its new key
                                         "6.0 key m down\n6.1 key m up\n"   // robot -> tiger
                                         "8.0 key r down\n8.1 key r up\n"   // the old key: nothing
                                         "10.0 quit\n";
    ASSERT_EQ(run({"--headless", "--frames", "900", "--scene", "gameplay", "--level", "3", "--data-dir", (dir / "data").string(),
                   "--input-script", (dir / "script.txt").string(), "--trace", (dir / "recorded.jsonl").string(), "--record",
                   (dir / "rebound.jsonl").string()}),
              0);
    const std::vector<json> recorded = trace(dir / "recorded.jsonl");
    std::vector<std::string> pressed;
    for (const json& l : recorded)
        if (l["kind"] == "click" && l["source"] == "hotkey" && l["fired"] == true) pressed.push_back(l["path"]);
    ASSERT_EQ(pressed, (std::vector<std::string>{"UI/MissionPanel/Start", "UI/GameplayControls/CarControls/ToRobot",
                                                  "UI/GameplayControls/RobotControls/ToTiger"}))
        << "the rebound keys switched the forms, and R did nothing";

    fs::create_directories(dir / "other");
    const std::string otherControls = R"({"version": 1, "keys": {"ToRobot": ["r"]}})";
    std::ofstream(dir / "other/controls.json") << otherControls;
    ASSERT_EQ(run({"--headless", "--replay", (dir / "rebound.jsonl").string(), "--data-dir", (dir / "other").string(), "--trace",
                   (dir / "replayed.jsonl").string()}),
              0);
    EXPECT_EQ(firstDifference(played(recorded), played(trace(dir / "replayed.jsonl"))), "");
    EXPECT_EQ(platform::testing::readFile(dir / "other/controls.json"), otherControls) << "a replay writes no controls";
}

TEST(ReplayEndToEnd, Level3ReplaysToTheRecordingsTraceFrameForFrame) {
    platform::testing::TempDir dir;
    const std::string data = (dir / "data").string();
    ASSERT_EQ(run({"--headless", "--frames", "1200", "--scene", "gameplay", "--level", "3", "--character", "1", "--data-dir", data,
                   "--input-script", e2e::scriptPath("level3_forms.txt"), "--trace", (dir / "recorded.jsonl").string(), "--record",
                   (dir / "level3.jsonl").string()}),
              0);
    const std::string savedBefore = platform::testing::readFile(dir / "data/progress.db");

    // Replayed with the player's own data folder: it is neither read nor written.
    ASSERT_EQ(run({"--headless", "--replay", (dir / "level3.jsonl").string(), "--data-dir", data, "--trace",
                   (dir / "replayed.jsonl").string()}),
              0);
    const std::vector<json> recorded = trace(dir / "recorded.jsonl"), replayed = trace(dir / "replayed.jsonl");
    EXPECT_EQ(firstDifference(played(recorded), played(replayed)), "");
    ASSERT_GT(played(recorded).size(), 100u) << "a level with forms, sounds and clicks, not an empty trace";
    EXPECT_EQ(platform::testing::readLines(dir / "level3.jsonl").back(), R"({"end":1020})") << "the script quit at 17 s";
    EXPECT_EQ(recorded.size() - played(recorded).size(), 1u);
    EXPECT_EQ(replayed.size() - played(replayed).size(), 1u);
    EXPECT_EQ(platform::testing::readFile(dir / "data/progress.db"), savedBefore);
}

TEST(ReplayEndToEnd, ARecordingOfOtherContentIsRefused) {
    platform::testing::TempDir dir;
    const fs::path content = dir / "content";
    fs::copy(testsupport::contentDir(), content, fs::copy_options::recursive);
    const std::string data = (dir / "data").string();
    ASSERT_EQ(run({"--headless", "--frames", "30", "--scene", "render-demo", "--content", content.string(), "--data-dir", data,
                   "--record", (dir / "demo.jsonl").string()}),
              0);
    ASSERT_EQ(run({"--headless", "--replay", (dir / "demo.jsonl").string(), "--content", content.string(), "--data-dir", data}), 0)
        << "the same content replays";

    std::ofstream(content / "scenes/render-demo.json", std::ios::app) << " ";  // one byte more, same scene
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--headless", "--replay", (dir / "demo.jsonl").string(), "--content", content.string(), "--data-dir", data}), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("was made with other content"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
}

TEST(ReplayEndToEnd, F9SavesFromTheLastSceneStartAMinuteBackAndItReplays) {
    platform::testing::TempDir dir;
    // From the main menu (online: adverts come and go) to level 1, which its coin trail wins;
    // F9 65 s after the gameplay scene was built. The interstitial opened in the level selection
    // is still up when the gameplay scene starts, and Escape closes it there.
    std::ofstream(dir / "input.txt") << "0.8 key escape down\n0.9 key escape up\n"          // the menu's interstitial
                                        "1.5 key return down\n1.6 key return up\n"          // Play
                                        "2.5 key return down\n2.6 key return up\n"          // shop: Next
                                        "3.5 click UI/LevelSelection/ModeChooser/Mode0\n"
                                        "4.5 click UI/LevelSelection/LevelGrid/Start\n"
                                        "5.5 key escape down\n5.6 key escape up\n"          // the interstitial, now over the level
                                        "6.2 key return down\n6.3 key return up\n"          // mission: Start
                                        "6.5 axis Vertical 1\n31.5 axis Vertical 0\n"       // the coin trail
                                        "70.0 key f9 down\n70.1 key f9 up\n71.0 quit\n";
    const fs::path data = dir / "data";
    ASSERT_EQ(run({"--headless", "--frames", "5000", "--scene", "mainmenu", "--network", "lan", "--data-dir", data.string(),
                   "--input-script", (dir / "input.txt").string(), "--trace", (dir / "played.jsonl").string()}),
              0);
    std::vector<fs::path> saved;
    for (const auto& e : fs::directory_iterator(data / "recordings")) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].filename().string().rfind("recording-", 0), 0u) << saved[0];

    const std::vector<json> original = trace(dir / "played.jsonl");
    // The checkpoint it starts from: the gameplay scene's start, the last one a minute before F9.
    std::vector<std::size_t> checkpoints;
    std::uint64_t savedAt = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        if (original[i]["kind"] == "recording" && original[i]["event"] == "checkpoint") checkpoints.push_back(i);
        if (original[i]["kind"] == "recording" && original[i]["event"] == "saved") savedAt = original[i]["frame"].get<std::uint64_t>();
    }
    ASSERT_EQ(checkpoints.size(), 1u) << "one scene start after the run's own";
    ASSERT_EQ(savedAt, 4200u);
    std::vector<json> fromCheckpoint;
    for (std::size_t i = checkpoints[0] + 1; i < original.size(); ++i)
        if (original[i]["kind"] != "recording" && original[i]["frame"].get<std::uint64_t>() <= savedAt) fromCheckpoint.push_back(original[i]);

    ASSERT_EQ(run({"--headless", "--replay", saved[0].string(), "--data-dir", (dir / "elsewhere").string(), "--trace",
                   (dir / "replayed.jsonl").string()}),
              0);
    const std::vector<json> replayed = played(trace(dir / "replayed.jsonl"));
    EXPECT_EQ(firstDifference(fromCheckpoint, replayed), "");
    auto has = [&](const json& match) {
        for (const json& l : replayed) {
            bool all = true;
            for (auto it = match.begin(); it != match.end(); ++it) all = all && l.contains(it.key()) && l[it.key()] == it.value();
            if (all) return true;
        }
        return false;
    };
    EXPECT_TRUE(has({{"kind", "scene_activate"}, {"scene", "gameplay"}})) << "the replay builds the gameplay scene first";
    EXPECT_TRUE(has({{"kind", "advert"}, {"call", "closeInterstitial"}, {"source", "escape"}}))
        << "the interstitial that was up at the scene start is up in the replay";
    EXPECT_TRUE(has({{"kind", "store_write"}, {"key", "Cash"}, {"value", 1000}})) << "the coin trail pays out on the same frame";
    EXPECT_TRUE(has({{"kind", "analytics"}, {"event", "GP_Sucess_M_0_L_1"}}));
}

TEST(ReplayEndToEnd, AnEnterCarriedIntoTheNextLevelPressesNothingThereInTheReplayAndFromF9) {
    platform::testing::TempDir dir;
    // Level 1 won on its coin trail; a double Enter on the success panel, whose second press is
    // held while level 2 is built, then a third press in level 2 that starts its mission; F9 a
    // minute after level 2's scene start, so F9's file starts there with Enter held.
    std::ofstream(dir / "input.txt") << "0.5 key return down\n0.6 key return up\n"
                                        "1.0 axis Vertical 1\n26.0 axis Vertical 0\n"
                                        "33.0 key return down\n33.005 key return up\n33.01 key return down\n33.2 key return up\n"
                                        "33.4 key return down\n33.5 key return up\n"
                                        "95.0 key f9 down\n95.1 key f9 up\n96.0 quit\n";
    const fs::path data = dir / "data";
    ASSERT_EQ(run({"--headless", "--frames", "6000", "--scene", "gameplay", "--level", "1", "--network", "none", "--data-dir",
                   data.string(), "--input-script", (dir / "input.txt").string(), "--trace", (dir / "played.jsonl").string(),
                   "--record", (dir / "whole.jsonl").string()}),
              0);
    const std::vector<json> original = trace(dir / "played.jsonl");
    auto startsAfter = [](const std::vector<json>& lines, double realTime) {
        int n = 0;
        for (const json& l : lines)
            n += l["kind"] == "click" && l["path"] == "UI/MissionPanel/Start" && l["fired"] == true &&
                 l["real_time"].get<double>() > realTime;
        return n;
    };
    ASSERT_EQ(startsAfter(original, 33.0), 1) << "only the press begun in level 2 starts its mission";

    // The whole run replayed from its recording.
    ASSERT_EQ(run({"--headless", "--replay", (dir / "whole.jsonl").string(), "--data-dir", (dir / "elsewhere").string(), "--trace",
                   (dir / "replayed.jsonl").string()}),
              0);
    EXPECT_EQ(firstDifference(played(original), played(trace(dir / "replayed.jsonl"))), "");

    // F9's file: from level 2's scene start, where Enter is still held from level 1.
    std::vector<fs::path> saved;
    for (const auto& e : fs::directory_iterator(data / "recordings")) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);
    const json start = json::parse(platform::testing::readLines(saved[0]).at(0));
    EXPECT_EQ(start["state"]["engine"]["systems"]["input"]["keys"]["return"], json({{"3", true}}))
        << "F9's file starts with Enter held by the script";
    std::size_t checkpoint = 0;
    std::uint64_t savedAt = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        if (original[i]["kind"] == "recording" && original[i]["event"] == "checkpoint") checkpoint = i;
        if (original[i]["kind"] == "recording" && original[i]["event"] == "saved") savedAt = original[i]["frame"].get<std::uint64_t>();
    }
    ASSERT_GT(checkpoint, 0u);
    ASSERT_GT(original[checkpoint]["real_time"].get<double>(), 33.0) << "level 2's scene start";
    std::vector<json> fromCheckpoint;
    for (std::size_t i = checkpoint + 1; i < original.size(); ++i)
        if (original[i]["kind"] != "recording" && original[i]["frame"].get<std::uint64_t>() <= savedAt) fromCheckpoint.push_back(original[i]);
    ASSERT_EQ(run({"--headless", "--replay", saved[0].string(), "--data-dir", (dir / "elsewhere2").string(), "--trace",
                   (dir / "fromF9.jsonl").string()}),
              0);
    const std::vector<json> fromF9 = played(trace(dir / "fromF9.jsonl"));
    EXPECT_EQ(firstDifference(fromCheckpoint, fromF9), "");
    EXPECT_EQ(startsAfter(fromF9, 0.0), 1);
}

}  // namespace
