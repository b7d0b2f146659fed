// The window losing focus: a level in play pauses with the pause panel (when the player wants
// it); the briefing, an ended level and the menus do not, and the music ducks everywhere.
#include <gtest/gtest.h>

#include <functional>

#include "gameplay_scene_fixture.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/display_control.h"
#include "support/case_names.h"

namespace {

struct FocusCase {
    const char* label;
    bool startMission;      // press the briefing's Start first
    bool pauseSetting;      // the player's "pause in background"
    bool endLevel;          // the level's outcome decided before the focus goes
    bool wantPaused;
};

class FocusLoss : public gameplaytest::GameplaySceneFixture, public ::testing::WithParamInterface<FocusCase> {
protected:
    platform::InputSystem* input = nullptr;
    platform::DisplayControl* display = nullptr;
    platform::AudioSystem* audio = nullptr;
    void SetUp() override {
        GameplaySceneFixture::SetUp();
        input = engine->system<platform::InputSystem>();
        audio = engine->system<platform::AudioSystem>();
        display = &engine->addSystem(std::make_unique<platform::DisplayControl>(nullptr, std::filesystem::path()));
    }
    mygamemanager& gm() { return *manager().getComponent<mygamemanager>(); }
};

TEST_P(FocusLoss, PausesALevelInPlayOnly) {
    const FocusCase& c = GetParam();
    if (c.startMission) play(1);
    else open(1);
    display->setPauseOnFocusLoss(c.pauseSetting);
    stepSeconds(0.5);
    if (c.endLevel) {
        ASSERT_TRUE(lm().decideOutcome(levelmanager::Outcome::Lost));
    }
    const double scaleBefore = engine->time().timeScale();
    ASSERT_FALSE(gm().pausedpanel->activeSelf());

    input->queueFocus(false);
    step(2);
    EXPECT_EQ(gm().pausedpanel->activeSelf(), c.wantPaused);
    EXPECT_DOUBLE_EQ(engine->time().timeScale(), c.wantPaused ? 0.0 : scaleBefore);
    EXPECT_FLOAT_EQ(audio->musicDuck(), platform::DisplayControl::kUnfocusedMusicGain) << "the music ducks in the background";

    // Back in front: the pause stays until the player resumes, and the music comes back up.
    input->queueFocus(true);
    step(2);
    EXPECT_EQ(gm().pausedpanel->activeSelf(), c.wantPaused);
    EXPECT_FLOAT_EQ(audio->musicDuck(), 1.0f);
    if (c.wantPaused) {
        gm().Resume();
        step(2);
        EXPECT_DOUBLE_EQ(engine->time().timeScale(), 1.0);
        EXPECT_FALSE(gm().pausedpanel->activeSelf()) << "being in front again does not pause once more";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, FocusLoss,
    ::testing::Values(FocusCase{"in play", true, true, false, true}, FocusCase{"in play with the setting off", true, false, false, false},
                      FocusCase{"on the briefing", false, true, false, false}, FocusCase{"after the outcome", true, true, true, false}),
    testsupport::NameFromLabel{});

TEST_F(FocusLoss, AlreadyPausedStaysOnePause) {
    play(1);
    gm().Paused();
    step(1);
    const auto before = analytics.events().size();
    input->queueFocus(false);
    step(2);
    EXPECT_TRUE(gm().pausedpanel->activeSelf());
    EXPECT_EQ(analytics.events().size(), before) << "no second pause event";
}

}  // namespace
