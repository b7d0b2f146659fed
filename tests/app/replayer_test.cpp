// The replayer: the replayed run's options (what the recording decides, and never a path from
// it), the recorded frames one by one, and the network answered question by question.
#include "app/replayer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/network_log.h"
#include "platform/store/temp_dir.h"
#include "support/case_names.h"

namespace {

using app::Options;
using app::Replayer;
using nlohmann::json;
using platform::testing::TempDir;

// A recording file with a command line and a few frames.
std::filesystem::path writeRecording(const TempDir& dir, const std::vector<std::string>& commandLine) {
    // Five frames, 0 to 4, whatever the command line. The file holds changes only: frame 1 has no
    // seconds or screen of its own and takes those of frame 0, and frame 4 has no line at all.
    const auto file = dir / "r.jsonl";
    std::ofstream out(file);
    out << json{{"ironshift_recording", 1}, {"seed", 77},      {"command_line", commandLine}, {"content_hash", "h"},
                {"start", "run"},          {"scene", ""},     {"state", json::object()}}
               .dump()
        << "\n";
    out << R"({"f":0,"dt":0.02})" << "\n" << R"({"f":0,"screen":[800,600]})" << "\n";
    out << R"({"f":1,"input":{"key":"w","down":true}})" << "\n" << R"({"f":1,"input":{"key":"space","down":true}})" << "\n";
    out << R"({"f":2,"dt":0.05})" << "\n" << R"({"f":3,"screen":[1024,768]})" << "\n";
    // The end line is what makes the run five frames long; the last line about a frame belongs to
    // frame 3.
    out << R"({"f":3,"input":{"key":"w","down":false}})" << "\n" << R"({"end":5})" << "\n";
    return file;
}

TEST(Replayer, TakesTheRecordingsChoicesAndNoneOfItsPaths) {
    TempDir dir;
    Replayer r;
    std::string error;
    // The recorded command line mixes choices the replay must repeat (scene, level, character,
    // adverts) with paths from the machine it was recorded on. Following those paths would read or
    // overwrite files that have nothing to do with the replay.
    ASSERT_TRUE(r.load(writeRecording(dir, {"--scene", "gameplay", "--level", "3", "--character", "2", "--no-ads", "--data-dir",
                                            "/home/player/.local/share/ironshift", "--trace", "/etc/passwd", "--input-script",
                                            "/tmp/script", "--record", "/tmp/rec", "--screenshot", "/tmp/x.png", "--content", "/opt/mod"}),
                       &error))
        << error;
    // What this run was started with. Headless, the trace, the data folder and the frame limit
    // come from here and must reach the result unchanged.
    Options replay;
    replay.headless = true;
    replay.tracePath = "mine.jsonl";
    replay.dataDir = "mine";
    replay.frames = 3;
    Options out;
    ASSERT_TRUE(r.options(replay, out, &error)) << error;
    EXPECT_EQ(out.scene, "gameplay");
    EXPECT_EQ(out.level, 3);
    EXPECT_EQ(out.character, 2);
    EXPECT_TRUE(out.noAds);
    // The seed comes from the recording's header, not from its command line, which does not name
    // one.
    EXPECT_EQ(out.seed, 77u);
    EXPECT_TRUE(out.headless);
    EXPECT_EQ(out.tracePath, "mine.jsonl");
    EXPECT_EQ(out.dataDir, "mine");
    EXPECT_EQ(out.frames, 3);
    // These four were set in the recording and not for this run, so they must come out empty
    // rather than carry the recorded paths.
    EXPECT_EQ(out.contentDir, "") << "the content folder is this run's, checked against the recording's hash";
    EXPECT_EQ(out.inputScript, "");
    EXPECT_EQ(out.recordFile, "");
    EXPECT_EQ(out.screenshot, "");
}

// Arguments given beside --replay that clash with it, and the text the refusal must contain,
// usually the option's own name.
struct ClashCase {
    const char* label;
    std::vector<std::string> args;
    const char* mention;
};

class ReplayClash : public ::testing::TestWithParam<ClashCase> {};

TEST_P(ReplayClash, WhatTheRecordingDecidesCannotBeGivenAgain) {
    TempDir dir;
    Replayer r;
    ASSERT_TRUE(r.load(writeRecording(dir, {"--scene", "gameplay"}), nullptr));
    std::vector<std::string> args = GetParam().args;
    // Puts --replay in front of the case's arguments, as a player would type them. The recording
    // itself was already loaded into r above.
    args.insert(args.begin(), {"--replay", "r.jsonl"});
    const app::ParseResult parsed = app::parseCommandLine(args);
    Options out;
    std::string error;
    // The refusal may come from either of two places: the parser, when the options cannot stand
    // together at all, or options(), when the recording already decides the value. Both must name
    // the clash, so the test accepts either.
    if (!parsed.options) {
        EXPECT_NE(parsed.error.find(GetParam().mention), std::string::npos) << parsed.error;
        return;
    }
    EXPECT_FALSE(r.options(*parsed.options, out, &error));
    EXPECT_NE(error.find(GetParam().mention), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Options, ReplayClash,
                         ::testing::Values(ClashCase{"scene", {"--scene", "mainmenu"}, "--scene"},
                                           ClashCase{"level", {"--level", "4"}, "--level"},
                                           ClashCase{"character", {"--character", "1"}, "--character"},
                                           ClashCase{"seed", {"--seed", "5"}, "--seed"},
                                           ClashCase{"network", {"--network", "lan"}, "--network"},
                                           ClashCase{"adverts", {"--no-ads"}, "--no-ads"},
                                           ClashCase{"input script", {"--input-script", "s.txt"}, "--input-script"},
                                           ClashCase{"frame time", {"--dt", "0.02"}, "--dt"},
                                           ClashCase{"record again", {"--record", "again.jsonl"}, "--record and --replay"}),
                         testsupport::NameFromLabel{});

TEST(Replayer, ARecordedCommandLineTheGameDoesNotTakeIsRefused) {
    TempDir dir;
    Replayer r;
    // Loading succeeds although "three" is no level number: the recorded command line is judged
    // only when options() turns it into options, and the error must quote the bad value.
    ASSERT_TRUE(r.load(writeRecording(dir, {"--level", "three"}), nullptr));
    Options out;
    std::string error;
    EXPECT_FALSE(r.options(Options{}, out, &error));
    EXPECT_NE(error.find("three"), std::string::npos) << error;
}

TEST(Replayer, GivesEachFramesSecondsScreenAndInput) {
    TempDir dir;
    Replayer r;
    std::string error;
    ASSERT_TRUE(r.load(writeRecording(dir, {}), &error)) << error;
    std::vector<double> dts;
    std::vector<glm::vec2> screens;
    std::vector<std::size_t> events;
    // The order of calls for each frame: beginFrame gives the seconds and the screen, feed adds
    // the frame's events, and endFrame moves on. Without endFrame the loop would never reach
    // finished().
    while (!r.finished()) {
        glm::vec2 screen;
        dts.push_back(r.beginFrame(&screen));
        screens.push_back(screen);
        std::vector<platform::InputEvent> in;
        r.feed(in);
        events.push_back(in.size());
        r.endFrame();
    }
    // Seconds and screen hold until the next change: 0.02 covers frames 0 and 1, and 0.05 set at
    // frame 2 lasts to the end. The new screen arrives at frame 3. Events do not hold: frame 1
    // gives its two and frame 2 gives none.
    EXPECT_EQ(dts, (std::vector<double>{0.02, 0.02, 0.05, 0.05, 0.05}));
    EXPECT_EQ(screens, (std::vector<glm::vec2>{{800, 600}, {800, 600}, {800, 600}, {1024, 768}, {1024, 768}}));
    EXPECT_EQ(events, (std::vector<std::size_t>{0, 2, 0, 1, 0}));
}

// The recorded changes, each with the number of the question it starts at, and the answers then
// expected for questions 0, 1, 2 and so on.
struct AnswerCase {
    const char* label;
    std::vector<app::NetworkAnswer> recorded;
    std::vector<platform::Reachability> answers;  // to questions 0, 1, 2, ...
};

class ReplayedAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ReplayedAnswers, QuestionByQuestion) {
    app::ReplayedNetwork net(GetParam().recorded);
    std::vector<platform::Reachability> got;
    // Each call is one question and moves the count on, so the service must be asked exactly once
    // for each expected answer.
    for (std::size_t i = 0; i < GetParam().answers.size(); ++i) got.push_back(net.reachability());
    EXPECT_EQ(got, GetParam().answers);
}

using platform::Reachability;
// An answer holds until a later entry replaces it. With the local network from question 0 and None
// from question 2, four questions give local, local, None, None. With nothing recorded each answer
// is None.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReplayedAnswers,
    ::testing::Values(AnswerCase{"nothing recorded", {}, {Reachability::None, Reachability::None}},
                      AnswerCase{"one answer throughout", {{0, Reachability::LocalNetwork}}, {Reachability::LocalNetwork, Reachability::LocalNetwork}},
                      AnswerCase{"a cable pulled at the third question",
                                 {{0, Reachability::LocalNetwork}, {2, Reachability::None}},
                                 {Reachability::LocalNetwork, Reachability::LocalNetwork, Reachability::None, Reachability::None}},
                      AnswerCase{"back on a phone", {{0, Reachability::None}, {1, Reachability::Carrier}}, {Reachability::None, Reachability::Carrier}}),
    testsupport::NameFromLabel{});

TEST(RecordedNetwork, TellsEveryAnswerAndPassesItOn) {
    platform::FixedNetworkService live(Reachability::Carrier);
    std::vector<Reachability> told;
    // The wrapper keeps using the live service rather than a copy of it: the change made by
    // live.set() below shows in the next answer. The callback hears each answer in the order the
    // questions were asked.
    app::RecordedNetwork net(live, [&](Reachability r) { told.push_back(r); });
    EXPECT_EQ(net.reachability(), Reachability::Carrier);
    live.set(Reachability::None);
    EXPECT_EQ(net.reachability(), Reachability::None);
    EXPECT_EQ(told, (std::vector<Reachability>{Reachability::Carrier, Reachability::None}));
}

}  // namespace
