// The settings screen's Display panel on the real menu: each button changes its setting, the
// label shows it, and the change is in display.json at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include <unistd.h>

#include "app/type_registry.h"
#include "frontend/displaysettings.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/render/render_system.h"
#include "platform/ui/display_control.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::DisplaySettings;

// Ends in a slash so a button's path can follow directly. The callers wrap it in std::string
// because two C strings cannot be joined with +.
constexpr const char* kPanel = "UI/DisplayPanel/Window/";

// Opens the real menu and goes through Settings to the Display panel, so each test starts with
// that panel showing and a settings file of its own.
class DisplayPanel : public testsupport::EngineFixture {
protected:
    fs::path dir;
    platform::UISystem* ui = nullptr;
    platform::DisplayControl* display = nullptr;
    platform::RenderSystem* render = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        // The process id and the test's name keep runs side by side from sharing a display.json,
        // and remove_all drops what an earlier run left, so each test starts from the default
        // settings.
        dir = fs::path(::testing::TempDir()) /
              ("displaypanel_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        app::registerAllTypes();
        auto& input = engine->addSystem(std::make_unique<platform::InputSystem>(false));
        ui = &engine->addSystem(std::make_unique<platform::UISystem>(&input));
        // Fixes the screen's centre at (640, 360), which the hand-computed press in the scaled
        // panel test relies on.
        ui->setScreenSize({1280, 720});
        render = &engine->addSystem(std::make_unique<platform::RenderSystem>(nullptr));
        display = &engine->addSystem(std::make_unique<platform::DisplayControl>(nullptr, DisplaySettings::fileIn(dir)));
        std::string error;
        ASSERT_TRUE(engine->startWith("mainmenu", &error)) << error;
        step(2);
        // The Display button sits on the settings panel that this click opens, hence the order and
        // the step between the two.
        ASSERT_TRUE(ui->clickPath(engine->scene(), "UI/MainPanel/Settings"));
        step(1);
        ASSERT_TRUE(ui->clickPath(engine->scene(), "UI/SettingsPanel/Window/Display"));
        step(1);
    }
    void TearDown() override {
        // The engine and its display control go first, so nothing is still using the folder when
        // it is deleted.
        EngineFixture::TearDown();
        fs::remove_all(dir);
    }
    // Reads the text at a path such as UI/DisplayPanel/Window/Vsync/Change/Value. A missing object
    // fails the test but returns an empty string, so the caller's comparison still runs.
    std::string label(const std::string& row, const std::string& holder) {
        platform::SceneObject* o = engine->scene().findPath(kPanel + row + "/" + holder + "/Value");
        EXPECT_NE(o, nullptr) << row;
        return o ? o->getComponent<platform::Text>()->text : "";
    }
    // Reads the file into a fresh object instead of asking the display control, so it shows what
    // is really on disk; a missing or unreadable file fails here.
    DisplaySettings saved() {
        DisplaySettings s;
        EXPECT_EQ(s.load(DisplaySettings::fileIn(dir), nullptr), DisplaySettings::LoadResult::Loaded);
        return s;
    }
};

// A row of the table: the presses are made in order, then `shows` is compared with the label and
// `holds` is asked about the settings in memory.
struct PressCase {
    const char* label;
    std::vector<const char*> presses;  // button paths under the panel's window
    const char* row;                   // the row whose value shows the result
    const char* holder;                // "Change" or "Shown"
    const char* shows;
    std::function<bool(const DisplaySettings&)> holds;
};
class DisplayPresses : public DisplayPanel, public ::testing::WithParamInterface<PressCase> {};

TEST_P(DisplayPresses, ChangeTheSettingShowItAndSaveIt) {
    const PressCase& c = GetParam();
    // One step after each press, so repeated presses of one button count as separate ones.
    for (const char* p : c.presses) {
        ASSERT_TRUE(ui->clickPath(engine->scene(), std::string(kPanel) + p)) << p;
        step(1);
    }
    EXPECT_EQ(label(c.row, c.holder), c.shows);
    EXPECT_TRUE(c.holds(display->settings()));
    EXPECT_EQ(saved(), display->settings()) << "saved the moment it changed";
}

// Zero stands for no frame rate cap and for automatic render scale. Render scale goes Auto, 50,
// 60, so two presses up give 60, and up then down is Auto again. UI scale moves by 25 from 100:
// two up give 150, while the second press down finds it already at 75 and leaves it there.
INSTANTIATE_TEST_SUITE_P(
    Buttons, DisplayPresses,
    ::testing::Values(
        PressCase{"vsync off", {"Vsync/Change"}, "Vsync", "Change", "Off", [](const DisplaySettings& s) { return !s.vsync; }},
        PressCase{"a cap of 60", {"FrameRate/Change", "FrameRate/Change"}, "FrameRate", "Change", "60 fps",
                  [](const DisplaySettings& s) { return s.frameRateCap == 60; }},
        PressCase{"the caps wrap round to off", {"FrameRate/Change", "FrameRate/Change", "FrameRate/Change", "FrameRate/Change", "FrameRate/Change"},
                  "FrameRate", "Change", "Off", [](const DisplaySettings& s) { return s.frameRateCap == 0; }},
        PressCase{"render scale from auto to fixed", {"RenderScale/Up", "RenderScale/Up"}, "RenderScale", "Shown", "60 %",
                  [](const DisplaySettings& s) { return s.renderScale == 60; }},
        PressCase{"render scale back to auto", {"RenderScale/Up", "RenderScale/Down"}, "RenderScale", "Shown", "Auto",
                  [](const DisplaySettings& s) { return s.renderScale == 0; }},
        PressCase{"UI scale up twice", {"UiScale/Up", "UiScale/Up"}, "UiScale", "Shown", "150 %",
                  [](const DisplaySettings& s) { return s.uiScale == 150; }},
        PressCase{"UI scale stops at its least", {"UiScale/Down", "UiScale/Down"}, "UiScale", "Shown", "75 %",
                  [](const DisplaySettings& s) { return s.uiScale == 75; }},
        PressCase{"wrapping off", {"Wrap/Change"}, "Wrap", "Change", "Off", [](const DisplaySettings& s) { return !s.wrapText; }},
        PressCase{"the colour-blind palette", {"Palette/Change"}, "Palette", "Change", "Blue / orange",
                  [](const DisplaySettings& s) { return s.colourBlindPalette; }},
        PressCase{"no pause in the background", {"FocusPause/Change"}, "FocusPause", "Change", "Off",
                  [](const DisplaySettings& s) { return !s.pauseOnFocusLoss; }}),
    testsupport::NameFromLabel{});

// Looks past the settings at the UI and render systems themselves, which have to take over each
// value.
TEST_F(DisplayPanel, TheEngineTakesEachChange) {
    ASSERT_TRUE(ui->clickPath(engine->scene(), std::string(kPanel) + "UiScale/Up"));
    ASSERT_TRUE(ui->clickPath(engine->scene(), std::string(kPanel) + "Palette/Change"));
    ASSERT_TRUE(ui->clickPath(engine->scene(), std::string(kPanel) + "Wrap/Change"));
    // Auto, 50, 60, 70, 80: four presses give the 0.8 expected below.
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(ui->clickPath(engine->scene(), std::string(kPanel) + "RenderScale/Up"));
    step(1);
    EXPECT_FLOAT_EQ(ui->uiScale(), 1.25f);
    EXPECT_EQ(ui->signalPalette(), platform::SignalPalette::ColourBlind);
    EXPECT_FALSE(ui->wrapText());
    EXPECT_FALSE(render->autoRenderScale());
    EXPECT_FLOAT_EQ(render->renderScale(), 0.8f);
    // Five presses down in all with the loop below: 80 goes to 70, 60, 50 and then automatic, and
    // the fifth finds it automatic already. No step follows, so the render system must have the
    // change as soon as the click is handled.
    ASSERT_TRUE(ui->clickPath(engine->scene(), std::string(kPanel) + "RenderScale/Down"));
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(ui->clickPath(engine->scene(), std::string(kPanel) + "RenderScale/Down"));
    EXPECT_TRUE(render->autoRenderScale()) << "below 50 % is automatic again";
}

// --graphics lasts for the run and leaves display.json alone; the player's own choice is saved.
TEST_F(DisplayPanel, TheCommandLinesGraphicsIsNotSavedAndThePlayersIs) {
    // Goes straight to the display control, as no button is involved; the render system is checked
    // after one step.
    display->overrideGraphics(platform::GraphicsQuality::Fast);
    step(1);
    EXPECT_EQ(render->graphicsQuality(), platform::GraphicsQuality::Fast);
    EXPECT_EQ(render->quality(), platform::RenderQuality::Fast);
    ASSERT_TRUE(ui->clickPath(engine->scene(), std::string(kPanel) + "Wrap/Change"));  // any change saves the file
    DisplaySettings saved;
    ASSERT_EQ(saved.load(DisplaySettings::fileIn(dir), nullptr), DisplaySettings::LoadResult::Loaded);
    // The press above rewrote the whole file, so an override mixed into the player's settings
    // would show up here as Fast.
    EXPECT_EQ(saved.graphics, platform::GraphicsQuality::Automatic) << "the override is not the player's setting";
    EXPECT_EQ(render->graphicsQuality(), platform::GraphicsQuality::Fast) << "and it lasts through other changes";

    // The player's own choice takes the place of the override: the renderer goes to Full at once,
    // and this time the file has it as well.
    display->setGraphics(platform::GraphicsQuality::Full);
    EXPECT_EQ(render->quality(), platform::RenderQuality::Full);
    ASSERT_EQ(saved.load(DisplaySettings::fileIn(dir), nullptr), DisplaySettings::LoadResult::Loaded);
    EXPECT_EQ(saved.graphics, platform::GraphicsQuality::Full);
}

TEST_F(DisplayPanel, APressOnTheScaledPanelHitsTheButtonDrawnThere) {
    // At 150 % the panel's buttons are where the larger panel draws them; a real press there works.
    ASSERT_TRUE(ui->clickPath(engine->scene(), std::string(kPanel) + "UiScale/Up"));
    ASSERT_TRUE(ui->clickPath(engine->scene(), std::string(kPanel) + "UiScale/Up"));
    step(1);
    platform::InputSystem& input = *engine->system<platform::InputSystem>();
    // The Vsync row's button, laid out by hand: the 600 x 520 window centred, the row 84 + 46
    // reference pixels under its top, the 230 x 40 button at the row's right end (the row 540 wide).
    // The advert pacing panel the settings button opened covers the screen until it closes itself.
    for (int k = 0; k < 600 && engine->scene().findPath("UI/AdsLoadingPanel")->activeSelf(); ++k) step(1);
    // clickPath reached the buttons with this panel open, but a pointer press goes to whatever
    // covers the spot, so the panel has to be gone first.
    ASSERT_FALSE(engine->scene().findPath("UI/AdsLoadingPanel")->activeSelf());
    const float s = 1.5f;
    // Gives (872.5, 196.5): 155 x 1.5 to the right of the centre, and 151 x 1.5 below the window's
    // top, which is at 360 - 390 = -30. Unscaled, the same button would be centred near y = 251
    // and only 40 high, so this press would miss it; the height is what proves the scaling.
    const glm::vec2 centre{640.0f + (540.0f / 2.0f - 115.0f) * s, 360.0f - 260.0f * s + (84.0f + 46.0f + 21.0f) * s};
    // Down and up go in separate steps at the same point, making a full press of the button.
    input.queuePointer(0, platform::PointerSample::Kind::Down, centre);
    step(1);
    input.queuePointer(0, platform::PointerSample::Kind::Up, centre);
    step(1);
    EXPECT_FALSE(display->settings().vsync) << "the press at the scaled place reached the Vsync button";
    EXPECT_EQ(label("Vsync", "Change"), "Off");
}

// Close must hide the Display panel alone, so the player is back in the settings it was opened
// from.
TEST_F(DisplayPanel, CloseLeavesTheSettingsWindowOpen) {
    ASSERT_TRUE(ui->clickPath(engine->scene(), std::string(kPanel) + "Close"));
    step(1);
    EXPECT_FALSE(engine->scene().findPath("UI/DisplayPanel")->activeSelf());
    EXPECT_TRUE(engine->scene().findPath("UI/SettingsPanel")->activeSelf());
}

}  // namespace
