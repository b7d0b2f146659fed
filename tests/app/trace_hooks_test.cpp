// Store writes and log lines arriving in the trace.
#include "app/trace_hooks.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/services/log.h"
#include "platform/store/memory_store.h"
#include "platform/store/temp_dir.h"

namespace platform {
namespace {

using namespace app;

using nlohmann::json;
using testing::TempDir;

// Hooks a store, the debug log and the diagnostics up to a Trace that writes to a temporary
// folder, makes them speak, and reads the file back as JSON lines. The trace stamps its lines
// through a clock that reads the fixture's frame, so a test moves time by assigning to it. The log
// hooks are global and have to be released with untraceLogs, while a store is hooked by itself.
class TraceHooks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(trace.open(dir / "trace.jsonl"));
        // The lambda holds this and not a copy of frame, so a later assignment shows in the next
        // line. 0.5 and 0.75 are exact in binary and can be compared with ==.
        trace.setClock([this] { return TraceClock{frame, 0.5, 0.75}; });
    }
    // TearDown runs before the fixture's members are destroyed, so the hooks let go of trace while
    // it still exists, even when an ASSERT ended the test early.
    void TearDown() override { untraceLogs(); }
    // Reads the file while trace is still open, so it relies on finished lines having reached the
    // file by then.
    std::vector<json> lines() const { return testing::readJsonLines(dir / "trace.jsonl"); }

    // Members are destroyed in reverse order, so trace goes before the folder its file is in.
    TempDir dir;
    Trace trace;
    std::uint64_t frame = 3;
};

TEST_F(TraceHooks, StoreWritesBecomeStoreWriteLines) {
    MemoryStore store;
    traceStoreWrites(store, trace);
    store.setInt("coinsearned", 250);
    frame = 4;
    store.setFloat("musicvolume", 0.3f);
    store.setFloat("weird", std::numeric_limits<float>::infinity());
    store.deleteKey("coinsearned");
    // A read leaves no line: five calls on the store, four lines.
    store.getInt("musicvolume");
    const auto got = lines();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], json({{"kind", "store_write"},
                            {"frame", 3},
                            {"game_time", 0.5},
                            {"real_time", 0.75},
                            {"key", "coinsearned"},
                            {"type", "int"},
                            {"value", 250},
                            {"ok", true}}));
    EXPECT_EQ(got[1]["frame"], 4);
    EXPECT_EQ(got[1]["type"], "float");
    // 0.3f widened to double is about 0.3000000119, which would not equal 0.3.
    EXPECT_EQ(got[1]["value"], 0.3) << "a float is traced by its shortest spelling";
    // JSON has no infinity, so the value is null but the line is still written; a deletion, below,
    // has no value key at all.
    EXPECT_TRUE(got[2]["value"].is_null());
    EXPECT_EQ(got[3]["type"], "deleted");
    EXPECT_FALSE(got[3].contains("value"));
}

// Reports writes as a store does when the disk refuses them and takes them later.
struct RefusedWrites : MemoryStore {
    // Goes straight to the listeners and stores nothing, so the test chooses the landed and
    // retried flags itself.
    void report(StoreWrite w) { notifyWrite(w); }
};

TEST_F(TraceHooks, AWriteTheDiskRefusedIsMarkedAndItsLateLandingHasItsOwnLine) {
    RefusedWrites store;
    traceStoreWrites(store, trace);
    StoreWrite refused{"Cash", StoreValueKind::Int, 1500, 0.0f};
    refused.landed = false;
    store.report(refused);
    StoreWrite late = refused;
    late.landed = true;
    // Key and value stay the same, so the new kind and ok can only come from these two flags.
    late.retried = true;
    store.report(late);
    const auto got = lines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["kind"], "store_write");
    EXPECT_EQ(got[0]["key"], "Cash");
    EXPECT_EQ(got[0]["value"], 1500);
    EXPECT_EQ(got[0].at("ok"), false);
    EXPECT_EQ(got[1]["kind"], "store_retry") << "a late landing is not a second write by the game";
    EXPECT_EQ(got[1]["key"], "Cash");
    EXPECT_EQ(got[1]["value"], 1500);
    EXPECT_EQ(got[1].at("ok"), true);
}

TEST_F(TraceHooks, DebugLinesAndDiagnosticsBecomeLogLines) {
    DebugLog::setEcho(false);
    traceDebugLog(trace);
    traceDiagnostics(trace);
    DebugLog::line("RobotoTiger Grounded");
    ::testing::internal::CaptureStderr();
    diag::warn("content", "index 9 out of range");
    diag::error("store", "disk full");
    ::testing::internal::GetCapturedStderr();
    untraceLogs();
    // Must leave no line: the count below is three, not four.
    DebugLog::line("after untrace");
    DebugLog::setEcho(true);
    const auto got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]["kind"], "log");
    EXPECT_EQ(got[0]["channel"], "debug");
    EXPECT_EQ(got[0]["text"], "RobotoTiger Grounded");
    EXPECT_EQ(got[1]["channel"], "warn");
    EXPECT_EQ(got[1]["tag"], "content");
    EXPECT_EQ(got[1]["text"], "index 9 out of range");
    EXPECT_EQ(got[2]["channel"], "error");
}

TEST_F(TraceHooks, TraceFailureReportedThroughTracedDiagnosticsDoesNotDeadlock) {
    // Diagnostics go to a trace whose own open fails and reports it through diag: a
    // deadlock here would hang the test.
    Trace other;
    // Hooked before open, so the report of the failure comes back to the very trace whose open is
    // still running.
    traceDiagnostics(other);
    testing::writeFile(dir / "file", "x");
    ::testing::internal::CaptureStderr();
    // "file" is a regular file, so no path below it can be opened.
    EXPECT_FALSE(other.open(dir / "file/t.jsonl"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ironshift: [trace] cannot write trace"), std::string::npos) << err;
    EXPECT_EQ(other.linesWritten(), 0u);
}

}  // namespace
}  // namespace platform
