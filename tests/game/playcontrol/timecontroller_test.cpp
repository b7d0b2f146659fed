// The countdown: its display, the last minute, standing still, and the time-up failure.
#include <gtest/gtest.h>

#include "play_fixture.h"
#include "support/case_names.h"

namespace {

using playtest::PlayFixture;
using Outcome = levelmanager::Outcome;

// Steps the level's TimeController and checks the clock's text, the last-minute sound and the
// failure when the time is gone. Some tests set the remaining time and the static starttimer by
// hand to reach an exact frame, others go through the Startmission, Paused and Resume presses. The
// clock also answers to levelmanager: once an outcome is decided, the countdown stands still and
// brings no second ending.
struct ClockCase {
    const char* label;
    float secondsLeft;
    const char* shown;
    bool warning;  // the last-minute sound source is switched on
};

class Clock : public PlayFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(Clock, ShowsTheTimeAtTheStartOfTheFrame) {
    const ClockCase c = GetParam();
    start();
    tc().timeToCompleteLevel = c.secondsLeft;
    // Switched on by hand, so the countdown runs without a mission start and from exactly the time
    // set above.
    TimeController::starttimer = true;
    step(1, 0.01);
    EXPECT_EQ(text("UI/Clock"), c.shown);
    EXPECT_EQ(obj("Timer")->getComponent<platform::AudioSource>()->enabled(), c.warning);
    EXPECT_EQ(soundsOf("warning"), c.warning ? 1 : 0);
}

// Whole minutes choose the form: 60.5 s is one minute and zero seconds, so plain 01:00 without the
// warning, while 59.99 s has no whole minute and turns red with the sound on.
INSTANTIATE_TEST_SUITE_P(Playcontrol, Clock,
                         ::testing::Values(ClockCase{"over two minutes", 125.0f, "02:05", false},
                                           ClockCase{"ten minutes", 600.0f, "010:00", false},
                                           ClockCase{"just over a minute", 60.5f, "01:00", false},
                                           ClockCase{"a minute and nine seconds", 69.9f, "01:09", false},
                                           ClockCase{"just under a minute", 59.99f, "<color=#ff0000>59</color>", true},
                                           ClockCase{"ten seconds", 10.0f, "<color=#ff0000>10</color>", true},
                                           ClockCase{"single digit seconds", 9.5f, "<color=#ff0000>09</color>", true},
                                           ClockCase{"time up", 0.0f, "<color=#ff0000>00</color>", true}),
                         testsupport::NameFromLabel());

class TimeLimit : public PlayFixture {};
class Countdown : public PlayFixture {};

// The zero is put in front of the minutes whatever their width, so 10 gives 010. Minutes and
// seconds drop their fractions: 125.9 s has 5 seconds, not 6.
TEST(ClockText, MinutesGetOneLeadingZeroAndRedSecondsTwoDigits) {
    EXPECT_EQ(TimeController::displayText(2, 5), "02:05");
    EXPECT_EQ(TimeController::displayText(10, 0), "010:00");
    EXPECT_EQ(TimeController::displayText(1, 59), "01:59");
    EXPECT_EQ(TimeController::displayText(0, 0), "<color=#ff0000>00</color>");
    EXPECT_EQ(TimeController::displayText(0, 42), "<color=#ff0000>42</color>");
    EXPECT_EQ(TimeController::minutesOf(125.0f), 2);
    EXPECT_EQ(TimeController::secondsOf(125.9f), 5);
    EXPECT_EQ(TimeController::minutesOf(59.99f), 0);
}

TEST_F(TimeLimit, TheLimitComesFromTheSavedLevel) {
    playtest::SceneOptions o;
    // A different limit for each entry shows which one was read: level 17 takes index 16, that is
    // 100 + 16 = 116.
    for (int i = 0; i < 40; ++i) o.timeLimits[static_cast<std::size_t>(i)] = 100 + i;
    start(17, 17, o);
    EXPECT_FLOAT_EQ(tc().timeToCompleteLevel, 116.0f);
}

TEST_F(TimeLimit, AnEditedLevelOutsideTheListTimesLevelOne) {
    playtest::SceneOptions o;
    // Level 41 is past the 40 entries, so the first one is used; only that entry is 77, which
    // tells it from the rest.
    o.timeLimits[0] = 77;
    start(41, 41, o);
    EXPECT_FLOAT_EQ(tc().timeToCompleteLevel, 77.0f);
}

TEST_F(Countdown, TheLastMinuteBeginsOnTheFrameThatStartsBelowSixty) {
    start();
    // The first 0.01 s step starts at 60.005 and still shows 01:00; it leaves about 59.995, so the
    // second step starts below sixty.
    tc().timeToCompleteLevel = 60.005f;
    TimeController::starttimer = true;
    step(1, 0.01);
    EXPECT_EQ(text("UI/Clock"), "01:00");
    EXPECT_FALSE(obj("Timer")->getComponent<platform::AudioSource>()->enabled());
    step(1, 0.01);
    EXPECT_EQ(text("UI/Clock"), "<color=#ff0000>59</color>");
    EXPECT_TRUE(obj("Timer")->getComponent<platform::AudioSource>()->enabled());
}

TEST_F(Countdown, TheCountdownWaitsForTheMissionAndStandsStillWhenPaused) {
    start();
    const float limit = tc().timeToCompleteLevel;
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(tc().timeToCompleteLevel, limit);
    // The clock's text is still the scene's own, so the controller writes nothing before the
    // mission starts.
    EXPECT_EQ(text("UI/Clock"), "unset");
    press("Startmission");
    stepSeconds(1.0);
    EXPECT_NEAR(tc().timeToCompleteLevel, limit - 1.0f, 0.05f);
    press("Paused");
    // Taken after the pause, so the five seconds that follow are measured against the value the
    // clock stopped at.
    const float running = tc().timeToCompleteLevel;
    stepSeconds(5.0);
    EXPECT_FLOAT_EQ(tc().timeToCompleteLevel, running);
    press("Resume");
    stepSeconds(1.0);
    EXPECT_NEAR(tc().timeToCompleteLevel, running - 1.0f, 0.05f);
}

TEST_F(Countdown, TimeUpFailsTheLevelThroughTheFailurePanel) {
    playtest::SceneOptions o;
    // Index 2 is level 3's limit.
    o.timeLimits[2] = 0;
    start(3, 3, o);
    press("Startmission");
    step(1);  // the first counting frame runs out at once
    ASSERT_EQ(events("GP_TimeUp_M_2_L_3"), 1);
    EXPECT_FALSE(TimeController::starttimer);
    EXPECT_EQ(lm().outcome(), Outcome::Lost);
    // The outcome is already Lost at this point; these frames let the failure panel and its event
    // follow.
    step(2);
    const auto& ev = analytics.events();
    const auto timeUp = std::find(ev.begin(), ev.end(), "GP_TimeUp_M_2_L_3");
    const auto fail = std::find(ev.begin(), ev.end(), "GP_Fail_M_2_L_3");
    ASSERT_NE(fail, ev.end());
    // Both iterators point into the same event list, so this checks order: time-up is logged
    // before the failure.
    EXPECT_LT(timeUp, fail);
    EXPECT_TRUE(active("FailPanel"));
    EXPECT_FALSE(active("TimeUpPanel"));
    EXPECT_EQ(text("UI/Clock"), "<color=#ff0000>00</color>");
}

// Won or lost, the clock stands where the decision found it, its last-minute sound silenced.
class DecidedClock : public PlayFixture, public ::testing::WithParamInterface<Outcome> {};

TEST_P(DecidedClock, StandsStillAndFallsSilentBehindTheEndPanel) {
    start();
    press("Startmission");
    // Inside the last minute, so the sound is on before the decision; otherwise finding it off
    // afterwards would prove nothing.
    tc().timeToCompleteLevel = 30.0f;
    stepSeconds(1.0);
    ASSERT_TRUE(obj("Timer")->getComponent<platform::AudioSource>()->enabled()) << "the last minute's sound";
    ASSERT_TRUE(lm().decideOutcome(GetParam()));
    const float left = tc().timeToCompleteLevel;
    const std::string shown = text("UI/Clock");
    stepSeconds(3.0);
    EXPECT_FLOAT_EQ(tc().timeToCompleteLevel, left);
    EXPECT_EQ(text("UI/Clock"), shown);
    EXPECT_FALSE(obj("Timer")->getComponent<platform::AudioSource>()->enabled());
    EXPECT_EQ(lm().outcome(), GetParam());
}

// Outcome has no label to name a case by, so the lambda supplies the names.
INSTANTIATE_TEST_SUITE_P(Playcontrol, DecidedClock, ::testing::Values(Outcome::Won, Outcome::Lost),
                         [](const auto& info) { return std::string(info.param == Outcome::Won ? "Won" : "Lost"); });

TEST_F(Countdown, TimeUpAfterAWinDoesNothingOfItsEnding) {
    start();
    press("Startmission");
    ASSERT_TRUE(lm().decideOutcome(Outcome::Won));
    // Half a second is left after the win and a whole second is stepped, yet neither the time-up
    // nor the failure event may appear and the win must stand.
    tc().timeToCompleteLevel = 0.5f;
    stepSeconds(1.0);
    EXPECT_FALSE(TimeController::starttimer);
    EXPECT_EQ(events("GP_TimeUp_M_2_L_5"), 0);
    EXPECT_EQ(events("GP_Fail_M_2_L_5"), 0);
    EXPECT_FALSE(active("FailPanel"));
    EXPECT_EQ(lm().outcome(), Outcome::Won);
}

}  // namespace
