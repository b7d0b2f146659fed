// The Controls panel of the real main menu: opened from the settings, a key cell takes the
// next key (a key another action of the same form has is refused and said), reset goes back
// to the first keys, mouse look and rumble switch; and a pad walks the menu's focus and
// presses with A.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/type_registry.h"
#include "frontend/controlsscreen.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "progress/control_actions.h"
#include "support/engine_fixture.h"

namespace {

using platform::InputSystem;

class ControlsPanel : public testsupport::EngineFixture {
protected:
    InputSystem* input = nullptr;
    platform::UISystem* ui = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        app::registerAllTypes();
        input = &engine->addSystem(std::make_unique<InputSystem>(false));
        input->setBindings(platform::InputBindings(controlactions::defaults()));
        ui = &engine->addSystem(std::make_unique<platform::UISystem>(input));
        engine->addSystem(std::make_unique<platform::AnimationSystem>());
        engine->addSystem(std::make_unique<platform::AudioSystem>(false));
        std::string error;
        ASSERT_TRUE(engine->startWith("mainmenu", &error)) << error;
        step(3 * 60);  // past the advert-loading panel that opens over the menu with a network
    }
    platform::SceneObject* at(const std::string& path) {
        platform::SceneObject* o = engine->scene().findPath("UI/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    bool shown(const std::string& path) {
        platform::SceneObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) {
        platform::SceneObject* o = at(path);
        const platform::Text* t = o ? o->getComponent<platform::Text>() : nullptr;
        return t ? t->text : "";
    }
    void key(const char* name) {
        input->queueKey(name, true);
        step();
        input->queueKey(name, false);
        step();
    }
    void pad(const char* name) {
        input->queuePadButton(name, true);
        step();
        input->queuePadButton(name, false);
        step();
    }
    void click(const std::string& path) {
        ASSERT_TRUE(ui->clickPath(engine->scene(), "UI/" + path));
        step();
    }
    void openControls() {
        key("s");
        ASSERT_TRUE(shown("SettingsPanel"));
        click("SettingsPanel/Window/Controls");
        ASSERT_TRUE(shown("ControlsPanel"));
    }
    // Row of an action in the table (the panel lists it in that order).
    static int rowOf(const char* action) {
        const auto& t = controlactions::defaults();
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i].name == action) return static_cast<int>(i);
        return -1;
    }
    static std::string row(const char* action) { return "ControlsPanel/Window/Row" + std::to_string(rowOf(action)); }

    glm::vec2 centreOf(const platform::Component* c) {
        for (const platform::UiNode& n : ui->nodes())
            if (n.object.get() == &c->object()) return n.rect.center();
        return glm::vec2(0.0f);
    }
    // Steps the focus with the d-pad toward a button, as a player looking at the screen does;
    // true when it got there.
    bool walkTo(const std::string& path) {
        const platform::Component* target = at(path)->getComponent<platform::Button>();
        for (int i = 0; i < 40; ++i) {
            const platform::Component* f = ui->navigationFocus();
            if (f == target) return true;
            if (!f) {
                pad("dpdown");
                continue;
            }
            const glm::vec2 d = centreOf(target) - centreOf(f);
            if (std::abs(d.y) > std::abs(d.x)) pad(d.y > 0 ? "dpdown" : "dpup");
            else pad(d.x > 0 ? "dpright" : "dpleft");
        }
        return false;
    }
};

TEST_F(ControlsPanel, ListsEveryActionWithItsKeyAndPadButton) {
    openControls();
    const auto& table = controlactions::defaults();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string r = "ControlsPanel/Window/Row" + std::to_string(i);
        EXPECT_TRUE(shown(r)) << r;
        EXPECT_EQ(text(r + "/Action"), table[i].label);
    }
    EXPECT_EQ(text(row("MoveForward") + "/Key/Text"), "W / Up");
    EXPECT_EQ(text(row("Boost") + "/Pad/Text"), "RB");
    EXPECT_EQ(text(row("Screenshot") + "/Pad/Text"), "-");
    EXPECT_EQ(text("ControlsPanel/Window/MouseLook/Caption"), "Mouse look: off");
    EXPECT_EQ(text("ControlsPanel/Window/Rumble/Caption"), "Rumble: on");
}

TEST_F(ControlsPanel, AKeyCellTakesTheNextKeyAndNoHotkeyFiresMeanwhile) {
    openControls();
    click(row("Jump") + "/Key");
    EXPECT_NE(text(row("Jump") + "/Key/Text").find("press a key"), std::string::npos);
    key("m");  // the panel's Mouse look hotkey, were it not taken
    EXPECT_EQ(input->bindings().find("Jump")->keys, (std::vector<std::string>{"m"}));
    EXPECT_FALSE(input->controls().mouseLook) << "the key went to the binding, not to a button";
    EXPECT_EQ(text(row("Jump") + "/Key/Text"), "M");
}

TEST_F(ControlsPanel, ConflictsAreRefusedAndSaidAndResetBringsTheFirstKeysBack) {
    openControls();
    click(row("Jump") + "/Key");
    key("l");
    EXPECT_EQ(input->bindings().find("Jump")->keys, (std::vector<std::string>{"l"}));
    EXPECT_EQ(text(row("Jump") + "/Key/Text"), "L");
    EXPECT_NE(text("ControlsPanel/Window/Status").find("Jump / climb: now L"), std::string::npos);

    click(row("Crouch") + "/Key");
    key("j");  // Fire's, and both are the robot's
    EXPECT_EQ(input->bindings().find("Crouch")->keys, (std::vector<std::string>{"c"})) << "refused";
    EXPECT_NE(text("ControlsPanel/Window/Status").find("J is already Fire: refused"), std::string::npos)
        << text("ControlsPanel/Window/Status");

    click(row("Descend") + "/Key");
    key("l");  // Jump's now, and the flying car climbs with it
    EXPECT_EQ(input->bindings().find("Descend")->keys, (std::vector<std::string>{"c"}));

    click(row("Brake") + "/Key");
    key("t");  // the Tiger form key is the robot's: the car may have it
    EXPECT_EQ(input->bindings().find("Brake")->keys, (std::vector<std::string>{"t"}));

    click(row("Horn") + "/Pad");
    pad("x");  // the Car form's on foot; Descend's in the air; free in the car
    EXPECT_EQ(input->bindings().find("Horn")->pad, "x");
    EXPECT_EQ(text(row("Horn") + "/Pad/Text"), "X");

    click(row("Pause") + "/Key");
    key("escape");
    EXPECT_EQ(input->bindings().find("Pause")->keys, (std::vector<std::string>{"p"})) << "Esc leaves it as it was";
    EXPECT_TRUE(shown("ControlsPanel")) << "and does not close the panel while it waits";

    click(row("Fire") + "/Key");
    pad("b");  // a player with only a pad in hand
    EXPECT_EQ(input->bindings().find("Fire")->keys, (std::vector<std::string>{"j"})) << "pad B keeps a key as it was";
    EXPECT_NE(text("ControlsPanel/Window/Status").find("Nothing changed"), std::string::npos);
    EXPECT_TRUE(shown("ControlsPanel")) << "and B does not also close the panel";

    click("ControlsPanel/Window/Reset");
    EXPECT_TRUE(input->bindings().isDefault());
    EXPECT_EQ(text(row("Jump") + "/Key/Text"), "Space");
}

TEST_F(ControlsPanel, TheSwitchesFlipMouseLookAndRumble) {
    openControls();
    click("ControlsPanel/Window/MouseLook");
    EXPECT_TRUE(input->controls().mouseLook);
    EXPECT_EQ(text("ControlsPanel/Window/MouseLook/Caption"), "Mouse look: on");
    click("ControlsPanel/Window/Rumble");
    EXPECT_FALSE(input->controls().rumble);
    EXPECT_EQ(text("ControlsPanel/Window/Rumble/Caption"), "Rumble: off");
}

TEST_F(ControlsPanel, APadWalksTheMenuAndAPressesTheFocusedButton) {
    ASSERT_TRUE(walkTo("MainPanel/Settings"));
    pad("a");
    EXPECT_TRUE(shown("SettingsPanel"));
    EXPECT_FALSE(shown("CharacterShop")) << "A pressed the focus, not Play's own pad button";
    step(3 * 60);  // the settings open the advert-loading panel over everything for a while
    // On to the Controls panel and a rebinding, the pad alone.
    ASSERT_TRUE(walkTo("SettingsPanel/Window/Controls"));
    pad("a");
    ASSERT_TRUE(shown("ControlsPanel"));
    ASSERT_TRUE(walkTo(row("Jump") + "/Pad")) << "the panel covers the menu: its cells alone take the focus";
    pad("a");
    pad("y");
    EXPECT_EQ(input->bindings().find("Jump")->pad, "a") << "Y is taken (by the flying car's Switch weapon first): refused";
    EXPECT_NE(text("ControlsPanel/Window/Status").find("Y is already Switch weapon"), std::string::npos)
        << text("ControlsPanel/Window/Status");
}

}  // namespace
