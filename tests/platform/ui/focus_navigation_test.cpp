// Focus navigation: the d-pad, the stick and the arrows step a focus over a menu's buttons,
// A and Enter press the focused one, and buttons of an action show and answer its binding.
#include <gtest/gtest.h>

#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_fixture.h"

namespace {

using platform::Button;
using platform::Component;
using uitest::Probe;

// A menu of three buttons in a column and one to the right of the middle, a button on a
// canvas with navigation off (the play controls), and one under a covering backdrop.
constexpr const char* kMenu = R"({"objects":[
  {"name":"Manager","components":[{"type":"UiProbe"}],"id":"m"},
  {"name":"Menu","components":[{"type":"Canvas","sortingOrder":1},{"type":"RectTransform"}],"children":[
    {"name":"Play","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],
        "anchoredPosition":[100,-100],"sizeDelta":[200,60]},{"type":"Image","raycastTarget":true},
        {"type":"Button","hotkey":"return","onClick":[{"target":"#m","op":"AddCoins","arg":1}]}]},
    {"name":"Shop","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],
        "anchoredPosition":[100,-200],"sizeDelta":[200,60]},{"type":"Image","raycastTarget":true},
        {"type":"Button","onClick":[{"target":"#m","op":"AddCoins","arg":2}]}]},
    {"name":"Gift","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],
        "anchoredPosition":[400,-200],"sizeDelta":[200,60]},{"type":"Image","raycastTarget":true},
        {"type":"Button","hotkey":"right","onClick":[{"target":"#m","op":"AddCoins","arg":4}]}]},
    {"name":"Quit","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],
        "anchoredPosition":[100,-300],"sizeDelta":[200,60]},{"type":"Image","raycastTarget":true},
        {"type":"Button","onClick":[{"target":"#m","op":"AddCoins","arg":3}]}]},
    {"name":"Hidden","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],
        "anchoredPosition":[100,-500],"sizeDelta":[200,60]},{"type":"Image","raycastTarget":true},
        {"type":"Button","onClick":[{"target":"#m","op":"AddCoins","arg":9}]}]},
    {"name":"Cover","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],
        "anchoredPosition":[90,-490],"sizeDelta":[220,80]},{"type":"Image","raycastTarget":true}]}]},
  {"name":"Controls","components":[{"type":"Canvas","navigation":false},{"type":"RectTransform"}],"children":[
    {"name":"Jump","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],
        "anchoredPosition":[100,-400],"sizeDelta":[200,60]},{"type":"Image","raycastTarget":true},
        {"type":"Button","action":"Jump","hotkey":"space","onClick":[{"target":"#m","op":"AddCoins","arg":5}]}]}]}]})";

// Drives the menu through queued input alone and reads the outcome from two places: the focus that
// the UI reports and the numbers that the clicks leave in Manager's probe. Each button adds a
// different number (Play 1, Shop 2, Quit 3, Gift 4, Jump 5, Hidden 9), so the list tells which
// button answered and in what order. Keep the numbers distinct when adding a button.
class FocusNavigation : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        load(kMenu);
        step();
    }
    // The press and the release get a frame each, so one call is one full push and leaves the
    // button up. Without the second half a repeated call would find the button still down rather
    // than newly pressed.
    void pad(const char* button) {
        input->queuePadButton(button, true);
        step();
        input->queuePadButton(button, false);
        step();
    }
    void key(const char* name) {
        input->queueKey(name, true);
        step();
        input->queueKey(name, false);
        step();
    }
    Component* at(const char* path) { return &comp<Button>(path); }
    // A reference to the probe's own list, which is not cleared within a test, so later
    // expectations also repeat the earlier presses.
    std::vector<int>& pressed() { return comp<Probe>("Manager").ints; }
};

TEST_F(FocusNavigation, TheFirstStepShowsTheFocusTopLeftAndTheNextOnesWalkTheMenu) {
    EXPECT_EQ(ui->navigationFocus(), nullptr) << "no focus until the player steps";
    pad("dpdown");
    // Play is the highest button of the left column, at 100 from the left and 100 from the top,
    // and the first push only shows the focus there instead of moving on to Shop.
    EXPECT_EQ(ui->navigationFocus(), at("Menu/Play"));
    pad("dpdown");
    EXPECT_EQ(ui->navigationFocus(), at("Menu/Shop"));
    pad("dpright");
    // Gift stands in Shop's row, 200 from the top, and 300 further right.
    EXPECT_EQ(ui->navigationFocus(), at("Menu/Gift")) << "the one to the right";
    pad("dpdown");
    // Nothing lies straight below Gift, whose left edge is at 400, so the step goes diagonally to
    // Quit at 100, 300.
    EXPECT_EQ(ui->navigationFocus(), at("Menu/Quit")) << "below, the nearest";
    pad("dpdown");
    // Two buttons lie further down. Hidden spans 100..300 by 500..560 and Cover's 90..310 by
    // 490..570 encloses it, while Jump at 400 belongs to the canvas with navigation off. The focus
    // stays where it is and does not wrap round to the top.
    EXPECT_EQ(ui->navigationFocus(), at("Menu/Quit"))
        << "neither the covered button nor the play controls' one takes the focus";
    // Shop and Gift are both one row up from Quit. Shop wins as it is in the same column, while
    // Gift is 300 to the side.
    key("up");
    EXPECT_EQ(ui->navigationFocus(), at("Menu/Shop")) << "the arrows step too";
    input->queuePadStick({0.0f, -0.9f});  // pushed up (devices report y down)
    step();
    EXPECT_EQ(ui->navigationFocus(), at("Menu/Play")) << "and the stick, once per push";
    step(3);
    EXPECT_EQ(ui->navigationFocus(), at("Menu/Play"));
    EXPECT_TRUE(pressed().empty()) << "stepping presses nothing";
}

TEST_F(FocusNavigation, AOrEnterPressesTheFocusedButtonAndNotTheHotkeyOnTheSameKey) {
    pad("dpdown");
    pad("dpdown");
    // The first push showed the focus on Play and the second moved it to Shop, which has no hotkey
    // of its own, so the 2 that follows can only come from the focus.
    ASSERT_EQ(ui->navigationFocus(), at("Menu/Shop"));
    pad("a");
    EXPECT_EQ(pressed(), (std::vector<int>{2}));
    // Return is also Play's hotkey. Had Play answered too, a 1 would stand in the list beside the
    // second 2.
    key("return");
    EXPECT_EQ(pressed(), (std::vector<int>{2, 2})) << "Enter is the focus's, not Play's hotkey, while the focus shows";
    // The trace holds the clicks of both presses, so the last entry is the one made by Enter.
    const auto clicks = traced("click");
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.back()["source"], "focus");
}

TEST_F(FocusNavigation, AHotkeyOnAnArrowStaysItsButtonsAndAPointerHidesTheFocus) {
    key("right");
    EXPECT_EQ(pressed(), (std::vector<int>{4})) << "the right arrow is Gift's hotkey, not a step";
    EXPECT_EQ(ui->navigationFocus(), nullptr);
    pad("dpdown");
    ASSERT_NE(ui->navigationFocus(), nullptr);
    // The buttons all end at or left of 600 and above 570 on the screen, so this point misses them
    // and adds nothing to the list.
    tap({700, 700});  // a press on nothing
    EXPECT_EQ(ui->navigationFocus(), nullptr);
    key("return");
    EXPECT_EQ(pressed(), (std::vector<int>{4, 1})) << "with no focus shown Enter is Play's hotkey again";
}

TEST_F(FocusNavigation, NothingStepsWhileARebindingTakesTheKeys) {
    // Set before any input, because both inputs would otherwise act: the d-pad would show the
    // focus on Play, and Return would press Play through its hotkey.
    ui->setKeysCaptured(true);
    pad("dpdown");
    key("return");
    EXPECT_EQ(ui->navigationFocus(), nullptr);
    EXPECT_TRUE(pressed().empty());
}

TEST_F(FocusNavigation, AnActionsButtonAnswersAndShowsItsBinding) {
    Button& jump = comp<Button>("Controls/Jump");
    EXPECT_EQ(jump.hintLabel(), "[Space]");
    ASSERT_EQ(input->bindKey("Jump", "l").result, platform::BindOutcome::Result::Bound);
    EXPECT_EQ(jump.hintLabel(), "[L]") << "the hint follows the binding";
    // Space is still written in the scene as Jump's hotkey, so a 5 here would mean that the button
    // listens to both the old key and the bound one.
    key("space");
    EXPECT_TRUE(pressed().empty()) << "the authored key is only the fallback";
    key("l");
    EXPECT_EQ(pressed(), (std::vector<int>{5}));
    // The connection is queued like a press, so a frame has to run before the hint can change.
    input->queuePadConnected(true);
    step();
    EXPECT_EQ(jump.hintLabel(), "[A]") << "with a pad connected, the pad button";
    // No step was made in this test and Jump's canvas has navigation off, so A reaches Jump
    // through the action's binding and not through a focus.
    pad("a");
    EXPECT_EQ(pressed(), (std::vector<int>{5, 5}));
}

}  // namespace
