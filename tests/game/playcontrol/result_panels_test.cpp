// What the two result panels say: the failure panel names why the level was lost (the
// countdown, a fall zone, the player's death), the success panel shows the time the win took,
// the best time, coins and kills, and lights the stars the time earned, saving the record.
#include <gtest/gtest.h>

#include <fstream>

#include "level/enemycounter.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "playcontrol/failcall.h"
#include "play_fixture.h"
#include "progress/levelrecords.h"
#include "progress/statics.h"
#include "support/case_names.h"

namespace {

using playtest::PlayFixture;
using FailReason = levelmanager::FailReason;
using Outcome = levelmanager::Outcome;

// Each test opens a level with one text and three stars handed to the controller, drives the level
// to an ending, then compares what the panel shows with the outcome, the traced line and the saved
// keys. Causes adds the ways to lose, which a table picks by member pointer. The success tests
// decide the win directly and then press "Success" to open the panel. Apart from records that must
// already be saved, a test changes nothing before open(), which starts the level and hooks up the
// text and stars.
class ResultPanels : public PlayFixture {
protected:
    platform::Text* line = nullptr;
    // The same objects that open() puts in the controller's successstars, kept here so litStars()
    // can count them; the fixture never deletes them.
    std::vector<platform::SceneObject*> stars;

    // Level 5 (limits of `limit` seconds), with a text for the controller to write into and
    // three lit stars for it to switch.
    void open(int limit = 300) {
        playtest::SceneOptions o;
        // The limit fills all 40 entries, so the level gets it whichever entry its number selects.
        o.timeLimits = std::vector<int>(40, limit);
        start(5, 5, o);
        line = &engine->scene().createObject("ResultLine").addComponent<platform::Text>();
        // Both panels write into one text, so a test reads `line` whichever way the level ended.
        gm().failreasontext = line;
        gm().successtext = line;
        // Cleared first, so the controller switches just the three stars that litStars() counts.
        gm().successstars.clear();
        for (int k = 0; k < 3; ++k) {
            platform::SceneObject& s = engine->scene().createObject("Lit" + std::to_string(k));
            // The stars start switched off, so one counted as lit later must have been switched on
            // by the controller.
            s.setActive(false);
            stars.push_back(&s);
            gm().successstars.push_back(&s);
        }
    }
    // Adds up each star's own switch as 0 or 1; activeSelf() ignores parents, so a closed panel
    // would not hide a lit star from the count.
    int litStars() const {
        int n = 0;
        for (const platform::SceneObject* s : stars) n += s->activeSelf();
        return n;
    }
    // The reason of the traced outcome line ("" when none was traced).
    std::string tracedReason() {
        std::ifstream in(traceFile);
        std::string s;
        // The trace holds one JSON object per line, so each line is parsed alone and blank ones
        // are skipped.
        while (std::getline(in, s)) {
            if (s.empty()) continue;
            const playtest::json j = playtest::json::parse(s);
            // The first outcome line ends the search; both fields default to "", so a line without
            // a kind is passed over and an outcome without a reason reads as "".
            if (j.value("kind", "") == "outcome") return j.value("reason", "");
        }
        return "";
    }
};

// ---- the failure panel ----

struct Causes : ResultPanels {
    // Needs a level opened with a limit under 3 s: with open(2) the countdown ends inside the
    // steps, with the default 300 s nothing would be lost.
    void timeRunsOut() {
        press("Startmission");
        stepSeconds(3.0, 0.02);
    }
    void fallIntoAZone() {
        press("Startmission");
        platform::SceneObject& zone = engine->scene().createObject("FallZone");
        auto& box = zone.addComponent<platform::BoxCollider>();
        box.setSize({10, 1, 10});
        box.setTrigger(true);
        zone.addComponent<failcall>();
        platform::SceneObject& body = engine->scene().createObject("Robot");
        body.setTag("Player");
        // The body starts three units above the zone's trigger box and has to fall into it.
        body.transform().setPosition({0, 3, 0});
        body.addComponent<platform::BoxCollider>();
        body.addComponent<platform::Rigidbody>();
        // At 1.5 s the steps stop short of the 2 s limit the tests open with, so the fall ends the
        // level before the clock can.
        stepSeconds(1.5, 0.02);
    }
    // The death path calls the controller by name, as combat does, once the hit points are gone.
    void dieWithHitPoints(int hp) {
        press("Startmission");
        // Set before the call, because the expected reason turns on this value: 0 and -250 give
        // HitPoints, 1200 gives None.
        statics::DamageManager::playerHP = hp;
        platform::callFirstAnswering(*engine->scene().find("Manager"), "failcall");
        step(2);
    }
    void dieAtZero() { dieWithHitPoints(0); }
    void dieBelowZero() { dieWithHitPoints(-250); }
    void failWithHitPointsLeft() { dieWithHitPoints(1200); }
};

struct ReasonCase {
    const char* label;
    // A pointer to a member of Causes lets the table name the way to lose; the test runs it on its
    // own fixture with this->*.
    void (Causes::*cause)();
    FailReason reason;
    const char* traced;
};

class FailureReason : public Causes, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(FailureReason, ThePanelSaysWhyTheLevelWasLost) {
    const ReasonCase c = GetParam();
    // Two seconds is short enough for timeRunsOut() to pass and long enough for the fall to come
    // first.
    open(2);
    (this->*c.cause)();
    EXPECT_EQ(lm().outcome(), Outcome::Lost);
    EXPECT_EQ(lm().failReason(), c.reason);
    // tracedReason() returns a std::string, so this compares the characters and not the pointer in
    // the table.
    EXPECT_EQ(tracedReason(), c.traced);
    EXPECT_TRUE(active("FailPanel"));
    EXPECT_EQ(line->text, mygamemanager::failureText(c.reason));
}

INSTANTIATE_TEST_SUITE_P(
    Playcontrol, FailureReason,
    ::testing::Values(ReasonCase{"the clock runs out", &Causes::timeRunsOut, FailReason::Time, "time"},
                      ReasonCase{"a fall zone", &Causes::fallIntoAZone, FailReason::Fall, "fall"},
                      ReasonCase{"the player dies at zero hit points", &Causes::dieAtZero, FailReason::HitPoints, "hitpoints"},
                      ReasonCase{"the player dies below zero", &Causes::dieBelowZero, FailReason::HitPoints, "hitpoints"},
                      ReasonCase{"a failure with hit points left", &Causes::failWithHitPointsLeft, FailReason::None, "none"}),
    testsupport::NameFromLabel());

// The panel test compares the text with failureText() itself and would accept any wording; here
// each reason is held to a phrase of its own, and the text for None must differ from the other
// three.
TEST(FailureText, EachReasonHasItsOwnWords) {
    const std::string none = mygamemanager::failureText(FailReason::None);
    const std::string time = mygamemanager::failureText(FailReason::Time);
    const std::string hp = mygamemanager::failureText(FailReason::HitPoints);
    const std::string fall = mygamemanager::failureText(FailReason::Fall);
    EXPECT_NE(time.find("ran out"), std::string::npos) << time;
    EXPECT_NE(hp.find("hit points"), std::string::npos) << hp;
    EXPECT_NE(fall.find("edge"), std::string::npos) << fall;
    EXPECT_NE(none, time);
    EXPECT_NE(none, hp);
    EXPECT_NE(none, fall);
}

class FirstReason : public Causes {};

TEST_F(FirstReason, ALaterEndingKeepsTheFirstReason) {
    open(2);
    fallIntoAZone();
    ASSERT_EQ(lm().failReason(), FailReason::Fall);
    // The fall took 1.5 s, so two more seconds go past the 2 s limit while the level is already
    // lost.
    stepSeconds(2.0, 0.02);  // the countdown runs out behind the panel
    // A direct second failure with another reason must change neither the reason, the event count
    // nor the panel's text.
    lm().fail(FailReason::Time);
    EXPECT_EQ(lm().failReason(), FailReason::Fall);
    EXPECT_EQ(events("GP_Fail_M_2_L_5"), 1);
    EXPECT_EQ(line->text, mygamemanager::failureText(FailReason::Fall));
}

// ---- the success panel ----

struct WinCase {
    const char* label;
    double seconds;  // from the mission's start to the win, on a 300 s level
    int stars;
};

class SuccessResult : public ResultPanels, public ::testing::WithParamInterface<WinCase> {};

TEST_P(SuccessResult, ShowsTheTimeTheBestTimeAndTheStarsAndSavesThem) {
    const WinCase c = GetParam();
    open(300);
    press("Startmission");
    // Read after the mission starts, since the time a win took counts from there and not from the
    // opening of the level.
    const double started = engine->time().time();
    stepSeconds(c.seconds, 0.05);
    lm().coinsearned = 1300;
    ASSERT_TRUE(lm().decideOutcome(Outcome::Won));
    // Measured on the engine's clock rather than taken from the case, because the sum of the 0.05
    // s steps need not equal c.seconds exactly.
    const double taken = engine->time().time() - started;
    stepSeconds(1.0, 0.05);  // the panel opens later; the time taken is the win's
    press("Success");

    ASSERT_TRUE(lm().playSeconds().has_value());
    EXPECT_NEAR(*lm().playSeconds(), taken, 1e-9);
    // The record is kept in whole milliseconds, rounded to the nearest: about 12 s is saved as
    // 12000.
    const int ms = static_cast<int>(std::lround(taken * 1000.0));
    EXPECT_EQ(store.getInt("besttime5"), ms);
    EXPECT_EQ(store.getInt("stars5"), c.stars);
    EXPECT_EQ(litStars(), c.stars);
    // No best time was saved beforehand, so this win's time is also the best and counts as new; no
    // enemy died, hence the 0 kills.
    EXPECT_EQ(line->text, mygamemanager::resultText(taken, ms, true, 1300, 0));
    EXPECT_NE(line->text.find(levelrecords::timeText(ms)), std::string::npos) << line->text;
}

// On a 300 s level three stars reach to 150 s and two to 225 s, so 12 s earns three, 200 s two and
// 250 s one.
INSTANTIATE_TEST_SUITE_P(Playcontrol, SuccessResult,
                         ::testing::Values(WinCase{"a fast win", 12.0, 3}, WinCase{"inside three quarters", 200.0, 2},
                                           WinCase{"a slow win", 250.0, 1}),
                         testsupport::NameFromLabel());

class SuccessRecord : public ResultPanels {};

TEST_F(SuccessRecord, ASlowerWinKeepsTheSavedBestAndShowsIt) {
    // A saved best of 9000 ms, shown as 0:09.0, which a 40 s win cannot beat.
    store.setInt("besttime5", 9000);
    store.setInt("stars5", 3);
    open(300);
    press("Startmission");
    stepSeconds(40.0, 0.05);
    ASSERT_TRUE(lm().decideOutcome(Outcome::Won));
    press("Success");
    EXPECT_EQ(store.getInt("besttime5"), 9000);
    EXPECT_EQ(store.getInt("stars5"), 3);
    EXPECT_EQ(litStars(), 3) << "this win's 40 s earns three on a 300 s level";
    EXPECT_NE(line->text.find("Best <b>0:09.0</b>"), std::string::npos) << line->text;
    EXPECT_EQ(line->text.find("New best"), std::string::npos);
}

TEST_F(SuccessRecord, KillsAreTheEnemiesTheLevelsCounterSawDie) {
    open(300);
    platform::SceneObject& counter = engine->scene().createObject("Counter");
    auto& c = counter.addComponent<enemycounter>();
    step(1);
    // Two ordinary deaths and one extra are counted together, so the panel must show 3 kills.
    c.deadcounter();
    c.deadcounter();
    c.deadcounterextra();
    press("Startmission");
    ASSERT_TRUE(lm().decideOutcome(Outcome::Won));
    press("Success");
    EXPECT_NE(line->text.find("Kills <b>3</b>"), std::string::npos) << line->text;
}

// Without "Startmission" there is no start to measure from: playSeconds() stays empty, the time
// shows as "--", no star is lit and neither record key is created.
TEST_F(SuccessRecord, AWinBeforeTheMissionStartsSavesNoTime) {
    open(300);
    ASSERT_TRUE(lm().decideOutcome(Outcome::Won));
    press("Success");
    EXPECT_FALSE(lm().playSeconds().has_value());
    EXPECT_FALSE(store.hasKey("besttime5"));
    EXPECT_FALSE(store.hasKey("stars5"));
    EXPECT_EQ(litStars(), 0);
    EXPECT_NE(line->text.find("Time <b>--</b>"), std::string::npos) << line->text;
}

}  // namespace
