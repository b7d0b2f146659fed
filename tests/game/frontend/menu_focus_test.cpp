// The main menu with the window in the background: nothing pauses or changes panel; only the
// music ducks.
#include <gtest/gtest.h>

#include <memory>

#include "app/type_registry.h"
#include "frontend/MainMenu.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/ui/display_control.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace {

class MenuFocus : public testsupport::EngineFixture {};

// Uses the engine the base fixture has already built and loads the game's own menu scene by name,
// so the panels checked are the authored ones.
TEST_F(MenuFocus, TheMenuDoesNotPauseWhenTheWindowLosesFocus) {
    app::registerAllTypes();
    auto& input = engine->addSystem(std::make_unique<platform::InputSystem>(false));
    engine->addSystem(std::make_unique<platform::UISystem>(&input));
    auto& audio = engine->addSystem(std::make_unique<platform::AudioSystem>(false));
    engine->addSystem(std::make_unique<platform::DisplayControl>(nullptr, std::filesystem::path()));
    std::string error;
    ASSERT_TRUE(engine->startWith("mainmenu", &error)) << error;
    step(5);
    // The raw pointer stays usable because the menu scene isn't replaced during the test.
    const MainMenu* menu = engine->scene().findObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->mainmenu->activeSelf());

    // The focus change is queued, so it needs a frame to take effect; thirty frames also give a
    // late pause or panel change time to show.
    input.queueFocus(false);
    step(30);
    EXPECT_DOUBLE_EQ(engine->time().timeScale(), 1.0);
    EXPECT_TRUE(menu->mainmenu->activeSelf());
    EXPECT_FALSE(menu->settingp->activeSelf());
    EXPECT_FALSE(menu->quitp->activeSelf());
    // The duck shows that the focus loss was really handled, so the unchanged checks above aren't
    // passing for lack of an event.
    EXPECT_FLOAT_EQ(audio.musicDuck(), platform::DisplayControl::kUnfocusedMusicGain);
}

}  // namespace
