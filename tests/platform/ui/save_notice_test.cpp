// The save notice: what it says over every scene for each way saving can go.
#include "platform/ui/save_notice.h"

#include <gtest/gtest.h>

#include "platform/store/temp_dir.h"
#include "support/engine_fixture.h"

namespace {

using platform::SaveNotice;
using platform::StoreStatus;
using Saving = StoreStatus::Saving;

// A store whose saving status the test sets.
struct StatusStore : platform::MemoryStore {
    // status() hands out a reference to this field, so a test changes the store's state by writing
    // here and then stepping the engine.
    StoreStatus shown;
    const StoreStatus& status() const override { return shown; }
};

class SaveNoticeTest : public testsupport::EngineFixture {
protected:
    StatusStore statusStore;
    platform::testing::TempDir dir;
    platform::Trace trace;
    // Owned by the engine and null until start() has run.
    SaveNotice* notice = nullptr;

    // The engine over the status store, with the notice, before the first frame.
    void start() {
        ASSERT_TRUE(trace.open(dir / "trace.jsonl"));
        // The services are copied out before the old engine is destroyed, so the new one keeps the
        // fixture's other services and only the store and trace are replaced.
        platform::EngineServices s = engine->services();
        engine.reset();
        s.store = &statusStore;
        s.trace = &trace;
        engine = std::make_unique<platform::Engine>(content, s);
        // addSystem takes ownership and returns the system itself, so this pointer lasts as long
        // as the engine built above.
        notice = &engine->addSystem(std::make_unique<SaveNotice>());
        load(R"({"objects":[]})");
    }
    // Runs whole frames of 0.1 s. Adding 0.5 rounds to the nearest frame, so a product such as
    // 29.9999 gives 30 frames where a bare cast would give 29.
    void seconds(double s) { step(static_cast<int>(s * 10.0 + 0.5), 0.1); }
    std::string text() const { return notice->view() ? notice->view()->text : std::string("(none)"); }
    // Reads the trace file from its beginning on each call, so the result covers the whole test so
    // far, in the order written.
    std::vector<nlohmann::json> noticeLines() {
        std::vector<nlohmann::json> out;
        for (auto& j : platform::testing::readJsonLines(dir / "trace.jsonl"))
            if (j["kind"] == "notice") out.push_back(j);
        return out;
    }
};

TEST_F(SaveNoticeTest, NothingIsShownWhileEverythingIsSaved) {
    start();
    seconds(30);
    EXPECT_FALSE(notice->view());
    EXPECT_TRUE(noticeLines().empty());
}

TEST_F(SaveNoticeTest, AStoreInMemoryShowsWhatToFixForTheWholeRun) {
    // Set before start(), so the store is already in this state at the engine's first frame.
    statusStore.shown.saving = Saving::Off;
    statusStore.shown.problem = "/d/progress.db is owned by root (mode 0644) and this account (ann) cannot write it: "
                                "progress will not be saved this run; fix with: sudo chown -R ann /d";
    // Both fields carry the same text, yet the checks below want one lasting notice in the Trouble
    // tone, traced once.
    statusStore.shown.startNotice = statusStore.shown.problem;
    start();
    step();
    ASSERT_TRUE(notice->view());
    EXPECT_EQ(notice->view()->tone, SaveNotice::Tone::Trouble);
    EXPECT_EQ(text(), statusStore.shown.problem);
    seconds(120);
    EXPECT_EQ(text(), statusStore.shown.problem) << "it stays: nothing is saved all run";
    // Over 1200 frames have run by now, so a line written per frame would show up here.
    EXPECT_EQ(noticeLines().size(), 1u) << "traced once, when it appeared";
}

TEST_F(SaveNoticeTest, RefusedWritesShowUntilSavedAgainThenThatShowsBriefly) {
    start();
    // A second of healthy running comes first, so the failure arrives in the middle of a run and
    // not at start-up.
    seconds(1);
    statusStore.shown.saving = Saving::Retrying;
    statusStore.shown.problem = "/d/progress.db: database or disk is full";
    step();
    ASSERT_TRUE(notice->view());
    EXPECT_EQ(notice->view()->tone, SaveNotice::Tone::Trouble);
    // Only fragments are matched: the notice must hold both its own explanation and the store's
    // problem text, while the wording around them is free.
    EXPECT_NE(text().find("cannot be saved right now"), std::string::npos) << text();
    EXPECT_NE(text().find("/d/progress.db: database or disk is full"), std::string::npos) << text();
    seconds(20);
    EXPECT_NE(text().find("cannot be saved right now"), std::string::npos) << "it stays while the disk refuses";

    statusStore.shown.saving = Saving::Saved;
    statusStore.shown.problem.clear();
    // All three fields change before the next step, so the notice meets the recovery as a single
    // change.
    statusStore.shown.recoveries = 1;
    step();
    ASSERT_TRUE(notice->view());
    EXPECT_EQ(notice->view()->tone, SaveNotice::Tone::Saved);
    EXPECT_EQ(text(), "Progress saved again.");
    // Stops half a second short of the limit, and the full second after it ends about half a
    // second beyond, so 0.1 s frames cannot blur the result. The limit is read from the notice, so
    // the test follows a changed duration.
    seconds(notice->savedAgainSeconds - 0.5);
    EXPECT_EQ(text(), "Progress saved again.");
    seconds(1.0);
    EXPECT_FALSE(notice->view());

    const auto lines = noticeLines();
    // One line for each change: trouble, saved, and a null text when the notice goes away. The 20
    // seconds of refused writes add none.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["tone"], "trouble");
    EXPECT_EQ(lines[1]["tone"], "saved");
    EXPECT_TRUE(lines[2]["text"].is_null());
}

TEST_F(SaveNoticeTest, AStartUpNoticeShowsForItsSecondsAndSavingGoesOn) {
    statusStore.shown.startNotice = "saved progress could not be read (file is not a database); it was kept as "
                                    "/d/progress.db.corrupt-20261224-101500 and the game starts fresh.";
    start();
    step();
    ASSERT_TRUE(notice->view());
    EXPECT_EQ(notice->view()->tone, SaveNotice::Tone::Info);
    // rfind from position 0 can match only at the very start, so this is a prefix test; the
    // store's text begins with a small s and the notice must capitalise it.
    EXPECT_EQ(text().rfind("Saved progress could not be read", 0), 0u) << "written as a sentence: " << text();
    seconds(notice->startNoticeSeconds - 1.0);
    EXPECT_TRUE(notice->view());
    seconds(2.0);
    EXPECT_FALSE(notice->view());
}

TEST_F(SaveNoticeTest, TheStripSitsLowInTheMiddleAndGrowsUpwardsWithItsLines) {
    const platform::Rect one = SaveNotice::stripRect({1280, 720}, 1);
    const platform::Rect three = SaveNotice::stripRect({1280, 720}, 3);
    EXPECT_FLOAT_EQ(one.center().x, 640.0f);
    EXPECT_LE(one.bottom(), 630.0f) << "above the menu's toast row";
    EXPECT_GT(one.bottom(), 560.0f);
    // y grows downwards, so an equal bottom with a greater height means that extra lines push the
    // top edge up.
    EXPECT_FLOAT_EQ(three.bottom(), one.bottom());
    EXPECT_GT(three.h, one.h);
    const platform::Rect narrow = SaveNotice::stripRect({400, 720}, 1);
    EXPECT_LE(narrow.w, 400.0f - 24.0f) << "never wider than a narrow screen";

    // At twice the UI scale it is twice the size, still on screen and clear of the controls,
    // which are twice as tall too.
    const platform::Rect large = SaveNotice::stripRect({1280, 720}, 1, 2.0f);
    EXPECT_FLOAT_EQ(large.h, 2.0f * one.h);
    EXPECT_FLOAT_EQ(large.w, 2.0f * one.w);
    EXPECT_FLOAT_EQ(large.center().x, 640.0f);
    EXPECT_GE(large.y, 0.0f);
    // The gap below the strip doubles as well: a bottom edge at 630 leaves 90 px, which would
    // become 180 px at twice the scale.
    EXPECT_FLOAT_EQ(720.0f - large.bottom(), 2.0f * (720.0f - one.bottom()));
    // The bound is still 376 px here, so doubling the scale must not push the strip past a narrow
    // screen.
    EXPECT_LE(SaveNotice::stripRect({400, 720}, 1, 2.0f).w, 400.0f - 24.0f);
}

}  // namespace
