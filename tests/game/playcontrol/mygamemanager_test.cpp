// The play-state controller: unlock and reward, the one outcome per level, panels and time
// scale, leaving the level, adverts and the gameplay event names.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "progress/analytics_events.h"
#include "play_fixture.h"
#include "support/case_names.h"

namespace {

using playtest::PlayFixture;
using Outcome = levelmanager::Outcome;

// What opening a panel asks of the ad service: both banners hidden first, then the large one
// shown. Tests compare the whole list, so an extra, missing or reordered call fails.
const std::vector<std::string> kAdvertHook = {"hideSmallBanner", "hideLargeBanner", "showLargeBanner(TopLeft)"};

// The ad calls made since `from`.
std::vector<std::string> adCallsSince(const platform::RecordingAdService& ads, std::size_t from) {
    // `from` is the number of calls noted before the press under test and must not exceed the
    // present count.
    return {ads.calls().begin() + static_cast<std::ptrdiff_t>(from), ads.calls().end()};
}

// ---- winning ----

struct UnlockCase {
    // One win: the level played, the highest level open before it, and the highest open
    // afterwards.
    const char* label;
    int selected;
    int unlocked;
    int unlockedAfter;
};

class SuccessUnlock : public PlayFixture, public ::testing::WithParamInterface<UnlockCase> {};

// Winning level 5 with 5 open raises the store to 6, while winning level 3 with 5 open leaves it
// at 5. The reward is paid either way, so an earlier level can be replayed for cash.
TEST_P(SuccessUnlock, RaisesOnlyTheHighestUnlockedLevelAndPaysAThousand) {
    const UnlockCase c = GetParam();
    store.setInt(savedkeys::Cash, 250);
    start(c.selected, c.unlocked);
    // The outcome has to be decided before the press: Success does nothing on a level that was not
    // decided as won.
    ASSERT_TRUE(lm().decideOutcome(Outcome::Won));
    const std::size_t adsBefore = ads.calls().size();
    // Drops what the scene's start logged, so that only the lines from Success are compared.
    debugLines.clear();
    press("Success");

    EXPECT_EQ(store.getInt(savedkeys::unlockedlevels), c.unlockedAfter);
    EXPECT_EQ(store.getInt(savedkeys::Cash), 1250);
    EXPECT_TRUE(active("SuccessPanel"));
    EXPECT_TRUE(active("AdsLoading"));
    EXPECT_EQ(adCallsSince(ads, adsBefore), kAdvertHook);
    // The name carries the mode number after M and the level played after L, not the level just
    // unlocked.
    EXPECT_EQ(events("GP_Sucess_M_2_L_" + std::to_string(c.selected)), 1);
    // The three lines are logged only when the unlock really rises; level 40 has no successor, so
    // it logs nothing.
    if (c.unlockedAfter != c.unlocked) {
        const std::vector<std::string> lines = {" Selected Level is " + std::to_string(c.selected),
                                                " Unlocked Levels is " + std::to_string(c.unlockedAfter),
                                                "Unlocked level!!!"};
        EXPECT_EQ(debugLines, lines);
    } else {
        EXPECT_TRUE(debugLines.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Playcontrol, SuccessUnlock,
                         ::testing::Values(UnlockCase{"the highest unlocked level opens the next", 5, 5, 6},
                                           UnlockCase{"an earlier level opens nothing", 3, 5, 5},
                                           UnlockCase{"the last level opens nothing", 40, 40, 40}),
                         testsupport::NameFromLabel());

class SuccessReward : public PlayFixture {};

// One below the largest int, a plain addition of 1000 would overflow, which is undefined for a
// signed int. The balance must stop at the maximum instead.
TEST_F(SuccessReward, NearTheLargestBalanceItStopsAtTheTop) {
    store.setInt(savedkeys::Cash, std::numeric_limits<int>::max() - 1);
    start(1, 1);
    ASSERT_TRUE(lm().decideOutcome(Outcome::Won));
    press("Success");
    EXPECT_EQ(store.getInt(savedkeys::Cash), std::numeric_limits<int>::max());
}

class OutcomePanels : public PlayFixture {};

// Endings can be scheduled more than once before the first panel opens. The repeated success must
// not pay again (1000, not 2000) or unlock again (6, not 7), and the late failure must neither
// open its panel nor send its event.
TEST_F(OutcomePanels, OnlyTheEndingThatDecidedTheLevelOpensItsPanel) {
    store.setInt(savedkeys::Cash, 0);
    start(5, 5);
    ASSERT_TRUE(lm().decideOutcome(Outcome::Won));
    press("Success");
    press("Success");  // a second pending success
    press("Failed");   // and a pending failure
    EXPECT_EQ(store.getInt(savedkeys::Cash), 1000);
    EXPECT_EQ(store.getInt(savedkeys::unlockedlevels), 6);
    EXPECT_EQ(events("GP_Sucess_M_2_L_5"), 1);
    EXPECT_EQ(events("GP_Fail_M_2_L_5"), 0);
    EXPECT_FALSE(active("FailPanel"));
}

TEST_F(OutcomePanels, AnUndecidedLevelOpensNoOutcomePanel) {
    store.setInt(savedkeys::Cash, 0);
    start(5, 5);
    press("Success");
    EXPECT_FALSE(active("SuccessPanel"));
    EXPECT_EQ(store.getInt(savedkeys::Cash), 0);
    EXPECT_EQ(store.getInt(savedkeys::unlockedlevels), 5);
}

// A loss runs the same advert calls as a win but leaves the unlocked level alone.
TEST_F(OutcomePanels, FailedShowsItsPanelWithTheAdvertAndEvent) {
    start(7, 9);
    ASSERT_TRUE(lm().decideOutcome(Outcome::Lost));
    const std::size_t adsBefore = ads.calls().size();
    press("Failed");
    EXPECT_TRUE(active("FailPanel"));
    EXPECT_TRUE(active("AdsLoading"));
    EXPECT_EQ(adCallsSince(ads, adsBefore), kAdvertHook);
    EXPECT_EQ(events("GP_Fail_M_2_L_7"), 1);
    EXPECT_EQ(store.getInt(savedkeys::unlockedlevels), 9);
}

// ---- time scale ----

class FreezeBehindPanel : public PlayFixture, public ::testing::WithParamInterface<Outcome> {};

// The two steps bracket the four-second delay: at 3.9 s time still runs, at 4.1 s it has stopped.
TEST_P(FreezeBehindPanel, TheGameRunsFourSecondsBehindThePanelThenFreezes) {
    start();
    ASSERT_TRUE(lm().decideOutcome(GetParam()));
    press(GetParam() == Outcome::Won ? "Success" : "Failed");
    stepSeconds(3.9);
    EXPECT_EQ(timeScale(), 1.0);
    stepSeconds(0.2);
    EXPECT_EQ(timeScale(), 0.0);
}

// Test names may hold only letters, digits and underscores, so the outcome is spelled out here.
INSTANTIATE_TEST_SUITE_P(Playcontrol, FreezeBehindPanel, ::testing::Values(Outcome::Won, Outcome::Lost),
                         [](const auto& info) { return info.param == Outcome::Won ? "Won" : "Lost"; });

class PlayTimeScale : public PlayFixture {};

// Pausing hides both banners and shows the large one, while resuming only hides them. Each press
// makes one click, hence two in all.
TEST_F(PlayTimeScale, PauseAndResumeLeaveTimeRunning) {
    start(4, 4);
    const std::size_t adsBefore = ads.calls().size();
    const int clicks = soundsOf("click");
    press("Paused");
    EXPECT_EQ(timeScale(), 0.0);
    EXPECT_TRUE(active("PausePanel"));
    EXPECT_EQ(events("GP_Pause_M_2_L_4"), 1);
    EXPECT_EQ(adCallsSince(ads, adsBefore), kAdvertHook);
    const std::size_t afterPause = ads.calls().size();
    press("Resume");
    EXPECT_EQ(timeScale(), 1.0);
    EXPECT_FALSE(active("PausePanel"));
    EXPECT_EQ(adCallsSince(ads, afterPause), (std::vector<std::string>{"hideSmallBanner", "hideLargeBanner"}));
    EXPECT_EQ(soundsOf("click"), clicks + 2);
}

TEST_F(PlayTimeScale, APauseAfterSuccessHoldsTheFreeze) {
    start();
    ASSERT_TRUE(lm().decideOutcome(Outcome::Won));
    press("Success");
    stepSeconds(2.0);
    press("Paused");
    stepSeconds(10.0);  // frozen: the scheduled freeze does not come nearer
    press("Resume");
    stepSeconds(1.8);
    EXPECT_EQ(timeScale(), 1.0);
    stepSeconds(0.4);
    EXPECT_EQ(timeScale(), 0.0);
    EXPECT_TRUE(active("SuccessPanel"));
}

// Running out of time has a panel of its own, and the failure panel must stay closed behind it.
TEST_F(PlayTimeScale, MissionAndTimeupFreezeBehindTheirPanels) {
    start();
    press("Mission");
    EXPECT_EQ(timeScale(), 0.0);
    EXPECT_TRUE(active("MissionPanel"));
    press("Startmission");
    EXPECT_EQ(timeScale(), 1.0);
    press("Timeup");
    EXPECT_EQ(timeScale(), 0.0);
    EXPECT_TRUE(active("TimeUpPanel"));
    EXPECT_FALSE(active("FailPanel"));
}

TEST_F(PlayTimeScale, SceneStartShowsTheLargeBannerAndLetsTimeRun) {
    // Both leftovers are set before the scene loads, since they outlive a scene: the scale belongs
    // to the engine and the timer flag is static. The start has to reset the two of them.
    engine->setTimeScale(0.0);
    TimeController::starttimer = true;  // left on by the previous level
    start();
    EXPECT_EQ(ads.calls(), kAdvertHook);
    EXPECT_EQ(timeScale(), 1.0);
    EXPECT_FALSE(TimeController::starttimer);
    // The limit is compared after a second of running time, so a countdown that had begun would
    // have lowered it.
    const float limit = tc().timeToCompleteLevel;
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(tc().timeToCompleteLevel, limit) << "no countdown before this level's mission starts";
}

// Until Startmission the level's object exists but is inactive. The one press closes the panel,
// activates the level, starts the countdown, lets time run and hides the banners.
TEST_F(PlayTimeScale, StartmissionBringsTheLevelAliveAndStartsTheCountdown) {
    start();
    press("Mission");
    ASSERT_TRUE(lm().currentlevelz);
    EXPECT_FALSE(lm().currentlevelz->activeSelf());
    const std::size_t adsBefore = ads.calls().size();
    press("Startmission");
    EXPECT_TRUE(lm().currentlevelz->activeSelf());
    EXPECT_FALSE(active("MissionPanel"));
    EXPECT_TRUE(TimeController::starttimer);
    EXPECT_EQ(timeScale(), 1.0);
    EXPECT_EQ(adCallsSince(ads, adsBefore), (std::vector<std::string>{"hideSmallBanner", "hideLargeBanner"}));
    // One click for both presses, so opening the mission panel adds no sound.
    EXPECT_EQ(soundsOf("click"), 1);
}

// ---- adverts without network or without a service ----

class PlayAdverts : public PlayFixture {};

// The network decides only whether the advert panel opens. The banner calls are made all the same,
// in the usual order.
TEST_F(PlayAdverts, NoNetworkPauseAsksForTheBannerButOpensNoAdvertPanel) {
    network.set(platform::Reachability::None);
    start();
    const std::size_t adsBefore = ads.calls().size();
    press("Paused");
    EXPECT_TRUE(active("PausePanel"));
    EXPECT_FALSE(active("AdsLoading"));
    EXPECT_EQ(adCallsSince(ads, adsBefore), kAdvertHook);
}

TEST_F(PlayAdverts, CarrierNetworkOpensTheAdvertPanel) {
    network.set(platform::Reachability::Carrier);
    start();
    press("Paused");
    EXPECT_TRUE(active("AdsLoading"));
}

TEST_F(PlayAdverts, WithoutAnAdServiceThePanelsAndEventsStillWork) {
    // Has to come before start, so that the scene is loaded into the engine that has no ad
    // service.
    makeEngineWithoutAds();
    start(3, 3);
    press("Paused");
    EXPECT_TRUE(active("PausePanel"));
    EXPECT_FALSE(active("AdsLoading"));
    press("Resume");
    ASSERT_TRUE(lm().decideOutcome(Outcome::Won));
    press("Success");
    EXPECT_TRUE(active("SuccessPanel"));
    EXPECT_FALSE(active("AdsLoading"));
    EXPECT_EQ(events("GP_Pause_M_2_L_3"), 1);
    EXPECT_EQ(events("GP_Sucess_M_2_L_3"), 1);
    // The fixture's recorder is still there, and its empty list shows that no call reached it.
    EXPECT_TRUE(ads.calls().empty());
}

// ---- leaving the level ----

struct NextCase {
    const char* label;
    int selected;
    int unlocked;
    int selectedAfter;
};

class NextLevel : public PlayFixture, public ::testing::WithParamInterface<NextCase> {};

// The saved level becomes the smaller of level + 1 and 40: 7 gives 8, 39 gives 40 and 40 stays.
// The unlocked level neither limits the step nor changes, so 7 goes to 8 even with only 3 open.
TEST_P(NextLevel, RaisesTheSavedLevelByOneUpToForty) {
    const NextCase c = GetParam();
    start(c.selected, c.unlocked);
    press("Next1");
    EXPECT_EQ(store.getInt(savedkeys::selectedlevel), c.selectedAfter);
    EXPECT_EQ(store.getInt(savedkeys::unlockedlevels), c.unlocked);
    EXPECT_TRUE(MainMenu::gameplayback);
    EXPECT_TRUE(active("Loading"));
    framesUntilScene("gameplay");
    EXPECT_EQ(engine->scene().name(), "gameplay");
}

INSTANTIATE_TEST_SUITE_P(Playcontrol, NextLevel,
                         ::testing::Values(NextCase{"the last level stays the last", 40, 40, 40},
                                           NextCase{"past the unlocked levels", 7, 3, 8},
                                           NextCase{"a middle level", 7, 40, 8},
                                           NextCase{"the second to last reaches the last", 39, 39, 40}),
                         testsupport::NameFromLabel());

// One way out of a level: the method pressed, the scene it leads to, whether the loading panel
// shows, and the value it leaves in gameplayback.
struct LeaveCase {
    const char* op;
    const char* scene;
    bool loadingPanel;
    std::optional<bool> gameplayback;  // none: left as it was
};

class LeaveFrozen : public PlayFixture, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveFrozen, LoadsCompleteOnAFrozenGame) {
    const LeaveCase c = GetParam();
    start();
    // Starts the flag at the opposite of the value expected, so a pass proves that the press wrote
    // it. Home expects false and starts from true. Restart expects no write, so it starts from
    // true and must still find true.
    MainMenu::gameplayback = !c.gameplayback.value_or(false);
    const bool before = MainMenu::gameplayback;
    ASSERT_TRUE(lm().decideOutcome(Outcome::Won));
    press("Success");
    // Just past the four-second freeze, so the press below happens with time stopped.
    stepSeconds(4.2);
    ASSERT_EQ(timeScale(), 0.0);
    press(c.op);
    EXPECT_EQ(active("Loading"), c.loadingPanel);
    EXPECT_EQ(MainMenu::gameplayback, c.gameplayback.value_or(before));
    // A load that waited on scaled time would never finish at scale 0, so the count of frames is
    // bounded.
    EXPECT_LT(framesUntilScene(c.scene), 120);
    EXPECT_EQ(engine->scene().name(), c.scene);
    EXPECT_EQ(store.getInt(savedkeys::selectedlevel), 5) << "leaving never changes the level but Next1";
}

INSTANTIATE_TEST_SUITE_P(Playcontrol, LeaveFrozen,
                         ::testing::Values(LeaveCase{"Restart", "gameplay", true, std::nullopt},
                                           LeaveCase{"Home", "mainmenu", false, false},
                                           LeaveCase{"Next", "mainmenu", false, true}),
                         [](const auto& info) { return testsupport::caseName(info.param.op); });

class LeavingTheLevel : public PlayFixture {};

// The held loads allow activation at the soonest on the frame after the load began.
TEST_F(LeavingTheLevel, HeldActivationIsNeverOnTheFrameTheLoadBegins) {
    for (const char* op : {"Restart", "Home"}) {
        SCOPED_TRACE(op);
        start();
        engine->setTimeScale(0.0);
        // Invoked with no delay instead of called directly, so the method runs inside the next
        // frame, as the check below needs.
        gm().invoke(op, 0.0);
        step(1);  // the load begins inside this frame
        // The test scene has a name of its own, so Restart's load of "gameplay" can be told apart
        // from still being in the old scene.
        EXPECT_EQ(engine->scene().name(), "gameplay-test");
        // Exactly one more frame: none would mean the scene changed as the load began, and two a
        // needless wait.
        EXPECT_EQ(framesUntilScene(std::string(op) == "Home" ? "mainmenu" : "gameplay"), 1);
    }
}

// ---- event names ----

class GameplayEvents : public PlayFixture {};

// Needs no scene, since the name is built from its arguments alone: the prefix, the mode, "_L_"
// and the level, with no padding.
TEST(GameplayEventName, PrefixModeAndLevelInPlainDecimal) {
    EXPECT_EQ(progress::gameplayEventName("GP_Sucess_M_", 0, 1), "GP_Sucess_M_0_L_1");
    EXPECT_EQ(progress::gameplayEventName("GP_Fail_M_", 3, 40), "GP_Fail_M_3_L_40");
    EXPECT_EQ(progress::gameplayEventName("GP_TimeUp_M_", 12, 7), "GP_TimeUp_M_12_L_7");
}

TEST_F(GameplayEvents, EventCallAnalyticsNamesThePanel) {
    start(12, 12);
    // Set after the level has started, so the 0 in the name shows that the mode is read when the
    // event is sent.
    levelselection::modeNumTemp = 0;
    press("EventCallAnalytics", std::string("Settings"));
    EXPECT_EQ(analytics.events().back(), "GP_Settings_M_0_L_12");
}

// The controller keeps the level it started with. Reading the store at the time of the event would
// report level 9 for a pause in level 6.
TEST_F(GameplayEvents, TheLevelNumberIsTheControllersNotTheStoresLater) {
    start(6, 6);
    store.setInt(savedkeys::selectedlevel, 9);  // as Next1 would before the load
    press("Paused");
    EXPECT_EQ(analytics.events().back(), "GP_Pause_M_2_L_6");
}

}  // namespace
