// Recording files: written line by line and read back exactly; malformed ones refused naming
// the line; a recording cut short by a kill still plays what it holds.
#include "app/recording.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/store/temp_dir.h"
#include "support/case_names.h"

namespace {

using app::RecordedFrame;
using app::Recording;
using app::RecordingHeader;
using app::RecordingWriter;
using nlohmann::json;
using platform::InputEvent;
using platform::testing::TempDir;

// Builds the events that are written and also the ones the read-back events are compared with, so
// a field lost in the file shows up as a difference.
InputEvent key(const char* name, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.name = name;
    e.down = down;
    return e;
}

// The header the writer tests store and later compare against. The seed is the largest 64-bit
// value, 2^64 - 1: a double cannot hold it exactly, so it survives only if it is written and read
// as an integer. The start is left at its default, which reads back as "run".
RecordingHeader header() {
    RecordingHeader h;
    h.seed = 18446744073709551615ull;
    h.commandLine = {"--scene", "gameplay", "--level", "3"};
    h.contentHash = "fnv1a64:0123456789abcdef";
    h.state = {{"engine", {{"time", {{"frame", 0}}}}}};
    return h;
}

TEST(RecordingFile, FramesComeBackExactlyAndOnlyChangesAreWritten) {
    TempDir dir;
    RecordingWriter w;
    std::string error;
    ASSERT_TRUE(w.open(dir / "r.jsonl", header(), &error)) << error;
    // Window-like frames: real frame times that vary, a resize, input on some frames.
    const std::vector<double> dts = {0.016, 0.016, 0.0171234567891, 0.05, 0.05, 1.0 / 3.0};
    // Values repeat between frames so that the file shows what is skipped. The frame time changes
    // at frames 0, 2, 3 and 5, and the screen at 0 and 3; frame 1 brings two events and frame 4
    // one.
    for (std::size_t i = 0; i < dts.size(); ++i) {
        RecordedFrame f;
        f.dt = dts[i];
        f.screen = i < 3 ? glm::vec2(1280, 720) : glm::vec2(1920, 1080);
        if (i == 1) f.events = {key("w", true), key("space", true)};
        if (i == 4) f.events = {key("w", false)};
        // An answer is written before its own frame but after the frame before it, so frame
        // numbers in the file never go back. Its first number counts questions, not frames: the
        // answer in frame 5 belongs to question 4.
        if (i == 2) w.network(2, {0, platform::Reachability::LocalNetwork});
        if (i == 5) w.network(5, {4, platform::Reachability::None});
        w.frame(i, f);
    }
    // The total is passed in because trailing frames without a change leave no line, and only the
    // end line can tell how many there were.
    ASSERT_TRUE(w.finish(dts.size()));

    const std::vector<std::string> lines = platform::testing::readLines(dir / "r.jsonl");
    // Header, 4 dt changes, 2 screens, 3 events, 2 network answers, the end.
    EXPECT_EQ(lines.size(), 1u + 4 + 2 + 3 + 2 + 1);

    Recording r;
    ASSERT_TRUE(app::readRecording(dir / "r.jsonl", r, &error)) << error;
    EXPECT_EQ(r.header.seed, header().seed);
    EXPECT_EQ(r.header.commandLine, header().commandLine);
    EXPECT_EQ(r.header.contentHash, header().contentHash);
    EXPECT_EQ(r.header.start, "run");
    EXPECT_EQ(r.header.state, header().state);
    EXPECT_EQ(r.frames, 6u);
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.dts.size(), 4u);
    EXPECT_EQ(r.dts[1].first, 2u);
    // Compared for equality, not nearness: a replay that steps by slightly different seconds could
    // drift away from the recorded run.
    EXPECT_EQ(r.dts[1].second, 0.0171234567891) << "seconds round-trip to the bit";
    EXPECT_EQ(r.dts[3].second, 1.0 / 3.0);
    ASSERT_EQ(r.screens.size(), 2u);
    EXPECT_EQ(r.screens[1], std::make_pair(std::uint64_t{3}, glm::vec2(1920, 1080)));
    ASSERT_EQ(r.events.size(), 3u);
    EXPECT_EQ(r.events[0].first, 1u);
    EXPECT_TRUE(r.events[1].second == key("space", true));
    EXPECT_EQ(r.events[2].first, 4u);
    ASSERT_EQ(r.network.size(), 2u);
    EXPECT_EQ(r.network[1].query, 4u);
    EXPECT_EQ(r.network[1].value, platform::Reachability::None);
}

TEST(RecordingFile, AKilledGameStillPlaysWhatItRecorded) {
    TempDir dir;
    RecordingWriter w;
    ASSERT_TRUE(w.open(dir / "r.jsonl", header(), nullptr));
    for (std::uint64_t i = 0; i < 10; ++i) {
        RecordedFrame f;
        f.dt = 0.02;
        f.screen = {800, 600};
        // Frame 7 is the last with anything new. Frames 8 and 9 repeat the same time and screen
        // and leave no line, so without an end line the reader can only know of frames 0 to 7,
        // which makes 8.
        if (i == 7) f.events = {key("r", true)};
        w.frame(i, f);
    }
    // No finish(): the file ends where the game was killed.
    Recording r;
    std::string error;
    // The writer is still open at this point, so the lines must already have reached the file
    // without a finish or a close. A killed process gets neither.
    ASSERT_TRUE(app::readRecording(dir / "r.jsonl", r, &error)) << error;
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.frames, 8u) << "up to the last frame with a line";
}

// A malformed file, given line by line, and a piece of text that the error must contain. The
// mention is matched as a substring, so it can pin the line number or just the name of the field.
struct BadFile {
    const char* label;
    std::vector<std::string> lines;
    const char* mention;
};

class BadRecording : public ::testing::TestWithParam<BadFile> {};

std::string goodHeader() {
    return R"({"ironshift_recording":1,"seed":1,"command_line":[],"content_hash":"h","start":"run","scene":"","state":{}})";
}

TEST_P(BadRecording, IsRefusedNamingTheLine) {
    TempDir dir;
    {
        // The inner block closes the stream, which puts all the text on disk before the file is
        // read.
        std::ofstream out(dir / "r.jsonl");
        for (const std::string& l : GetParam().lines) out << l << "\n";
    }
    Recording r;
    std::string error;
    EXPECT_FALSE(app::readRecording(dir / "r.jsonl", r, &error));
    EXPECT_NE(error.find(GetParam().mention), std::string::npos) << error;
    // A refused file must not leave frames behind that a caller could go on to play.
    EXPECT_EQ(r.frames, 0u);
}

// Frame 0's seconds and screen size come before the faulty line in many cases, so that the fault
// under test is the one reported. The "no frame time" case leaves this line out and is refused for
// that alone.
const std::string kFrame0 = R"({"f":0,"dt":0.0166})";
const std::string kScreen0 = R"({"f":0,"screen":[1280,720]})";

INSTANTIATE_TEST_SUITE_P(
    Files, BadRecording,
    ::testing::Values(
        BadFile{"empty", {}, "empty"}, BadFile{"not json", {"hello"}, "line 1: not a JSON object"},
        BadFile{"another format", {R"({"ironshift_recording":2})"}, "not an Ironshift recording"},
        BadFile{"seed in words", {R"({"ironshift_recording":1,"seed":"seven"})"}, "seed"},
        BadFile{"command line of numbers",
                {R"({"ironshift_recording":1,"seed":1,"command_line":[3],"content_hash":"h","start":"run","scene":"","state":{}})"},
                "command_line"},
        BadFile{"unknown start",
                {R"({"ironshift_recording":1,"seed":1,"command_line":[],"content_hash":"h","start":"middle","scene":"","state":{}})"},
                "start"},
        BadFile{"scene start without a scene",
                {R"({"ironshift_recording":1,"seed":1,"command_line":[],"content_hash":"h","start":"scene","scene":"","state":{}})"},
                "scene"},
        BadFile{"frames going back", {goodHeader(), kFrame0, kScreen0, R"({"f":5,"input":{"key":"w","down":true}})", R"({"f":4,"dt":0.02})"},
                "line 5: frame 4 comes after frame 5"},
        BadFile{"negative seconds", {goodHeader(), R"({"f":0,"dt":-1})"}, "line 2: \"dt\""},
        BadFile{"screen of no size", {goodHeader(), kFrame0, R"({"f":0,"screen":[0,720]})"}, "screen"},
        BadFile{"bad input event", {goodHeader(), kFrame0, kScreen0, R"({"f":0,"input":{"key":"w"}})"}, "line 4: a key event needs"},
        BadFile{"network answer unknown", {goodHeader(), kFrame0, kScreen0, R"({"f":0,"network":"wifi","query":0})"}, "network"},
        BadFile{"network answers out of order",
                {goodHeader(), kFrame0, kScreen0, R"({"f":0,"network":"lan","query":3})", R"({"f":1,"network":"none","query":2})"},
                "question order"},
        BadFile{"unknown line", {goodHeader(), kFrame0, kScreen0, R"({"f":0,"teleport":1})"}, "unknown line"},
        BadFile{"frame with two things", {goodHeader(), R"({"f":0,"dt":0.1,"screen":[1,1]})"}, "one more field"},
        BadFile{"end before the last frame", {goodHeader(), kFrame0, kScreen0, R"({"f":9,"input":{"key":"w","down":true}})", R"({"end":3})"},
                "before the last frame"},
        BadFile{"lines after the end", {goodHeader(), kFrame0, kScreen0, R"({"end":3})", kFrame0}, "follow"},
        BadFile{"no frame time", {goodHeader(), kScreen0, R"({"end":3})"}, "no \"dt\""},
        BadFile{"frame number absurd", {goodHeader(), R"({"f":100000000000000000,"dt":0.1})"}, "line 2"}),
    testsupport::NameFromLabel{});

TEST(RecordingFile, AFolderIsNotARecording) {
    TempDir dir;
    Recording r;
    std::string error;
    // On Linux a folder can be opened for reading and fails only when it is read, so a check of
    // the open alone would not catch it. The message is compared whole because there is no line to
    // name.
    EXPECT_FALSE(app::readRecording(dir.path(), r, &error));
    EXPECT_EQ(error, "cannot read the file");
}

}  // namespace
