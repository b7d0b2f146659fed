// Analytics events: JSON lines appended in the data folder, and the recording double.
#include "platform/services/analytics.h"

#include <gtest/gtest.h>

#include "platform/services/log.h"
#include "platform/store/temp_dir.h"

namespace platform {
namespace {

using testing::TempDir;

// Writes events through the file log and reads the JSON lines back from a temporary folder, first
// with a counting clock and then with the system clock. Each log lives in its own block, so it is
// destroyed before the file is reopened or read. Failure to open is watched through the
// diagnostics observer, and the recording double through its list of names.
TEST(Analytics, AppendsOneJsonLinePerEvent) {
    TempDir dir;
    const auto file = FileAnalyticsLog::defaultFile(dir / "data");
    EXPECT_EQ(file, dir / "data/analytics.jsonl");
    // The clock returns this value and then adds one, and both sessions share it. Reading it
    // exactly once per event gives stamps ending in 000, 001 and 002, which the loop below
    // expects.
    std::int64_t now = 1'700'000'000'000;
    {
        FileAnalyticsLog log(file, [&] { return now++; });
        ASSERT_TRUE(log.isOpen());
        log.logEvent("level_start");
        log.logEvent("quote \" and \\ backslash");
    }
    {
        FileAnalyticsLog log(file, [&] { return now++; });  // a second session appends
        log.logEvent("level_win");
    }
    const auto lines = testing::readJsonLines(file);
    ASSERT_EQ(lines.size(), 3u);
    const char* names[] = {"level_start", "quote \" and \\ backslash", "level_win"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 2u);
        EXPECT_EQ(lines[i]["event"], names[i]);
        EXPECT_EQ(lines[i]["unix_ms"], 1'700'000'000'000 + static_cast<std::int64_t>(i));
    }
}

TEST(Analytics, DefaultClockIsTheSystemClock) {
    TempDir dir;
    // Both bounds are cut to whole milliseconds like the stamp, and the comparisons allow equality
    // because everything may happen within one millisecond.
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    {
        FileAnalyticsLog log(dir / "a.jsonl");
        log.logEvent("x");
    }
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const auto lines = testing::readJsonLines(dir / "a.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    const auto stamp = lines[0]["unix_ms"].get<std::int64_t>();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

TEST(Analytics, UnwritableFileDropsEventsWithADiagnostic) {
    TempDir dir;
    // A regular file stands where the log needs a folder, so opening fails whatever the user's
    // permissions are.
    testing::writeFile(dir / "file", "x");
    int warnings = 0;
    diag::setObserver([&](diag::Severity, std::string_view tag, std::string_view) { warnings += tag == "analytics"; });
    ::testing::internal::CaptureStderr();
    FileAnalyticsLog log(dir / "file/analytics.jsonl");
    log.logEvent("lost");
    ::testing::internal::GetCapturedStderr();
    // The observer holds a reference to the local counter, so it must be removed before the test
    // returns.
    diag::setObserver(nullptr);
    EXPECT_FALSE(log.isOpen());
    // One warning covers both the failed open and the lost event.
    EXPECT_EQ(warnings, 1);
}

TEST(Analytics, RecordingKeepsNamesInOrder) {
    RecordingAnalytics rec;
    rec.logEvent("a");
    rec.logEvent("b");
    rec.logEvent("a");
    EXPECT_EQ(rec.events(), (std::vector<std::string>{"a", "b", "a"}));
}

}  // namespace
}  // namespace platform
