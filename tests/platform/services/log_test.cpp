// The debug log's switch and observer, and the engine diagnostics' format and observer.
#include "platform/services/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Gives each test a quiet debug log with no observers, and clears them afterwards.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override { DebugLog::setEcho(false); }
    // The switch and the observers belong to the whole process, and the observers in these tests
    // capture locals by reference. Clearing them here, which also happens after a failed
    // assertion, keeps the next log call from reaching a variable that is gone.
    void TearDown() override {
        DebugLog::setObserver(nullptr);
        diag::setObserver(nullptr);
        DebugLog::setEcho(true);
    }
};

using DebugLogging = LogTest;
using Diagnostics = LogTest;

// An empty line is still a line and reaches the observer. Once the observer is removed, the count
// stays at 3.
TEST_F(DebugLogging, ObserverSeesEachLine) {
    std::vector<std::string> seen;
    DebugLog::setObserver([&](std::string_view line) { seen.emplace_back(line); });
    DebugLog::line("coins 10");
    DebugLog::line("");
    DebugLog::line("level 3 won");
    EXPECT_EQ(seen, (std::vector<std::string>{"coins 10", "", "level 3 won"}));
    DebugLog::setObserver(nullptr);
    DebugLog::line("unseen");
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(DebugLogging, EchoGoesToStderr) {
    DebugLog::setEcho(true);
    ::testing::internal::CaptureStderr();
    DebugLog::line("hello from the splash");
    // The log adds the newline itself; callers pass the bare text.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "hello from the splash\n");
    DebugLog::setEcho(false);
    ::testing::internal::CaptureStderr();
    DebugLog::line("quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The observer logs from inside its own call. The outer line raises calls to 1, and the nested
// line must return without calling the observer again. Endless recursion or a lock taken twice
// would show up as a crash or a hang, not as a wrong count.
TEST_F(DebugLogging, ObserverThatLogsDoesNotRecurseOrDeadlock) {
    int calls = 0;
    DebugLog::setObserver([&](std::string_view) {
        ++calls;
        DebugLog::line("nested");
        diag::warn("test", "nested diag");
    });
    DebugLog::line("outer");
    EXPECT_EQ(calls, 1);
}

TEST_F(DebugLogging, LinesFromSeveralThreadsAllArrive) {
    std::vector<std::string> seen;  // only touched under the log's own lock
    // The push_back has no lock of its own, so it depends on the log calling the observer for one
    // line at a time. The observer is set before the threads start, and seen is read after they
    // have joined.
    DebugLog::setObserver([&](std::string_view line) { seen.emplace_back(line); });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) DebugLog::line("t" + std::to_string(t) + " " + std::to_string(i));
        });
    }
    for (auto& th : threads) th.join();
    // 4 threads with 200 lines each give 800. The order between threads is left open.
    EXPECT_EQ(seen.size(), 800u);
}

// Disabling is for the rest of the process, so it runs in a child process of its own.
TEST_F(DebugLogging, DisableForGoodSilencesTheRestOfTheProcess) {
    // Only "before" is counted, so seen ends at 1; the two later lines add nothing, even with echo
    // turned on again and a new observer. The child exits with 0 only if the log was on at first,
    // is off at the end and seen is 1. The pattern is matched against the child's stderr and shows
    // that diag::warn still writes.
    EXPECT_EXIT(
        {
            int seen = 0;
            DebugLog::setEcho(false);
            DebugLog::setObserver([&](std::string_view) { ++seen; });
            DebugLog::line("before");
            const bool wasOn = DebugLog::enabled();
            DebugLog::disableForGood();
            DebugLog::line("after");
            DebugLog::setEcho(true);
            DebugLog::setObserver([&](std::string_view) { ++seen; });  // a new observer changes nothing
            DebugLog::line("after again");
            diag::warn("still", "on");  // diagnostics are not the debug log
            std::exit(wasOn && !DebugLog::enabled() && seen == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "ironshift: \\[still\\] on");
}

TEST_F(Diagnostics, WritesTaggedLinesToStderr) {
    // Warnings and errors share one text format, so the severity cannot be read from stderr. An
    // empty tag keeps its brackets and the space after them.
    const struct {
        void (*report)(std::string_view, std::string_view);
        const char* tag;
        const char* message;
        const char* expected;
    } cases[] = {
        {diag::warn, "store", "slow disk", "ironshift: [store] slow disk\n"},
        {diag::error, "content", "bad field x", "ironshift: [content] bad field x\n"},
        {diag::warn, "", "", "ironshift: [] \n"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        c.report(c.tag, c.message);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
    }
}

TEST_F(Diagnostics, ObserverGetsSeverityTagAndMessage) {
    // Keeps copies of the tag and message, because the observer receives views that need not stay
    // valid after it returns.
    struct Seen {
        diag::Severity severity;
        std::string tag, message;
    };
    std::vector<Seen> seen;
    diag::setObserver([&](diag::Severity s, std::string_view tag, std::string_view message) {
        seen.push_back({s, std::string(tag), std::string(message)});
    });
    ::testing::internal::CaptureStderr();
    diag::warn("url", "refused");
    diag::error("store", "failed");
    ::testing::internal::GetCapturedStderr();
    // An assertion rather than an expectation, so the test stops here instead of indexing past the
    // end.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].severity, diag::Severity::Warning);
    EXPECT_EQ(seen[0].tag, "url");
    EXPECT_EQ(seen[0].message, "refused");
    EXPECT_EQ(seen[1].severity, diag::Severity::Error);
    EXPECT_EQ(seen[1].tag, "store");
    EXPECT_EQ(diag::toString(diag::Severity::Warning), "warn");
    EXPECT_EQ(diag::toString(diag::Severity::Error), "error");
}

}  // namespace
}  // namespace platform
