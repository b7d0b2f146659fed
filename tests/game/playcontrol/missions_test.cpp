// The mission briefing's typewriter: timing, sounds, an empty statement, a frozen game, and
// the skip that finishes it at once.
#include <gtest/gtest.h>

#include "play_fixture.h"

namespace {

using playtest::PlayFixture;

// Levels count from 1 and statements from 0, so level 8 fills statements[7]. Level 0 would wrap to
// a huge index.
playtest::SceneOptions statementForLevel(int level, const std::string& s) {
    playtest::SceneOptions o;
    o.statements[static_cast<std::size_t>(level - 1)] = s;
    return o;
}

class Briefing : public PlayFixture {
protected:
    // The level start begins the briefing; timings count from that first frame.
    void startAt(int level, const std::string& statement) {
        // The level must be in the store before the load, because the briefing picks its statement
        // from the saved level as the scene starts.
        store.setInt(savedkeys::selectedlevel, level);
        store.setInt(savedkeys::unlockedlevels, level);
        load(playtest::playScene(statementForLevel(level, statement)).dump(), "gameplay-test");
        step(1, 0.01);
    }
    const std::string& typed() { return text("UI/Briefing"); }
};

// Character k appears 0.5 + 0.08 * k seconds in: the first at 0.58, the ninth at 1.22 and the
// tenth at 1.30. The steps below stop on either side of these moments.
TEST_F(Briefing, TenCharactersAreTypedInOnePointThreeSecondsWithTenClicks) {
    startAt(8, "Destroy 3!");
    EXPECT_EQ(typed(), "");
    stepSeconds(0.54);
    EXPECT_EQ(typed(), "");
    stepSeconds(0.06);  // 0.6 s: the first character came at 0.58 s
    EXPECT_EQ(typed(), "D");
    EXPECT_EQ(soundsOf("typing"), 1);
    stepSeconds(0.65);  // 1.25 s
    EXPECT_EQ(typed(), "Destroy 3");
    stepSeconds(0.1);   // 1.35 s
    EXPECT_EQ(typed(), "Destroy 3!");
    EXPECT_EQ(soundsOf("typing"), 10);
    // Long past the last character, so a run that failed to end would show up as extra clicks.
    stepSeconds(2.0);
    EXPECT_EQ(soundsOf("typing"), 10);
}

TEST_F(Briefing, AnEmptyStatementTypesNothingAndStaysSilent) {
    startAt(2, "");
    stepSeconds(2.0);
    EXPECT_EQ(typed(), "");
    EXPECT_EQ(soundsOf("typing"), 0);
}

// The typewriter waits on scaled time. Three seconds at scale 0 bring it no further, and once time
// runs again the full delays still apply: "a" at 0.58 s, "b" at 0.66 s and "c" at 0.74 s.
TEST_F(Briefing, AFrozenGameHoldsTheTypewriter) {
    startAt(1, "abc");
    stepSeconds(2.0);
    ASSERT_EQ(typed(), "abc");
    engine->setTimeScale(0.0);
    ms().startRoutine("missionbottomread");
    EXPECT_EQ(typed(), "") << "a new run empties the text at once";
    stepSeconds(3.0);
    EXPECT_EQ(typed(), "");
    engine->setTimeScale(1.0);
    stepSeconds(0.6);
    EXPECT_EQ(typed(), "a");
    stepSeconds(0.2);
    EXPECT_EQ(typed(), "abc");
}

TEST_F(Briefing, EveryCharacterIsOneStepMarkupAndMultiByteLettersToo) {
    startAt(4, "<b>é\n");
    // That is 0.85 s: the fourth character came at 0.82 s and the fifth is due at 0.90 s. The
    // two-byte letter takes one step, so five clicks cover the whole text.
    stepSeconds(0.5 + 0.08 * 4 + 0.03);
    EXPECT_EQ(typed(), "<b>é");
    stepSeconds(0.08);
    EXPECT_EQ(typed(), "<b>é\n");
    EXPECT_EQ(soundsOf("typing"), 5);
}

TEST_F(Briefing, TheStatementIndexFollowsTheSavedLevel) {
    startAt(31, "x");
    EXPECT_EQ(ms().n, 30);
    stepSeconds(0.7);
    EXPECT_EQ(typed(), "x");
}

TEST_F(Briefing, TheSkipFinishesTheTypingAtOnceAndTypesNoMore) {
    startAt(8, "Destroy 3!");
    stepSeconds(0.7);  // "Dest" or so
    // The two asserts make sure the skip lands in the middle of the typing; with nothing or
    // everything typed the test would prove little.
    ASSERT_FALSE(typed().empty());
    ASSERT_NE(typed(), "Destroy 3!");
    const int clicks = soundsOf("typing");
    ms().skipstartstatement();
    EXPECT_EQ(typed(), "Destroy 3!");
    stepSeconds(2.0);
    EXPECT_EQ(typed(), "Destroy 3!") << "no run goes on typing over it";
    EXPECT_EQ(soundsOf("typing"), clicks) << "and no more typing clicks";
}

TEST_F(Briefing, TheSkipBeforeTheFirstCharacterOrAfterTheLastShowsTheStatement) {
    // The first character is due at 0.58 s and the third at 0.74 s, so 0.2 s falls before any
    // typing and 3.0 s after all of it. Each round loads the scene afresh.
    for (const double at : {0.2, 3.0}) {
        SCOPED_TRACE(at);
        startAt(2, "Go!");
        stepSeconds(at);
        ms().skipstartstatement();
        EXPECT_EQ(typed(), "Go!");
        stepSeconds(1.0);
        EXPECT_EQ(typed(), "Go!");
    }
}

}  // namespace
