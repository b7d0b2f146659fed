// The state a recording starts from: saved store, statics, the engine's clock and the debug
// log's switch come back; a state that is not one is refused before anything changes.
#include "app/run_state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/services/log.h"
#include "progress/statics.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace {

using nlohmann::json;

// The tests take a state from a loaded one-object scene with captureRunState, then change the live
// values or the JSON and hand it to restoreRunState with an empty store, so whatever turns up in
// that store came from the state. The statics and the engine belong to the running process and are
// overwritten in place, which is why tests give them other values between the two calls. One test
// expects the capture itself to be refused.
class RunState : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        load(R"({"objects":[{"name":"World"}]})");
    }
    // The statics outlive the fixture: without this reset the 99 a refused state leaves in
    // playerHP would be the next test's starting value.
    void TearDown() override {
        statics::MainMenu::gameplayback = false;
        statics::levelselection::modeNumTemp = 0;
        statics::DamageManager::playerHP = 0;
        EngineFixture::TearDown();
    }
};

TEST_F(RunState, StoreStaticsAndClockComeBack) {
    store.setInt("Cash", 1250);
    store.setFloat("music", 0.35f);
    // JSON has no NaN and nlohmann dumps one as null, so this entry shows that the state spells it
    // in a way that survives text.
    store.setFloat("broken", std::nanf(""));
    statics::MainMenu::gameplayback = true;
    statics::levelselection::modeNumTemp = 2;
    statics::DamageManager::playerHP = 37;
    step(11);
    json state;
    std::string why;
    ASSERT_TRUE(app::captureRunState(*engine, store, state, &why)) << why;

    // Elsewhere: another store, other statics, a later clock.
    statics::MainMenu::gameplayback = false;
    statics::levelselection::modeNumTemp = 0;
    statics::DamageManager::playerHP = 100;
    // The frame count goes from 11 at capture to 15 here, so the 11 expected below can only come
    // from the state.
    step(4);
    platform::MemoryStore fresh;
    std::string error;
    ASSERT_TRUE(app::restoreRunState(json::parse(state.dump()), *engine, fresh, &error)) << error;
    EXPECT_EQ(fresh.getInt("Cash"), 1250);
    EXPECT_EQ(fresh.getFloat("music"), 0.35f);
    // The fallback is 1.0f, so an entry that got lost fails here instead of passing for a NaN.
    EXPECT_TRUE(std::isnan(fresh.getFloat("broken", 1.0f))) << "a NaN in the store stays NaN";
    EXPECT_EQ(fresh.size(), 3u);
    EXPECT_TRUE(statics::MainMenu::gameplayback);
    EXPECT_EQ(statics::levelselection::modeNumTemp, 2);
    EXPECT_EQ(statics::DamageManager::playerHP, 37);
    EXPECT_EQ(engine->time().frameCount(), 11u);
}

// breakIt spoils one spot of a good captured state, and mention is text the error must contain, so
// that a refusal for another reason does not pass.
struct BadRunState {
    const char* label;
    std::function<void(json&)> breakIt;
    const char* mention;
};

class RunBadState : public RunState, public ::testing::WithParamInterface<BadRunState> {};

TEST_P(RunBadState, IsRefusedAndChangesNothing) {
    store.setInt("Cash", 5);
    statics::DamageManager::playerHP = 12;
    json state;
    ASSERT_TRUE(app::captureRunState(*engine, store, state, nullptr));
    GetParam().breakIt(state);
    // The state holds 12 and the live value is now 99, so a restore that wrote the statics before
    // finding the fault would show 12.
    statics::DamageManager::playerHP = 99;
    platform::MemoryStore fresh;
    std::string error;
    EXPECT_FALSE(app::restoreRunState(state, *engine, fresh, &error));
    EXPECT_NE(error.find(GetParam().mention), std::string::npos) << error;
    EXPECT_EQ(fresh.size(), 0u);
    EXPECT_EQ(statics::DamageManager::playerHP, 99);
}

// Cash is the one key stored, so store[0] is its entry. 1ll << 40 is 1099511627776, far above the
// 2147483647 a 32-bit int holds. In the last case the store and the statics are good and only the
// engine's part is broken, so it fails if either is applied before the engine's part is checked.
INSTANTIATE_TEST_SUITE_P(
    States, RunBadState,
    ::testing::Values(BadRunState{"no store", [](json& j) { j.erase("store"); }, "\"store\""},
                      BadRunState{"an entry of both kinds", [](json& j) { j["store"][0]["float"] = 1.5; }, "entry"},
                      BadRunState{"an int beyond int", [](json& j) { j["store"][0]["int"] = 1ll << 40; }, "beyond an int"},
                      BadRunState{"a static missing", [](json& j) { j["statics"].erase("DamageManager.playerHP"); }, "DamageManager.playerHP"},
                      BadRunState{"a static of the wrong kind", [](json& j) { j["statics"]["MainMenu.gameplayback"] = 1; }, "MainMenu.gameplayback"},
                      BadRunState{"the engine's state broken", [](json& j) { j["engine"]["time"] = "noon"; }, "time"}),
    testsupport::NameFromLabel{});

TEST_F(RunState, NoStartWhileSomethingScheduledOutlivesTheScene) {
    json state;
    std::string why;
    // Nothing steps the engine after this, so the action is still pending when the capture looks.
    engine->scheduler().scheduleAction(5.0, *obj("World"), [] {});
    EXPECT_FALSE(app::captureRunState(*engine, store, state, &why));
    EXPECT_NE(why.find("scheduled"), std::string::npos) << why;
}

TEST_F(RunState, ARunWhoseDebugLogWasOffSwitchesItOff) {
    json state;
    ASSERT_TRUE(app::captureRunState(*engine, store, state, nullptr));
    // Set by hand so that the test does not depend on how the switch stood at capture.
    state["debug_log"] = false;
    // In a child: off is for the rest of the process.
    EXPECT_EXIT(
        {
            platform::MemoryStore fresh;
            const bool ok = app::restoreRunState(state, *engine, fresh, nullptr);
            std::exit(ok && !platform::DebugLog::enabled() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
