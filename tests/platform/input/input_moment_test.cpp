// Input that respects the moment: play held (a briefing, a decided level) leaves the panels
// their keys, and a press begun before a scene's first frame presses nothing in that scene.
#include <gtest/gtest.h>

#include "platform/input/input_system.h"
#include "platform/ui/ui_fixture.h"
#include "support/case_names.h"

namespace {

using platform::PointerSample;

class HeldPlay : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        load(R"({"objects":[{"name":"World"}]})");
    }
};

TEST_F(HeldPlay, AxesAndVirtualButtonsReadNeutralWhileKeysStillReachThePanels) {
    input->queueKey("w", true);
    input->queueKey("space", true);
    input->queuePadRightStick({1, 0});
    input->setPlayHeld(true);
    step();
    EXPECT_FLOAT_EQ(input->getAxis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(input->getAxis("CameraHorizontal"), 0.0f);
    EXPECT_FALSE(input->getButton("Jump"));
    EXPECT_FALSE(input->getButtonDown("Jump"));
    EXPECT_TRUE(input->getKeyDown("space")) << "a panel's hotkey is still pressed";
    EXPECT_TRUE(input->getKey("w"));
    input->setPlayHeld(false);
    EXPECT_FLOAT_EQ(input->getAxis("Vertical"), 1.0f) << "a key still held steers once play runs";
    EXPECT_FLOAT_EQ(input->getAxis("CameraHorizontal"), 1.0f);
    EXPECT_TRUE(input->getButton("Jump"));
    step();
    EXPECT_FALSE(input->getButtonDown("Jump")) << "the press made while held is not replayed";
}

TEST_F(HeldPlay, ANewSceneStartsWithPlayRunning) {
    step();
    input->setPlayHeld(true);
    load(R"({"objects":[{"name":"Next"}]})");
    EXPECT_FALSE(input->playHeld());
}

// A scene with one button on Enter, another scene with one too: the second is what the
// first loads, as the success panel's "Next level" loads a level whose briefing starts on Enter.
std::string enterScene(const char* name) {
    return std::string(R"({"objects":[{"name":"Probe","id":"probe","components":[{"type":"UiProbe"}]},)"
                    R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[)"
                    R"({"name":"Go","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1]},)"
                    R"({"type":"Button","hotkey":"return","padButton":"a","onClick":[{"target":"#probe","op":"Say","arg":")") +
        name + R"("}]}]}]}]})";
}

struct CarriedCase {
    const char* label;
    // What happens to the input before the new scene's first frame, and in it.
    void (*beforeLoad)(platform::InputSystem&);   // queued and applied in the old scene's last frame
    void (*whileBuilding)(platform::InputSystem&);  // arrives while the new scene is built
    void (*inFirstFrames)(platform::InputSystem&);  // a frame after the new scene's first
    bool pressesTheNewScene;
};

void pressEnter(platform::InputSystem& in) { in.queueKey("return", true); }
void releaseEnter(platform::InputSystem& in) { in.queueKey("return", false); }
void tapEnter(platform::InputSystem& in) {
    in.queueKey("return", false);
    in.queueKey("return", true);
}
void pressPadA(platform::InputSystem& in) { in.queuePadButton("a", true); }
void clickMouse(platform::InputSystem& in) { in.queuePointer(0, PointerSample::Kind::Down, {640, 360}); }
void releaseMouse(platform::InputSystem& in) { in.queuePointer(0, PointerSample::Kind::Up, {640, 360}); }
void clickAndRelease(platform::InputSystem& in) {
    clickMouse(in);
    releaseMouse(in);
}
void nothing(platform::InputSystem&) {}

class CarriedPresses : public uitest::UiFixture, public ::testing::WithParamInterface<CarriedCase> {};

TEST_P(CarriedPresses, PressTheNewSceneOnlyWhenBegunInIt) {
    const CarriedCase& c = GetParam();
    load(enterScene("first"));
    step();
    c.beforeLoad(*input);
    step();
    // The old scene's last frame loads the next one; it is built between the frames.
    load(enterScene("second"));
    c.whileBuilding(*input);
    step();
    c.inFirstFrames(*input);
    step();
    step();
    const auto& said = comp<uitest::Probe>("Probe").strings;
    EXPECT_EQ(!said.empty(), c.pressesTheNewScene) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Loads, CarriedPresses,
    ::testing::Values(
        CarriedCase{"enter held through the load", pressEnter, nothing, nothing, false},
        CarriedCase{"enter pressed again while the scene is built", pressEnter, tapEnter, nothing, false},
        CarriedCase{"enter first pressed while the scene is built", nothing, pressEnter, nothing, false},
        CarriedCase{"pad a held through the load", pressPadA, nothing, nothing, false},
        CarriedCase{"a click begun while the scene is built", nothing, clickMouse, releaseMouse, false},
        CarriedCase{"enter released and pressed again in the new scene", pressEnter, releaseEnter, pressEnter, true},
        CarriedCase{"enter pressed in the new scene", nothing, nothing, pressEnter, true},
        CarriedCase{"a click in the new scene", nothing, nothing, clickAndRelease, true}),
    testsupport::NameFromLabel());

TEST_F(CarriedPresses, AKeyHeldAcrossTheLoadNeedsOnlyItsReleaseToPressAgain) {
    load(enterScene("first"));
    step();
    input->queueKey("return", true);
    input->queueKey("d", true);
    step();
    ASSERT_EQ(comp<uitest::Probe>("Probe").strings, std::vector<std::string>{"first"});
    load(enterScene("second"));
    step();
    EXPECT_FALSE(input->getKey("return"));
    EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), 0.0f) << "a held steering key is carried too";
    input->queueKey("return", false);
    input->queueKey("d", false);
    step();
    EXPECT_FALSE(input->getKeyUp("return")) << "never down in this scene, so never up";
    input->queueKey("return", true);
    input->queueKey("d", true);
    step();
    EXPECT_EQ(comp<uitest::Probe>("Probe").strings, std::vector<std::string>{"second"});
    EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), 1.0f);
}

}  // namespace
