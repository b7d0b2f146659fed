// A canvas of player controls while play is held: its buttons refuse presses by pointer, key
// and script (traced "play held"), its hold buttons let go and press again once play runs,
// its stick takes no finger; other canvases (the panels) go on taking presses.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_fixture.h"

using namespace platform;

namespace {

// These tests drive a small scene through queued keys and pointer samples, switch play holding on
// and off with setPlayHeld, and check what reached a Probe and the trace. SetUp loads the scene
// and keeps the Probe that both buttons and the Boost bindings report to, so its strings and ints
// give the order of the calls. Input is queued first and takes effect in a later step, so each
// check follows a step. Boost and the stick are also asked directly for their state.
const char* kScene = R"({"objects":[
  {"name":"Manager","id":"m","components":[{"type":"UiProbe"}]},
  {"name":"Controls","components":[{"type":"Canvas","playControls":true}],"children":[
    {"name":"ToTiger","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                                      "anchoredPosition":[100,100],"sizeDelta":[100,100]},
      {"type":"Button","hotkey":"t","onClick":[{"target":"#m","op":"Say","arg":"tiger"}]}]},
    {"name":"Boost","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                                    "anchoredPosition":[300,100],"sizeDelta":[100,100]},
      {"type":"TouchButton","button":"Boost","key":"lshift",
       "onPress":[{"target":"#m","op":"AddCoins","arg":1}],"onRelease":[{"target":"#m","op":"AddCoins","arg":0}]}]},
    {"name":"Stick","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                                    "anchoredPosition":[500,100],"sizeDelta":[200,200]},{"type":"TouchStick"}]}]},
  {"name":"Panel","components":[{"type":"Canvas","sortingOrder":5}],"children":[
    {"name":"Start","components":[{"type":"RectTransform","anchorMin":[1,1],"anchorMax":[1,1],"pivot":[1,1],
                                   "sizeDelta":[100,100]},
      {"type":"Button","hotkey":"return","onClick":[{"target":"#m","op":"Say","arg":"start"}]}]}]}
]})";

class PlayControls : public uitest::UiFixture {
protected:
    uitest::Probe* probe = nullptr;
    // The base SetUp must come first, since it builds the engine and the input system used here;
    // the probe can be looked up only once the scene is loaded.
    void SetUp() override {
        UiFixture::SetUp();
        load(kScene);
        probe = obj("/Manager")->getComponent<uitest::Probe>();
        step();
    }
    // Down and up go into separate frames, so the press is seen in one step and the release in the
    // next.
    void pressKey(const char* key) {
        input->queueKey(key, true);
        step();
        input->queueKey(key, false);
        step();
    }
};

TEST_F(PlayControls, HeldPlayRefusesTheControlsButNotThePanels) {
    input->setPlayHeld(true);
    pressKey("t");
    tap({150, 570});  // on ToTiger (y down: 720 - 150)
    EXPECT_FALSE(ui->clickPath(engine->scene(), "Controls/ToTiger"));
    pressKey("return");
    // The Panel's button alone got through: the three tries on ToTiger added nothing.
    EXPECT_EQ(probe->strings, std::vector<std::string>{"start"});
    const auto clicks = traced("click");
    int refused = 0;
    // The path is tested first, so the reason is read only from ToTiger's own lines; each match
    // adds 1.
    for (const auto& c : clicks) refused += c["path"] == "Controls/ToTiger" && c["reason"] == "play held";
    EXPECT_EQ(refused, 3) << "the key, the pointer and the script";
    input->setPlayHeld(false);
    pressKey("t");
    EXPECT_EQ(probe->strings, (std::vector<std::string>{"start", "tiger"}));
}

TEST_F(PlayControls, AHoldButtonLetsGoWhilePlayIsHeldAndPressesAgainAfter) {
    TouchButton* boost = obj("/Controls/Boost")->getComponent<TouchButton>();
    // No key-up is ever queued, so lshift stays down through the whole test.
    input->queueKey("lshift", true);
    step(2);
    ASSERT_TRUE(boost->held());
    input->setPlayHeld(true);
    step(2);
    EXPECT_FALSE(boost->held());
    // onPress records 1 and onRelease records 0, so the list reads as one press followed by one
    // release.
    EXPECT_EQ(probe->ints, (std::vector<int>{1, 0})) << "released as the hold began";
    input->queuePointer(1, PointerSample::Kind::Down, {350, 570});
    step(2);
    EXPECT_FALSE(boost->held()) << "no finger takes it either";
    // The finger is lifted before the hold ends, which leaves the key as the one thing that can
    // press Boost again.
    input->queuePointer(1, PointerSample::Kind::Up, {350, 570});
    input->setPlayHeld(false);
    step(2);
    EXPECT_TRUE(boost->held()) << "the key is still down";
    EXPECT_EQ(probe->ints, (std::vector<int>{1, 0, 1}));
}

TEST_F(PlayControls, TheStickTakesNoFingerWhilePlayIsHeld) {
    TouchStick* stick = obj("/Controls/Stick")->getComponent<TouchStick>();
    input->setPlayHeld(true);
    // The stick spans x 500 to 700 and its centre is at (600, 520) with y down, so this point is
    // 80 px right of centre, inside its 100 px half width.
    input->queuePointer(1, PointerSample::Kind::Down, {680, 520});  // right of the centre
    step();
    EXPECT_EQ(stick->value(), glm::vec2(0.0f));
    input->queuePointer(1, PointerSample::Kind::Up, {680, 520});
    step();
    input->setPlayHeld(false);
    input->queuePointer(1, PointerSample::Kind::Down, {680, 520});
    step();
    EXPECT_GT(stick->value().x, 0.5f);
}

}  // namespace
