// The real main menu's layout: nothing covers what it sits next to, and at any UI scale on any
// window every panel keeps its controls apart, on the screen and pressable where drawn. The settings' Close button
// and the promotion tiles with their captions, the shop's not-enough-coins notice and its
// buttons, and every level button's number, padlock and stars keep apart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/type_registry.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"
#include "progress/control_actions.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "support/ui_scale_check.h"

namespace {

struct Pair {
    std::string a, b;
};

struct LayoutCase {
    const char* label;
    std::vector<std::string> shown;  // objects to switch on first (panels, notices, rows)
    std::vector<Pair> apart;         // element paths under UI/ whose rects must not overlap
};

bool overlaps(const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

class MenuScene : public testsupport::EngineFixture {
protected:
    platform::UISystem* ui = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        app::registerAllTypes();
        auto& input = engine->addSystem(std::make_unique<platform::InputSystem>(false));
        input.setBindings(platform::InputBindings(controlactions::defaults()));  // the Controls panel lists them all
        ui = &engine->addSystem(std::make_unique<platform::UISystem>(&input));
        engine->addSystem(std::make_unique<platform::AnimationSystem>());
        engine->addSystem(std::make_unique<platform::AudioSystem>(false));
        std::string error;
        ASSERT_TRUE(engine->startWith("mainmenu", &error)) << error;
        step(2);
    }
    platform::SceneObject* at(const std::string& path) {
        platform::SceneObject* o = engine->scene().findPath("UI/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    const platform::UiNode* node(const std::string& path) {
        const platform::SceneObject* o = at(path);
        for (const platform::UiNode& n : ui->nodes())
            if (o && n.object.get() == o) return &n;
        ADD_FAILURE() << path << " was not laid out";
        return nullptr;
    }
};

class MenuLayout : public MenuScene, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MenuLayout, NeighboursDoNotCoverEachOther) {
    const LayoutCase c = GetParam();
    for (const std::string& path : c.shown)
        if (platform::SceneObject* o = at(path)) o->setActive(true);
    ui->setScreenSize({1280, 720});
    ui->layout(engine->scene());
    for (const Pair& p : c.apart) {
        const platform::UiNode* a = node(p.a);
        const platform::UiNode* b = node(p.b);
        if (!a || !b) continue;
        EXPECT_FALSE(overlaps(a->rect, b->rect)) << p.a << " covers " << p.b;
    }
}

std::vector<Pair> settingsPairs() {
    const std::string w = "SettingsPanel/Window/";
    std::vector<Pair> out;
    for (const char* slot : {"Promotion/Slot0", "Promotion/Slot1"}) {
        out.push_back({w + "Close", w + slot});
        out.push_back({w + "Close", w + slot + "/Caption"});
        out.push_back({w + slot, w + slot + "/Caption"});  // the caption sits under its icon
    }
    out.push_back({w + "Rating/Star1", w + "Promotion/Caption"});
    return out;
}

// The Controls button beside the settings' Close, and the Controls panel's rows, status
// line and buttons.
std::vector<Pair> controlsPairs() {
    const std::string w = "SettingsPanel/Window/", c = "ControlsPanel/Window/";
    std::vector<Pair> out = {{w + "Controls", w + "Close"}, {w + "Controls", w + "Promotion/Slot0/Caption"}};
    constexpr int kRows = 25, kColumnRows = 13;
    for (int k = 0; k < kRows; ++k) {
        const std::string row = c + "Row" + std::to_string(k);
        out.push_back({row + "/Action", row + "/Key"});
        out.push_back({row + "/Key", row + "/Pad"});
        if (k % kColumnRows != kColumnRows - 1 && k + 1 < kRows) out.push_back({row, c + "Row" + std::to_string(k + 1)});
        if (k >= kColumnRows) out.push_back({row, c + "Row" + std::to_string(k - kColumnRows)});
    }
    for (const char* last : {"Row12", "Row24"}) out.push_back({c + last, c + "Status"});
    for (const char* b : {"MouseLook", "Rumble", "Reset", "Back"}) out.push_back({c + "Status", c + b});
    out.push_back({c + "Rumble", c + "Reset"});
    return out;
}

std::vector<Pair> shopPairs() {
    const std::string s = "CharacterShop/";
    return {{s + "NoCash", s + "Left"}, {s + "NoCash", s + "Back"}, {s + "NoCash", s + "PriceBox"},
            {s + "Names", s + "Title"}};
}

std::vector<Pair> levelButtonPairs() {
    std::vector<Pair> out;
    for (int n = 1; n <= 40; ++n) {
        const std::string b = "LevelSelection/LevelGrid/Level" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "/";
        out.push_back({b + "Label", b + "Lock/Padlock"});
        out.push_back({b + "Label", b + "Stars"});
    }
    return out;
}

// The grid with every button showing both its padlock and its stars row.
std::vector<std::string> locksAndStars() {
    std::vector<std::string> out = {"LevelSelection", "LevelSelection/LevelGrid"};
    for (int n = 1; n <= 40; ++n) {
        const std::string b = "LevelSelection/LevelGrid/Level" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "/";
        out.push_back(b + "Lock");
        out.push_back(b + "Stars");
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Frontend, MenuLayout,
                         ::testing::Values(LayoutCase{"settings", {"SettingsPanel"}, settingsPairs()},
                                           LayoutCase{"controls", {"SettingsPanel", "ControlsPanel"}, controlsPairs()},
                                           LayoutCase{"shop with its notice", {"CharacterShop", "CharacterShop/NoCash"}, shopPairs()},
                                           LayoutCase{"level grid", locksAndStars(), levelButtonPairs()}),
                         testsupport::NameFromLabel());

using testsupport::ScaledScreen;

class ScaledMenu : public MenuScene, public ::testing::WithParamInterface<ScaledScreen> {};

// Each panel over what it opens from (the main panel and the top bar, the settings window under
// the Controls and Display panels); presses are checked on the panel on top.
TEST_P(ScaledMenu, EveryPanelKeepsItsControlsApartOnScreenAndPressable) {
    const ScaledScreen c = GetParam();
    const std::vector<std::vector<std::string>> panels = {{"MainPanel"},
                                                          {"SettingsPanel"},
                                                          {"SettingsPanel", "ControlsPanel"},
                                                          {"SettingsPanel", "DisplayPanel"},
                                                          {"CharacterShop"},
                                                          {"LevelSelection"},
                                                          {"QuitPanel"}};
    at("AdsLoadingPanel")->setActive(false);  // the start's advert wait, over everything
    for (const auto& shown : panels) {
        SCOPED_TRACE(shown.back());
        for (const std::string& p : shown) at(p)->setActive(true);
        testsupport::expectControlsKeepTheirPlaces(*ui, engine->scene(), c.size, c.uiScale,
                                                   [&](const platform::SceneObject& canvas) { return canvas.name() == shown.back(); });
        for (const std::string& p : shown)
            if (p != "MainPanel") at(p)->setActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Frontend, ScaledMenu, ::testing::ValuesIn(testsupport::scaledScreens()), testsupport::NameFromLabel());

}  // namespace
