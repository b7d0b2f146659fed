// Hold buttons: press and release bindings from a finger, a key or a pad button.
#include <gtest/gtest.h>

#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_fixture.h"

using namespace platform;

namespace {

class HoldButton : public uitest::UiFixture {
protected:
    uitest::Probe* probe = nullptr;
    TouchButton* boost = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        load(R"({"objects":[
          {"name":"Manager","id":"m","components":[{"type":"UiProbe"}]},
          {"name":"Canvas","components":[{"type":"Canvas"},{"type":"RectTransform"}],"children":[
            {"name":"Boost","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                                            "anchoredPosition":[100,100],"sizeDelta":[100,100]},
              {"type":"TouchButton","button":"","label":"Boost","key":"lshift","padButton":"x",
               "onPress":[{"target":"#m","op":"AddCoins","arg":1}],"onRelease":[{"target":"#m","op":"AddCoins","arg":0}]}]}]}]})");
        probe = obj("/Manager")->getComponent<uitest::Probe>();
        boost = obj("/Canvas/Boost")->getComponent<TouchButton>();
        step();
    }
};

TEST_F(HoldButton, AKeyHoldsItAndFiresPressThenReleaseOnce) {
    input->queueKey("lshift", true);
    step(3);
    EXPECT_TRUE(boost->held());
    EXPECT_EQ(probe->ints, (std::vector<int>{1}));
    input->queueKey("lshift", false);
    step(2);
    EXPECT_FALSE(boost->held());
    EXPECT_EQ(probe->ints, (std::vector<int>{1, 0}));
    EXPECT_EQ(boost->hintLabel(), "[Lshift]");
}

TEST_F(HoldButton, AFingerAndAKeyTogetherReleaseOnlyWhenBothLetGo) {
    input->queuePointer(1, PointerSample::Kind::Down, {150, 570});  // y down: 720 - 150
    step();
    ASSERT_TRUE(boost->held()) << "the finger holds it";
    input->queuePadButton("x", true);
    step();
    input->queuePointer(1, PointerSample::Kind::Up, {150, 570});
    step();
    EXPECT_TRUE(boost->held()) << "the pad button still holds it";
    input->queuePadButton("x", false);
    step(2);
    EXPECT_FALSE(boost->held());
    EXPECT_EQ(probe->ints, (std::vector<int>{1, 0}));
}

TEST_F(HoldButton, DisablingReleases) {
    input->queueKey("lshift", true);
    step(2);
    obj("/Canvas/Boost")->setActive(false);
    EXPECT_EQ(probe->ints, (std::vector<int>{1, 0}));
}

}  // namespace

namespace {

// A panel's back button hides the panel through ActiveSwitch; a hidden panel's switch still answers.
class PanelSwitch : public uitest::UiFixture {};

TEST_F(PanelSwitch, ButtonsShowAndHideAPanel) {
    load(R"({"objects":[
      {"name":"Settings","id":"settings","components":[{"type":"ActiveSwitch"}]},
      {"name":"Canvas","components":[{"type":"Canvas"},{"type":"RectTransform"}],"children":[
        {"name":"Back","components":[{"type":"RectTransform"},{"type":"Button","onClick":[{"target":"#settings","op":"SetActive","arg":false}]}]},
        {"name":"Open","components":[{"type":"RectTransform"},{"type":"Button","onClick":[{"target":"#settings","op":"Show"}]}]}]}]})");
    step();
    EXPECT_TRUE(ui->clickPath(engine->scene(), "Canvas/Back"));
    EXPECT_FALSE(obj("/Settings")->activeSelf());
    EXPECT_TRUE(ui->clickPath(engine->scene(), "Canvas/Open"));
    EXPECT_TRUE(obj("/Settings")->activeSelf());
}

}  // namespace
