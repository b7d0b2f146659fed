// The trace writer: stamped JSON lines that are on disk as soon as they are recorded.
#include "platform/services/trace.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/store/temp_dir.h"

namespace platform {
namespace {

using nlohmann::json;
using testing::TempDir;

// Records trace events into temporary files and reads them back as JSON, mostly while the trace is
// still open, which works only if each record reaches the file at once. Records made before open()
// or after close() are dropped and not counted. The clock is optional, and without one the frame
// stamp is 0. The other tests cover unusual fields, a path that cannot be opened and several
// threads writing together.
TEST(Trace, WritesNowhereUntilOpened) {
    Trace trace;
    EXPECT_FALSE(trace.isOpen());
    trace.record("log", {{"text", "dropped"}});
    EXPECT_EQ(trace.linesWritten(), 0u);
}

TEST(Trace, LinesCarryKindAndStampsFromTheClock) {
    TempDir dir;
    Trace trace;
    // The test never makes the "out" folder, so open() has to create it.
    ASSERT_TRUE(trace.open(dir / "out/trace.jsonl"));
    TraceClock clock{7, 1.25, 2.5};
    // Captures the clock variable by reference, so assigning to it below changes the stamps of the
    // next record only; the first line keeps frame 7.
    trace.setClock([&] { return clock; });
    trace.record("scene_load", {{"scene", "mainmenu"}, {"index", 1}});
    clock = {8, 1.5, 2.75};
    trace.record("time_scale", {{"value", 0.0}});
    // Lines are readable before the trace is closed.
    const auto lines = testing::readJsonLines(dir / "out/trace.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // Compares the whole object, so a missing or extra field fails. The numbers are exact in
    // binary, so they survive the trip through text unchanged.
    EXPECT_EQ(lines[0], json({{"kind", "scene_load"},
                              {"frame", 7},
                              {"game_time", 1.25},
                              {"real_time", 2.5},
                              {"scene", "mainmenu"},
                              {"index", 1}}));
    EXPECT_EQ(lines[1]["kind"], "time_scale");
    EXPECT_EQ(lines[1]["frame"], 8);
    EXPECT_EQ(lines[1]["value"], 0.0);
    EXPECT_EQ(trace.linesWritten(), 2u);
    // The stamps lead each line so the file reads well.
    EXPECT_TRUE(testing::readLines(dir / "out/trace.jsonl")[0].starts_with(R"({"kind":"scene_load","frame":7,)"));
}

TEST(Trace, OddFieldsStillGiveValidLines) {
    TempDir dir;
    Trace trace;
    ASSERT_TRUE(trace.open(dir / "t.jsonl"));
    trace.record("click");                                      // no fields
    trace.record("sound", "explosion");                         // not an object
    trace.record("log", {{"kind", "forged"}, {"frame", 999}});  // stamps win
    // The JSON library by default throws when it writes invalid UTF-8, so the trace has to cope
    // with the stray byte and still write a string.
    trace.record("log", {{"text", std::string("bad \xff utf8")}});
    // JSON has no NaN, so the value comes out as null.
    trace.record("log", {{"nan", std::nan("")}});
    const auto lines = testing::readJsonLines(dir / "t.jsonl");
    ASSERT_EQ(lines.size(), 5u);
    // With no fields given, only the four stamps remain: kind, frame, game_time and real_time.
    EXPECT_EQ(lines[0].size(), 4u);
    // A bare value is stored under the key "value".
    EXPECT_EQ(lines[1]["value"], "explosion");
    EXPECT_EQ(lines[2]["kind"], "log");
    // 0 is the stamp without a clock, so the 999 passed in was overridden.
    EXPECT_EQ(lines[2]["frame"], 0);
    EXPECT_TRUE(lines[3]["text"].is_string());
    EXPECT_TRUE(lines[4]["nan"].is_null());
    for (const auto& line : lines) {
        for (const char* stamp : {"kind", "frame", "game_time", "real_time"}) EXPECT_TRUE(line.contains(stamp));
    }
}

// Exactly one line may remain: "old line" goes when the file is opened, and "b" comes after
// close().
TEST(Trace, OpenReplacesAnOldFileAndCloseStops) {
    TempDir dir;
    testing::writeFile(dir / "t.jsonl", "old line\n");
    Trace trace;
    ASSERT_TRUE(trace.open(dir / "t.jsonl"));
    trace.record("a");
    trace.close();
    trace.record("b");
    const auto lines = testing::readJsonLines(dir / "t.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "a");
}

TEST(Trace, OpenFailureIsReported) {
    TempDir dir;
    // The parent of the trace path is a regular file, so it can be neither opened nor created. The
    // failure is reported twice, through the error argument and as a diagnostic on stderr.
    testing::writeFile(dir / "file", "x");
    Trace trace;
    std::string error;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(trace.open(dir / "file/trace.jsonl", &error));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(error.empty());
    EXPECT_NE(err.find("ironshift: [trace]"), std::string::npos);
    EXPECT_FALSE(trace.isOpen());
}

TEST(Trace, LinesFromSeveralThreadsStayWhole) {
    TempDir dir;
    Trace trace;
    ASSERT_TRUE(trace.open(dir / "t.jsonl"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&trace, t] {
            // The 100-character text makes each line long, so writes that mix between threads
            // would break the JSON. 4 threads with 250 records each give the 1000 lines expected
            // below.
            for (int i = 0; i < 250; ++i) trace.record("log", {{"t", t}, {"i", i}, {"text", std::string(100, 'x')}});
        });
    }
    for (auto& th : threads) th.join();
    const auto lines = testing::readJsonLines(dir / "t.jsonl");
    EXPECT_EQ(lines.size(), 1000u);
}

}  // namespace
}  // namespace platform
