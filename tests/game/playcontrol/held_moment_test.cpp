// The play-state controller and the moment: the player's input held while the briefing is up
// and once the level is decided, Resume giving back the time the pause found (a game frozen
// behind its outcome panel stays frozen), and a double press on a panel leaving only once.
#include <gtest/gtest.h>

#include <functional>

#include "platform/input/input_system.h"
#include "play_fixture.h"
#include "support/case_names.h"

namespace {

using playtest::PlayFixture;
using Outcome = levelmanager::Outcome;

class HeldForTheMoment : public PlayFixture {
protected:
    platform::InputSystem* input = nullptr;
    void SetUp() override {
        PlayFixture::SetUp();
        input = &engine->addSystem(std::make_unique<platform::InputSystem>(false));
    }
    // The level opens on its briefing, as the gameplay scene does.
    void startOnTheBriefing() {
        store.setInt(savedkeys::selectedlevel, 5);
        store.setInt(savedkeys::unlockedlevels, 5);
        nlohmann::json scene = playtest::playScene();
        for (auto& o : scene["objects"][0]["children"])
            if (o["name"] == "MissionPanel") o["active"] = true;
        load(scene.dump(), "gameplay-test");
        step(1);
    }
};

TEST_F(HeldForTheMoment, TheBriefingHoldsInputUntilStart) {
    startOnTheBriefing();
    EXPECT_TRUE(lm().playerInputHeld());
    EXPECT_TRUE(input->playHeld());
    press("Startmission");
    EXPECT_FALSE(lm().playerInputHeld());
    EXPECT_FALSE(input->playHeld());
}

TEST_F(HeldForTheMoment, ALevelWithoutItsBriefingUpTakesInputAtOnce) {
    start();
    EXPECT_FALSE(input->playHeld());
    press("Mission");
    EXPECT_TRUE(input->playHeld()) << "a briefing shown later holds it too";
}

struct Ending {
    const char* label;
    std::function<void(levelmanager&)> end;
};

class AnOutcome : public HeldForTheMoment, public ::testing::WithParamInterface<Ending> {};

TEST_P(AnOutcome, HoldsInputForTheRestOfTheLevel) {
    startOnTheBriefing();
    press("Startmission");
    ASSERT_FALSE(input->playHeld());
    GetParam().end(lm());
    EXPECT_TRUE(input->playHeld()) << GetParam().label;
    stepSeconds(6.0);  // through the panel and the freeze
    EXPECT_TRUE(input->playHeld()) << GetParam().label;
    EXPECT_TRUE(lm().playerInputHeld());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, AnOutcome,
    ::testing::Values(Ending{"the coin goal", [](levelmanager& m) { m.coinscount(1000); }},
                      Ending{"the last target", [](levelmanager& m) { for (int i = 0; i < 3; ++i) m.countfunt(); }},
                      Ending{"a failure", [](levelmanager& m) { m.failcall(); }}),
    testsupport::NameFromLabel());

// Where the game stands when Pause is pressed, and the time scale Resume must give back.
enum class Before { Play, WonAndFrozen, LostAndFrozen, LostNotYetFrozen, MissionFrozen };

struct PauseCase {
    const char* label;
    Before before;
    double afterResume;
    const char* panelStillUp;
};

class PauseResume : public PlayFixture, public ::testing::WithParamInterface<PauseCase> {
protected:
    void reach(Before b) {
        switch (b) {
            case Before::Play: return;
            case Before::MissionFrozen: press("Mission"); return;
            case Before::WonAndFrozen:
            case Before::LostAndFrozen:
            case Before::LostNotYetFrozen: {
                const Outcome o = b == Before::WonAndFrozen ? Outcome::Won : Outcome::Lost;
                ASSERT_TRUE(lm().decideOutcome(o));
                press(o == Outcome::Won ? "Success" : "Failed");
                stepSeconds(b == Before::LostNotYetFrozen ? 1.0 : 4.5);
                return;
            }
        }
    }
};

TEST_P(PauseResume, GivesBackTheTimeThePauseFound) {
    const PauseCase& c = GetParam();
    start();
    reach(c.before);
    press("Paused");
    ASSERT_EQ(timeScale(), 0.0);
    stepSeconds(2.0);
    press("Resume");
    EXPECT_EQ(timeScale(), c.afterResume) << c.label;
    EXPECT_FALSE(active("PausePanel"));
    stepSeconds(5.0);
    if (c.afterResume == 0.0) {
        EXPECT_EQ(timeScale(), 0.0) << c.label << ": still frozen";
    }
    if (*c.panelStillUp) {
        EXPECT_TRUE(active(c.panelStillUp)) << c.label;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, PauseResume,
    ::testing::Values(PauseCase{"during play", Before::Play, 1.0, ""},
                      PauseCase{"behind the frozen success panel", Before::WonAndFrozen, 0.0, "SuccessPanel"},
                      PauseCase{"behind the frozen failure panel", Before::LostAndFrozen, 0.0, "FailPanel"},
                      PauseCase{"behind the failure panel before its freeze", Before::LostNotYetFrozen, 1.0, "FailPanel"},
                      PauseCase{"behind the frozen mission panel", Before::MissionFrozen, 0.0, "MissionPanel"}),
    testsupport::NameFromLabel());

// Two presses while the level is being left (a double Enter on "Next level", a second
// button before the load is done): the first one leaves, the second does nothing.
struct DoublePress {
    const char* label;
    const char* first;
    const char* second;
    const char* scene;
    int selectedAfter;
};

class LeavingOnce : public PlayFixture, public ::testing::WithParamInterface<DoublePress> {};

TEST_P(LeavingOnce, TheFirstPressLeavesTheSecondDoesNothing) {
    const DoublePress& c = GetParam();
    start(5, 5);
    ASSERT_TRUE(lm().decideOutcome(Outcome::Won));
    press("Success");
    const int clicks = soundsOf("click");
    press(c.first);
    press(c.second);
    EXPECT_EQ(soundsOf("click"), clicks + 1) << c.label << ": one click, the one that left";
    EXPECT_EQ(store.getInt(savedkeys::selectedlevel), c.selectedAfter) << c.label;
    framesUntilScene(c.scene);
    EXPECT_EQ(engine->scene().name(), c.scene) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Panels, LeavingOnce,
    ::testing::Values(DoublePress{"next level twice", "Next1", "Next1", "gameplay", 6},
                      DoublePress{"next level then home", "Next1", "Home", "gameplay", 6},
                      DoublePress{"restart then next level", "Restart", "Next1", "gameplay", 5},
                      DoublePress{"home then restart", "Home", "Restart", "mainmenu", 5},
                      DoublePress{"levels then next level", "Next", "Next1", "mainmenu", 5}),
    testsupport::NameFromLabel());

}  // namespace
