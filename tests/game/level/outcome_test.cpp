// The level's coins, targets and endings: the coin goal's dance and success panel, the last
// target, the failure step, one outcome per level, and the enemy sequence.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "level/enemycounter.h"
#include "level_fixture.h"
#include "playcontrol/mygamemanager.h"
#include "support/case_names.h"

using namespace leveltest;

namespace {

// Stands in for the play-state controller's two panels: records when each is asked for.
struct OutcomeProbe : platform::Component {
    std::vector<std::pair<std::string, double>> calls;  // op, game time
    // Stores the game time with the name, so a test can check when the panel was asked for as well
    // as which one.
    void Success() { calls.emplace_back("Success", scene().engine().time().time()); }
    void Failed() { calls.emplace_back("Failed", scene().engine().time().time()); }
    int count(const std::string& op) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& c : calls) n += c.first == op;
        return n;
    }
};

// The registry outlives a single test, so the type is looked up first and added only once. The two
// methods are registered as operations under the names "Success" and "Failed", which lets the
// level's ending reach the probe by name.
void registerProbe() {
    auto& r = platform::Registry::instance();
    if (!r.find("LevelOutcomeProbe"))
        r.add<OutcomeProbe>("LevelOutcomeProbe").op("Success", &OutcomeProbe::Success).op("Failed", &OutcomeProbe::Failed);
}

constexpr int kGoal = 1000;      // coin goal of level 1 in the fixture
constexpr int kStartCash = 70;   // what the player had before the level

// Drives levelmanager directly through coinscount(), countfunt() and failcall(), then steps game
// time and looks at the saved cash, the shown objects and the probe's calls. A test calls open()
// first, and mark() again whenever the event it measures from comes later than the opening.
class Outcome : public LevelFixture {
protected:
    OutcomeProbe* probe = nullptr;
    levelmanager* lm = nullptr;
    double t0 = 0;  // game time of the event under test

    // Level 1 with the dance, the trees and the HUD controls; `withProbe` puts the probe in
    // front of the real play-state controller, which then only lends its HUD controls.
    void open(bool withProbe = true) {
        registerProbe();
        // Saved before the scene starts, so each cash check is this 70 plus whatever the level has
        // paid.
        store.setInt(savedkeys::Cash, kStartCash);
        json scene = levelScene();
        scene["objects"].push_back(node("WinDance", false));
        scene["objects"].push_back(node("Trees"));
        scene["objects"].push_back(node("HudControls"));
        // Both panels start hidden; a panel seen active later was therefore opened by the ending
        // under test.
        scene["objects"].push_back(node("SuccessPanel", false));
        scene["objects"].push_back(node("FailPanel", false));
        json& lmj = levelmanagerOf(scene);
        lmj["windance"] = idRef("WinDance");
        lmj["trees"] = idRef("Trees");
        json& comps = managerOf(scene)["components"];
        // Pushed before mygamemanager, since the order of the component list decides which of the
        // two answers to "Success" and "Failed".
        if (withProbe) comps.push_back({{"type", "LevelOutcomeProbe"}});
        comps.push_back({{"type", "mygamemanager"},
                         {"gameplaycontrols", idRef("HudControls")},
                         {"successpanel", idRef("SuccessPanel")},
                         {"failpanel", idRef("FailPanel")}});
        lm = &startScene(1, 0, scene);
        // Stays null without the probe, so tests that call open(false) must look at the panels and
        // not at probe.
        probe = withProbe ? any("Manager")->getComponent<OutcomeProbe>() : nullptr;
        ASSERT_TRUE(!withProbe || probe);
        mark();
    }
    // Call it just before the event; every later until() counts from here.
    void mark() { t0 = engine->time().time(); }
    // Steps until `seconds` of game time after the mark.
    void until(double seconds) {
        // The target is measured from the mark and not from the last call, so until(1.9) followed
        // by until(2.1) steps only the remaining 0.2 s. A moment already passed steps nothing.
        const double left = t0 + seconds - engine->time().time();
        if (left > 0) stepSeconds(left);
    }
    int cash() { return store.getInt(savedkeys::Cash); }
    // True if even one of the four forms, their controls or their cameras is active, so a false
    // result proves that all twelve objects are hidden.
    bool anyFormShown() {
        for (int i = 0; i < 4; ++i)
            if (active(kForms[i]) || active("Controls" + std::to_string(i)) || active("Camera" + std::to_string(i)))
                return true;
        return false;
    }
    std::string hud() { return any("Coins")->getComponent<platform::Text>()->text; }
};

// ---- the coin goal ----

struct GoalCase {
    const char* label;
    std::vector<int> awards;  // in order, the last one reaches the goal
    int paid;                 // what the win pays into "Cash"
};
// Lets a failing case print its label in place of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const GoalCase& c) { return os << c.label; }

class CoinGoal : public Outcome, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(CoinGoal, PaysTheTotalDancesAtTwoSecondsAndOpensSuccessAtTen) {
    const GoalCase& c = GetParam();
    open();
    // Handles every award except the last. Writing i + 1 < size() keeps the unsigned arithmetic
    // from wrapping, and for {1200} the loop does not run at all.
    for (std::size_t i = 0; i + 1 < c.awards.size(); ++i) {
        lm->coinscount(c.awards[i]);
        EXPECT_EQ(lm->outcome(), levelmanager::Outcome::None);
        EXPECT_TRUE(active("HudControls"));
    }
    // Nothing is paid while the total is below the goal, whatever has been counted so far.
    EXPECT_EQ(cash(), kStartCash);
    // The 2 s and 10 s below run from the deciding award, so the mark is set right before it.
    mark();
    lm->coinscount(c.awards.back());

    // At once: paid, HUD controls off, the counter shows the total.
    EXPECT_EQ(lm->outcome(), levelmanager::Outcome::Won);
    EXPECT_EQ(lm->coinsearned, c.paid);
    // The whole total is paid and not just the goal: 950 + 100 gives 70 + 1050 = 1120.
    EXPECT_EQ(cash(), kStartCash + c.paid);
    EXPECT_EQ(hud(), levelmanager::coinCounterText(c.paid, kGoal));
    EXPECT_FALSE(active("HudControls"));
    // The player stays visible until the dance starts two seconds later.
    EXPECT_TRUE(anyFormShown());

    // Each delay is bracketed by a check 0.1 s before and one 0.1 s after it, which leaves room
    // for the frame length.
    until(1.9);
    EXPECT_FALSE(active("WinDance"));
    EXPECT_TRUE(active("Trees"));
    until(2.1);
    EXPECT_TRUE(active("WinDance"));
    EXPECT_FALSE(active("Trees"));
    // The dance replaces the player: forms, controls and cameras are all off once it shows.
    EXPECT_FALSE(anyFormShown());

    until(9.9);
    EXPECT_TRUE(probe->calls.empty());
    until(10.1);
    // Fatal on a mismatch, because the next lines index the first call.
    ASSERT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(probe->calls[0].first, "Success");
    EXPECT_NEAR(probe->calls[0].second - t0, 10.0, 0.05);

    // Well past both delays, to show that the success step does not repeat and the win is not paid
    // twice.
    until(30);
    EXPECT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(cash(), kStartCash + c.paid);
}

INSTANTIATE_TEST_SUITE_P(Awards, CoinGoal,
                         ::testing::Values(GoalCase{"two kills of 500", {500, 500}, 1000},
                                           GoalCase{"a pickup from 950 over the goal", {950, 100}, 1050},
                                           GoalCase{"one award past the goal", {1200}, 1200}),
                         testsupport::NameFromLabel());

TEST_F(Outcome, AwardsBelowTheGoalOnlyCount) {
    open();
    lm->coinscount(500);
    // 500 + 499 = 999, one short of the goal.
    lm->coinscount(499);
    EXPECT_EQ(lm->coinsearned, 999);
    EXPECT_EQ(hud(), levelmanager::coinCounterText(999, kGoal));
    // Longer than the 10 s a win needs, so a win started by mistake would have shown by now.
    until(20);
    EXPECT_EQ(cash(), kStartCash);
    EXPECT_TRUE(active("HudControls"));
    EXPECT_FALSE(active("WinDance"));
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(lm->outcome(), levelmanager::Outcome::None);
}

// A kill still in flight during the 2 s before the dance: counted, shown, but the level is
// already won, so nothing more is paid and no second dance or success follows.
TEST_F(Outcome, AnAwardAfterTheGoalCountsButPaysNothingMore) {
    open();
    lm->coinscount(500);
    lm->coinscount(500);
    // Halfway to the dance: the level is decided, but its delayed steps are still to come.
    until(1.0);
    lm->coinscount(500);
    EXPECT_EQ(lm->coinsearned, 1500);
    EXPECT_EQ(hud(), levelmanager::coinCounterText(1500, kGoal));
    EXPECT_EQ(cash(), kStartCash + 1000);

    until(30);
    EXPECT_EQ(cash(), kStartCash + 1000);
    ASSERT_EQ(probe->calls.size(), 1u);
    // Still 10 s after the second award; the third one, a second later, neither restarts nor
    // delays the sequence.
    EXPECT_NEAR(probe->calls[0].second - t0, 10.0, 0.05);
}

// A balance near the largest int: the win fills it to the top instead of wrapping negative
// (which the menu would then "repair" to zero).
TEST_F(Outcome, AWinNearTheLargestBalanceStopsAtTheTop) {
    open();
    // Written after open() so that it replaces the 70. Adding the 1000 of the win would go 990
    // past the largest int.
    store.setInt(savedkeys::Cash, std::numeric_limits<int>::max() - 10);
    lm->coinscount(kGoal);
    EXPECT_EQ(cash(), std::numeric_limits<int>::max());
}

// Awards keep counting after the goal; their total stops at the largest int.
TEST_F(Outcome, TheLevelsCoinTotalStopsAtTheTop) {
    open();
    // This one award is far over the goal, so it wins at once. The 70 already saved plus max - 5
    // would pass the top by 65, which is why the cash check below expects the maximum.
    lm->coinscount(std::numeric_limits<int>::max() - 5);
    // The level's own total reaches its limit separately: max - 5 + 500 would overflow by 495.
    lm->coinscount(500);
    EXPECT_EQ(lm->coinsearned, std::numeric_limits<int>::max());
    EXPECT_EQ(cash(), std::numeric_limits<int>::max()) << "the deciding award pays its total, stopped at the top";
}

TEST_F(Outcome, FailcallAfterTheGoalDoesNothing) {
    open();
    lm->coinscount(kGoal);
    // Between the dance at 2 s and the success step at 10 s, when the win is decided but its panel
    // has not been asked for.
    until(3.0);
    lm->failcall();
    until(30);
    EXPECT_EQ(probe->count("Failed"), 0);
    EXPECT_EQ(probe->count("Success"), 1);
    EXPECT_EQ(lm->outcome(), levelmanager::Outcome::Won);
}

TEST_F(Outcome, TheCoinGoalAfterAFailcallDoesNothing) {
    open();
    lm->failcall();
    // One frame lets the failure step run before any coins arrive.
    step(1);
    lm->coinscount(600);
    // The total passes 1000 here. The counter still follows it, but the outcome is already Lost,
    // so no cash, dance or success comes of it.
    lm->coinscount(600);
    EXPECT_EQ(lm->coinsearned, 1200);
    EXPECT_EQ(hud(), levelmanager::coinCounterText(1200, kGoal));
    EXPECT_EQ(cash(), kStartCash);
    EXPECT_TRUE(active("HudControls"));
    until(30);
    EXPECT_FALSE(active("WinDance"));
    EXPECT_TRUE(active("Trees"));
    EXPECT_EQ(probe->count("Success"), 0);
    EXPECT_EQ(probe->count("Failed"), 1);
    EXPECT_EQ(lm->outcome(), levelmanager::Outcome::Lost);
}

// ---- the last target ----

TEST_F(Outcome, TheLastTargetOpensSuccessAtTwoSecondsWithoutADance) {
    open();
    // Overrides the level's own count so that two calls are enough to reach the end.
    lm->remaintargets = 2;
    lm->countfunt();
    EXPECT_EQ(lm->remaintargets, 1);
    EXPECT_TRUE(active("HudControls"));
    EXPECT_EQ(lm->outcome(), levelmanager::Outcome::None);

    // The first call decided nothing, so the 2 s are measured from the second.
    mark();
    lm->countfunt();
    EXPECT_EQ(lm->remaintargets, 0);
    EXPECT_FALSE(active("HudControls"));
    EXPECT_EQ(lm->outcome(), levelmanager::Outcome::Won);
    EXPECT_EQ(cash(), kStartCash);  // targets pay nothing themselves

    until(1.9);
    EXPECT_TRUE(probe->calls.empty());
    until(2.1);
    ASSERT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(probe->calls[0].first, "Success");
    EXPECT_NEAR(probe->calls[0].second - t0, 2.0, 0.05);
    EXPECT_FALSE(active("WinDance"));
    // This ending skips the dance, so the player's form is not hidden as it is after the coin
    // goal.
    EXPECT_TRUE(anyFormShown());

    // Counted again at 0: the level is already won.
    lm->countfunt();
    // The counter itself has no floor and goes below zero; it is the decided outcome that prevents
    // a second success.
    EXPECT_EQ(lm->remaintargets, -1);
    until(30);
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(Outcome, TheLevelsOwnTargetCountEndsIt) {
    open();
    // Uses the count the level was started with, so the test follows the level data if that
    // changes.
    ASSERT_EQ(lm->remaintargets, targetCount(0));
    for (int i = 0; i < targetCount(0); ++i) {
        // None before each call, including the last, means the level ends on exactly the final
        // target and not one early.
        EXPECT_EQ(lm->outcome(), levelmanager::Outcome::None) << i;
        lm->countfunt();
    }
    EXPECT_EQ(lm->outcome(), levelmanager::Outcome::Won);
    until(5);
    EXPECT_EQ(probe->count("Success"), 1);
}

TEST_F(Outcome, TheLastTargetAfterAFailureDoesNothing) {
    open();
    lm->failcall();
    // Makes the next call the deciding one, so that only the earlier failure can stop it.
    lm->remaintargets = 1;
    lm->countfunt();
    EXPECT_TRUE(active("HudControls"));
    until(30);
    EXPECT_EQ(probe->count("Success"), 0);
    EXPECT_EQ(probe->count("Failed"), 1);
}

// ---- the failure step ----

TEST_F(Outcome, FailcallOpensFailureRightAfterTheCaller) {
    open();
    lm->failcall();
    EXPECT_TRUE(probe->calls.empty());  // not inside the caller
    EXPECT_EQ(lm->outcome(), levelmanager::Outcome::Lost);
    step(1);
    ASSERT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(probe->calls[0].first, "Failed");
    // The failure has no delay beyond the next frame, unlike the 2 s and 10 s of the two wins.
    EXPECT_NEAR(probe->calls[0].second, t0, 0.05);

    lm->failcall();  // a second ending of the same kind: already decided
    until(30);
    EXPECT_EQ(probe->calls.size(), 1u);
    // Losing hides neither the HUD controls nor the player, whereas both wins switch the HUD
    // controls off at once.
    EXPECT_TRUE(active("HudControls"));
    EXPECT_TRUE(anyFormShown());
    EXPECT_EQ(cash(), kStartCash);
}

TEST_F(Outcome, TheStepsAreOperationsByName) {
    registerProbe();
    const platform::TypeInfo* t = platform::Registry::instance().find("levelmanager");
    // Fatal, because the type is dereferenced in the last check.
    ASSERT_NE(t, nullptr);
    for (const char* op : {"coinscount", "cointextz", "countfunt", "victorydance", "failcall", "waitfail", "waitsuccess"})
        EXPECT_NE(platform::findOperation(t, op), nullptr) << op;
    // The award travels as an argument, so a call by name has to be able to carry a whole number.
    EXPECT_EQ(platform::findOperation(t, "coinscount")->arg, platform::ArgKind::Int);
}

// ---- with the real play-state controller ----

TEST_F(Outcome, TheCoinGoalOpensTheRealSuccessPanel) {
    // Without the probe the operation reaches mygamemanager, and the panels themselves show the
    // result.
    open(false);
    lm->coinscount(kGoal);
    until(9.9);
    EXPECT_FALSE(active("SuccessPanel"));
    until(10.1);
    EXPECT_TRUE(active("SuccessPanel"));
    EXPECT_FALSE(active("FailPanel"));
    // Two payments add up here: the coin total when the goal is reached, and the fixed reward when
    // the success panel opens.
    EXPECT_EQ(cash(), kStartCash + kGoal + mygamemanager::kSuccessReward);
    EXPECT_EQ(analytics.events().back(), "GP_Sucess_M_0_L_1");
}

TEST_F(Outcome, FailcallOpensTheRealFailurePanel) {
    open(false);
    lm->failcall();
    step(1);
    EXPECT_TRUE(active("FailPanel"));
    // Enough coins to win, given after the loss; 15 s would cover the dance and the success step.
    lm->coinscount(kGoal);
    until(15);
    EXPECT_FALSE(active("SuccessPanel"));
    EXPECT_EQ(cash(), kStartCash);
}

TEST_F(Outcome, WithoutAPlayStateControllerTheStepIsSkippedWithOneLine) {
    // Loads the plain level scene, with neither the probe nor mygamemanager added, so nothing can
    // take the "Failed" call.
    load(levelScene().dump());
    step(1);
    levelmanager* only = levelmanager::instance.get();
    ASSERT_NE(only, nullptr);
    // Drops whatever loading reported, so that the count below covers the failure step alone.
    warnings.clear();
    only->failcall();
    step(1);
    ASSERT_EQ(warnings.size(), 1u);
    // The message has to name the operation that found no receiver.
    EXPECT_NE(warnings[0].find("Failed"), std::string::npos);
}

// ---- the enemy sequence ----

class EnemySequence : public LevelFixture {
protected:
    std::vector<std::string> seqWarnings;
    enemycounter* ec = nullptr;

    // A level object with `enemies` regular and `extras` extra enemies, all hidden.
    void open(int enemies, int extras, int counter = 0) {
        // Keeps only messages tagged "enemycounter", so that a warning from elsewhere cannot upset
        // the tests that expect none.
        platform::diag::setObserver([this](platform::diag::Severity, std::string_view tag, std::string_view msg) {
            if (tag == "enemycounter") seqWarnings.emplace_back(msg);
        });
        json level = node("Level");
        json& kids = level["children"] = json::array();
        json c = {{"type", "enemycounter"}, {"enemies", json::array()}, {"extras", json::array()}, {"counter", counter}};
        for (int i = 0; i < enemies; ++i) {
            kids.push_back(node("E" + std::to_string(i), false));
            c["enemies"].push_back(idRef("E" + std::to_string(i)));
        }
        for (int i = 0; i < extras; ++i) {
            json x = node("X" + std::to_string(i), false);
            // Extras differ from the regular enemies by this tag and by the list they are put in.
            x["tag"] = "Extra";
            kids.push_back(x);
            c["extras"].push_back(idRef("X" + std::to_string(i)));
        }
        level["components"] = json::array({c});
        load(json{{"objects", json::array({level})}}.dump());
        // The first frame starts the component, which shows the enemy at its starting index; the
        // tests begin from that state.
        step(1);
        ec = enemycounter::instance.get();
        ASSERT_NE(ec, nullptr);
    }
    // The path has to exist, since the result is dereferenced unchecked. It reads the object's own
    // active flag.
    bool shown(const std::string& name) { return engine->scene().findPath("Level/" + name)->activeSelf(); }
    // Which of the listed objects are shown, as a string of 0/1.
    std::string shownOf(const char* prefix, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += shown(prefix + std::to_string(i)) ? '1' : '0';
        return s;
    }
    // Clears the display so that any enemy switched on afterwards stands out.
    void hideAll(const char* prefix, int n) {
        for (int i = 0; i < n; ++i) engine->scene().findPath("Level/" + std::string(prefix) + std::to_string(i))->setActive(false);
    }
};

TEST_F(EnemySequence, EachDeathBringsOnTheNextAndTheListDoesNotWrap) {
    open(3, 0);
    EXPECT_EQ(ec->counter, 0);
    EXPECT_EQ(shownOf("E", 3), "100");
    ec->deadcounter();
    EXPECT_EQ(ec->counter, 1);
    // deadcounter() only moves on and shows the next one. Enemy 0 is still visible because the
    // test never hid it.
    EXPECT_EQ(shownOf("E", 3), "110");
    ec->deadcounter();
    EXPECT_EQ(ec->counter, 2);
    EXPECT_EQ(shownOf("E", 3), "111");

    hideAll("E", 3);
    ec->deadcounter();  // the third death: nobody is left to bring on
    // The index stays on the last entry, 2, and does not become 3 or return to 0.
    EXPECT_EQ(ec->counter, 2);
    EXPECT_EQ(shownOf("E", 3), "000");
    ec->deadcounter();
    EXPECT_EQ(ec->counter, 2);
    EXPECT_TRUE(seqWarnings.empty());
}

TEST_F(EnemySequence, ExtrasAdvanceOnTheirOwn) {
    open(2, 3);
    EXPECT_EQ(shownOf("X", 3), "100");
    ec->deadcounterextra();
    EXPECT_EQ(ec->extracounter, 1);
    EXPECT_EQ(ec->counter, 0);
    EXPECT_EQ(shownOf("X", 3), "110");
    EXPECT_EQ(shownOf("E", 2), "10");
    // Three calls in all for three extras: the first two move the index to 1 and 2, and the third
    // finds no next entry and leaves it at 2.
    ec->deadcounterextra();
    ec->deadcounterextra();
    EXPECT_EQ(ec->extracounter, 2);
    EXPECT_EQ(shownOf("X", 3), "111");
}

TEST_F(EnemySequence, NoExtrasIsQuiet) {
    open(1, 0);
    ec->deadcounterextra();
    // With a single enemy there is no next one either, so both calls must leave their indices at 0
    // without a message.
    ec->deadcounter();
    EXPECT_EQ(ec->extracounter, 0);
    EXPECT_EQ(ec->counter, 0);
    EXPECT_TRUE(seqWarnings.empty());
}

TEST_F(EnemySequence, AStartOutsideTheListIsOneLineAndShowsNothing) {
    open(2, 0, 5);
    EXPECT_EQ(shownOf("E", 2), "00");
    // The warning comes once, from the start; its text carries the list name and the index that
    // does not fit.
    ASSERT_EQ(seqWarnings.size(), 1u);
    EXPECT_NE(seqWarnings[0].find("enemies[5]"), std::string::npos);
    ec->deadcounter();
    // A death does not pull the bad index back into range, so the list stays hidden.
    EXPECT_EQ(ec->counter, 5);
    EXPECT_EQ(shownOf("E", 2), "00");
}

TEST_F(EnemySequence, TheInstanceGoesWithItsLevel) {
    open(1, 0);
    engine->scene().destroy(*engine->scene().findPath("Level"));
    // A frame passes before the check, so the destruction has been carried out; the instance
    // reference must then read as null and not point at a dead component.
    step(1);
    EXPECT_EQ(enemycounter::instance.get(), nullptr);
}

}  // namespace
