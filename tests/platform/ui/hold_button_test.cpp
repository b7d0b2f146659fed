// Hold buttons: press and release bindings from a finger, a key or a pad button.
#include <gtest/gtest.h>

#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_fixture.h"

using namespace platform;

namespace {

// The press binding adds 1 to the probe's list and the release binding adds 0, so {1, 0} reads as
// exactly one press followed by one release. A binding fired twice, or a release that came too
// early, would change the list.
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
    // Three frames pass with the key down, yet the list gets a single 1: the press fires when the
    // hold begins, not on each frame that it lasts.
    step(3);
    EXPECT_TRUE(boost->held());
    EXPECT_EQ(probe->ints, (std::vector<int>{1}));
    input->queueKey("lshift", false);
    step(2);
    EXPECT_FALSE(boost->held());
    EXPECT_EQ(probe->ints, (std::vector<int>{1, 0}));
    // The label is made from the key's name in the scene, "lshift", with its first letter raised.
    EXPECT_EQ(boost->hintLabel(), "[Lshift]");
}

TEST_F(HoldButton, AFingerAndAKeyTogetherReleaseOnlyWhenBothLetGo) {
    // The scene measures the button from the bottom left, 100..200 both ways, while pointers count
    // y from the top. This is the button's middle.
    input->queuePointer(1, PointerSample::Kind::Down, {150, 570});  // y down: 720 - 150
    step();
    ASSERT_TRUE(boost->held()) << "the finger holds it";
    input->queuePadButton("x", true);
    step();
    // The finger leaves while the pad button is down. The hold has to outlast it, or the list
    // would get its 0 here already.
    input->queuePointer(1, PointerSample::Kind::Up, {150, 570});
    step();
    EXPECT_TRUE(boost->held()) << "the pad button still holds it";
    input->queuePadButton("x", false);
    step(2);
    EXPECT_FALSE(boost->held());
    // The pad button joining a button already held added no second 1, and the finger leaving first
    // added no extra 0.
    EXPECT_EQ(probe->ints, (std::vector<int>{1, 0}));
}

// The fire button's way with the mouse: a press on the world (not on a control) holds the
// mouse key, which a hold button takes as its second key.
class MouseFire : public uitest::UiFixture {
protected:
    uitest::Probe* probe = nullptr;
    TouchButton* fire = nullptr;
    // Fire covers 100..200 by 520..620 on the screen, counted from the top, and Pause the top
    // right 100 by 100. Pause reports to the probe's own paused counter and not to its list, so an
    // entry in the list can only come from Fire.
    void SetUp() override {
        UiFixture::SetUp();
        load(R"({"objects":[
          {"name":"Manager","id":"m","components":[{"type":"UiProbe"}]},
          {"name":"Canvas","components":[{"type":"Canvas"},{"type":"RectTransform"}],"children":[
            {"name":"Fire","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                                           "anchoredPosition":[100,100],"sizeDelta":[100,100]},
              {"type":"TouchButton","button":"Fire1","label":"Fire","key":"j","altKey":"mouse left","padButton":"righttrigger",
               "onPress":[{"target":"#m","op":"AddCoins","arg":1}],"onRelease":[{"target":"#m","op":"AddCoins","arg":0}]}]},
            {"name":"Pause","components":[{"type":"RectTransform","anchorMin":[1,1],"anchorMax":[1,1],"pivot":[1,1],
                                            "sizeDelta":[100,100]},
              {"type":"Image","raycastTarget":true},{"type":"Button","onClick":[{"target":"#m","op":"Paused"}]}]}]}]})");
        probe = obj("/Manager")->getComponent<uitest::Probe>();
        fire = obj("/Canvas/Fire")->getComponent<TouchButton>();
        step();
    }
    // Pointer 0, the default, is the mouse; the finger test passes another id.
    void mouse(PointerSample::Kind kind, glm::vec2 at, int id = 0) { input->queuePointer(id, kind, at); }
};

TEST_F(MouseFire, APressOnTheWorldHoldsTheMouseKeyUntilItsRelease) {
    // The middle of the screen, clear of both Fire and Pause, so Fire can only be held through its
    // altKey and not by being touched.
    mouse(PointerSample::Kind::Down, {640, 360});
    step();
    EXPECT_TRUE(input->getKey("mouse left"));
    EXPECT_TRUE(input->getKeyDown("MouseLeft")) << "the alias names the same key";
    EXPECT_TRUE(fire->held());
    EXPECT_EQ(fire->hintLabel(), "[J]") << "the hint shows the keyboard key";
    // The drag ends at a point that is also clear of both controls.
    mouse(PointerSample::Kind::Move, {700, 300});
    step();
    EXPECT_TRUE(fire->held()) << "dragging keeps it held";
    mouse(PointerSample::Kind::Up, {700, 300});
    step(2);
    EXPECT_FALSE(input->getKey("mouse left"));
    EXPECT_FALSE(fire->held());
    EXPECT_EQ(probe->ints, (std::vector<int>{1, 0}));
}

TEST_F(MouseFire, APressOnAControlIsNotAShot) {
    mouse(PointerSample::Kind::Down, {1230, 50});  // on the pause button
    step();
    // Checked while the pointer is still down: the control under it took the press, so the mouse
    // key never went down and Fire has nothing to answer.
    EXPECT_FALSE(input->getKey("mouse left"));
    mouse(PointerSample::Kind::Up, {1230, 50});
    step(2);
    EXPECT_EQ(probe->paused, 1);
    EXPECT_TRUE(probe->ints.empty()) << "the click did not fire";
}

TEST_F(MouseFire, AFingerOnTheWorldIsNotTheMouse) {
    // The same point as in the mouse test, with only the pointer id changed, so the different
    // outcome comes from the id alone.
    mouse(PointerSample::Kind::Down, {640, 360}, 1);
    step();
    EXPECT_FALSE(input->getKey("mouse left"));
    EXPECT_FALSE(fire->held());
}

TEST_F(MouseFire, AReleaseAfterTheSceneWentAwayLeavesNothingHeld) {
    mouse(PointerSample::Kind::Down, {640, 360});
    step();
    ASSERT_TRUE(input->getKey("mouse left"));
    // No Up sample is queued in this test, so replacing the scene must itself end the press. The
    // probe and fire pointers were looked up in the scene that is replaced, which is why only the
    // input is read from here on.
    load(R"({"objects":[{"name":"Other"}]})");
    step();
    EXPECT_FALSE(input->getKey("mouse left")) << "the outgoing scene's press is over";
}

TEST_F(MouseFire, TheRightTriggerHoldsItLikeAButton) {
    // The trigger is queued as a button that is down or up, with no amount of pull.
    input->queuePadButton("righttrigger", true);
    step(2);
    EXPECT_TRUE(fire->held());
    input->queuePadButton("righttrigger", false);
    step(2);
    EXPECT_FALSE(fire->held());
    EXPECT_EQ(probe->ints, (std::vector<int>{1, 0}));
}

TEST_F(HoldButton, DisablingReleases) {
    input->queueKey("lshift", true);
    step(2);
    // The key stays down and no frame runs before the check, so the release has to fire within
    // this call. Otherwise whatever the press started would go on with no button left to end it.
    obj("/Canvas/Boost")->setActive(false);
    EXPECT_EQ(probe->ints, (std::vector<int>{1, 0}));
}

}  // namespace

namespace {

// A panel's back button hides the panel through ActiveSwitch; a hidden panel's switch still answers.
class PanelSwitch : public uitest::UiFixture {};

TEST_F(PanelSwitch, ButtonsShowAndHideAPanel) {
    // Settings stands beside the canvas and not above the buttons, so hiding it leaves Open
    // usable. It begins active, which makes the first click a real change.
    load(R"({"objects":[
      {"name":"Settings","id":"settings","components":[{"type":"ActiveSwitch"}]},
      {"name":"Canvas","components":[{"type":"Canvas"},{"type":"RectTransform"}],"children":[
        {"name":"Back","components":[{"type":"RectTransform"},{"type":"Button","onClick":[{"target":"#settings","op":"SetActive","arg":false}]}]},
        {"name":"Open","components":[{"type":"RectTransform"},{"type":"Button","onClick":[{"target":"#settings","op":"Show"}]}]}]}]})");
    step();
    // The button is clicked by its path in the scene, so no pointer position matters here.
    EXPECT_TRUE(ui->clickPath(engine->scene(), "Canvas/Back"));
    EXPECT_FALSE(obj("/Settings")->activeSelf());
    EXPECT_TRUE(ui->clickPath(engine->scene(), "Canvas/Open"));
    EXPECT_TRUE(obj("/Settings")->activeSelf());
}

}  // namespace
