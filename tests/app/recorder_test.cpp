// The recorder: F9 saves from the latest scene start at least a minute back (the run's start
// when there is none), frames and network answers numbered from there; older frames are let go.
#include "app/recorder.h"

#include <gtest/gtest.h>

#include "platform/store/temp_dir.h"
#include "support/case_names.h"

namespace {

using app::Recorder;
using app::Recording;
using nlohmann::json;
using platform::testing::TempDir;

// The tests turn seconds into frames by multiplying by 60. Frames count from 0, so second 20 is
// the end of frame 1199.
constexpr double kDt = 1.0 / 60.0;

// Makes a key press, with down always true: these tests care which frame an event lands in, not
// about releases.
platform::InputEvent key(const char* name) {
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::Key;
    e.name = name;
    e.down = true;
    return e;
}

// One run at 60 frames a second: when scenes start, when F9 is pressed, and what the saved file
// must then hold. wantFrames is the distance from the chosen start to the press: pressed at 100 s
// with a start at 20 s, that is 80 * 60 = 4800.
struct SaveCase {
    const char* label;
    std::vector<int> sceneStartSeconds;  // a scene is built at the end of the frame that ends then
    int pressSeconds;                    // F9 in the frame that ends then
    std::string wantStart;               // "run" or the scene's name ("s<seconds>")
    int wantFrames;
    // Counts the chosen start and the later ones. With scenes at 10, 30, 65, 75 and 120 s and a
    // press at 130 s, the start at 65 s is chosen and 65, 75 and 120 stay, which makes 3. The
    // run's own start counts as one too until it is let go.
    std::size_t wantCheckpointsKept;
};

class RecentSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(RecentSave, StartsAtTheLatestSceneStartAMinuteBack) {
    const SaveCase& c = GetParam();
    Recorder r({42, {"--scene", "gameplay"}, "fnv1a64:1"});
    r.start(json{{"at", "run"}});
    const int pressFrame = c.pressSeconds * 60;
    for (int f = 0; f < pressFrame; ++f) {
        // Frame s * 60 - 1 is the one that ends at second s. The scene start is reported before
        // that frame's endFrame, as happens when a scene is built during a frame.
        for (int s : c.sceneStartSeconds)
            if (f == s * 60 - 1) r.sceneStart("s" + std::to_string(s), json{{"at", s}});
        if (f == pressFrame - 1) r.event(key("f9"));
        r.endFrame(kDt, {1280, 720});
    }
    EXPECT_EQ(r.checkpointsKept(), c.wantCheckpointsKept) << "older checkpoints and their frames are let go";
    TempDir dir;
    std::string error;
    const std::filesystem::path file = r.saveRecent(dir / "recordings", &error);
    ASSERT_FALSE(file.empty()) << error;
    EXPECT_EQ(file.parent_path(), dir / "recordings");
    EXPECT_EQ(file.extension(), ".jsonl");
    Recording back;
    ASSERT_TRUE(app::readRecording(file, back, &error)) << error;
    // A recording from the run's start has no scene to name, so "run" stands in for it and both
    // kinds compare against wantStart.
    const std::string start = back.header.start == "run" ? "run" : back.header.scene;
    EXPECT_EQ(start, c.wantStart);
    // The saved state must be the one handed over at the chosen checkpoint, not the latest one.
    // For a scene the expected value is its name without the "s": "s65" gives 65.
    EXPECT_EQ(back.header.state["at"], c.wantStart == "run" ? json("run") : json(std::stoi(c.wantStart.substr(1))));
    EXPECT_EQ(back.header.seed, 42u);
    EXPECT_EQ(back.frames, static_cast<std::uint64_t>(c.wantFrames));
    ASSERT_EQ(back.events.size(), 1u);
    // Event frames are renumbered from the new start. With the start at 20 s and the press at 100
    // s, F9 falls in frame 5999 of the run and frame 4799 of the file, the last of its 4800.
    EXPECT_EQ(back.events[0].first, static_cast<std::uint64_t>(c.wantFrames - 1)) << "F9's own frame is the last one";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RecentSave,
    ::testing::Values(SaveCase{"half a minute in, no scene start", {}, 30, "run", 1800, 1},
                      SaveCase{"a scene started ten seconds ago", {20}, 30, "run", 1800, 2},
                      SaveCase{"scene starts 80 and 50 seconds ago", {20, 50}, 100, "s20", 4800, 2},
                      SaveCase{"a long level", {5}, 300, "s5", 17700, 1},
                      SaveCase{"many scene starts", {10, 30, 65, 75, 120}, 130, "s65", 3900, 3},
                      SaveCase{"no scene start a minute back yet", {90}, 130, "run", 7800, 2}),
    testsupport::NameFromLabel{});

TEST(Recorder, AMomentThatCannotBeStartedFromIsNoCheckpoint) {
    Recorder r({1, {}, "h"});
    r.start(json{{"at", "run"}});
    for (int f = 0; f < 90 * 60; ++f) {
        // A null state marks a scene start that cannot be replayed from. By the end of the run it
        // lies 80 seconds back, old enough to be chosen, so only the null state keeps the run's
        // start, frame 0, in use.
        if (f == 10 * 60) r.sceneStart("busy", json());  // something outlived the scene
        r.endFrame(kDt, {1280, 720});
    }
    EXPECT_EQ(r.checkpointsKept(), 1u);
    EXPECT_EQ(r.recentStartFrame(), 0u);
}

TEST(Recorder, NetworkAnswersAreNumberedFromTheStart) {
    Recorder r({1, {}, "h"});
    r.start(json{{"at", "run"}});
    const auto lan = platform::Reachability::LocalNetwork, none = platform::Reachability::None;
    for (int f = 0; f < 100 * 60; ++f) {
        if (f == 10) r.networkQuestion(lan), r.networkQuestion(lan);  // questions 0, 1
        if (f == 1500) r.networkQuestion(lan), r.networkQuestion(none), r.networkQuestion(none);  // 2, 3 (none), 4
        // The checkpoint falls at the end of frame 1799, 30 s into the run and 70 s before its
        // end, so saveRecent starts there. Five questions (0 to 4) came before it, so question 5
        // of the run becomes question 0 of the file.
        if (f == 1799) r.sceneStart("s30", json{{"at", 30}});  // 5 asked before it
        if (f == 2000) r.networkQuestion(none), r.networkQuestion(lan);  // 5, 6 (lan)
        r.endFrame(kDt, {1280, 720});
    }
    TempDir dir;
    std::string error;
    Recording back;
    ASSERT_TRUE(app::readRecording(r.saveRecent(dir.path(), &error), back, &error)) << error;
    ASSERT_EQ(back.header.scene, "s30");
    // Only changes are kept. Question 5 answers None, which was already in force at the start, so
    // it adds no entry of its own; question 6 brings the local network back and becomes entry 1.
    ASSERT_EQ(back.network.size(), 2u);
    EXPECT_EQ(back.network[0].query, 0u);
    EXPECT_EQ(back.network[0].value, none) << "the answer in force at the scene start";
    EXPECT_EQ(back.network[1].query, 1u) << "question 6 of the run is the 2nd after the scene start";
    EXPECT_EQ(back.network[1].value, lan);
}

TEST(Recorder, RecordToWritesTheWholeRunAsItGoes) {
    TempDir dir;
    Recorder r({7, {"--level", "2"}, "fnv1a64:2"});
    r.start(json{{"at", "run"}});
    std::string error;
    // Recording to a file begins after start() has given the state and before the first endFrame,
    // so frame 0 is in the file.
    ASSERT_TRUE(r.recordTo(dir / "run.jsonl", &error)) << error;
    for (int f = 0; f < 100 * 60; ++f) {
        // At the end this scene start is 80 seconds old and would be F9's choice, yet it must not
        // move the start of the file being written.
        if (f == 20 * 60) r.sceneStart("s20", json{{"at", 20}});
        if (f == 3) r.event(key("w"));
        r.endFrame(f < 10 ? 0.02 : kDt, {1280, 720});
    }
    ASSERT_TRUE(r.finish(&error)) << error;
    Recording back;
    ASSERT_TRUE(app::readRecording(dir / "run.jsonl", back, &error)) << error;
    EXPECT_EQ(back.header.start, "run") << "--record starts at the run's start, whatever F9 keeps";
    EXPECT_EQ(back.header.commandLine, (std::vector<std::string>{"--level", "2"}));
    EXPECT_EQ(back.frames, 6000u);
    // The first ten frames last 0.02 s and the rest kDt. A frame time is stored only when it
    // changes, so 6000 frames need two entries, at frames 0 and 10.
    ASSERT_EQ(back.dts.size(), 2u);
    EXPECT_EQ(back.dts[1].first, 10u);
    ASSERT_EQ(back.events.size(), 1u);
    EXPECT_EQ(back.events[0].first, 3u);
}

TEST(Recorder, ACheckpointIsTakenAtItsFramesEnd) {
    // A scene built during a frame starts the next one: its time is the frame's end.
    Recorder r({1, {}, "h"});
    r.start(json{{"at", "run"}});
    r.endFrame(0.5, {1, 1});
    // Reported during frame 1, so the first frame to play from this checkpoint is frame 2. The 244
    // frames of 0.25 s after it add 61 seconds, just enough for it to be a minute back.
    r.sceneStart("s", json{{"at", 1}});
    r.endFrame(0.25, {1, 1});
    for (int f = 0; f < 4 * 61; ++f) r.endFrame(0.25, {1, 1});  // a minute and more at 4 fps
    EXPECT_EQ(r.recentStartFrame(), 2u);
}

}  // namespace
