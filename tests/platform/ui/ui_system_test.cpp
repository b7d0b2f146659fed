// UISystem: hit testing, bindings, clicks by path, hotkeys, sliders and tweens.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/tweens.h"
#include "support/case_names.h"
#include "ui_fixture.h"

namespace {

using platform::Button;
using uitest::Probe;

// Scenes written as JSON are loaded into an engine, driven by taps, queued pointer and key input
// or a direct click by path, and then judged by what their bindings did. In both shared scenes the
// bindings target the object with the id "probe", whose component collects the arguments in lists.
// The tests compare those lists whole, so a missing, extra or misordered call fails. Click
// attempts are also read from the trace, refused ones included. Queued input needs a step before
// its effect can be checked.
const char* kButtons = R"({"objects":[
  {"name":"Manager","id":"probe","components":[{"type":"UiProbe"}]},
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Lower","components":[{"type":"RectTransform","sizeDelta":[200,100]},{"type":"Image"},
       {"type":"Button","onClick":[{"target":"#probe","op":"AddCoins","arg":1}]}]},
    {"name":"Upper","components":[{"type":"RectTransform","anchoredPosition":[50,0],"sizeDelta":[200,100]},{"type":"Image"},
       {"type":"Button","hotkey":"p","onClick":[{"target":"#probe","op":"AddCoins","arg":2},{"target":"#probe","op":"Paused"}]}]},
    {"name":"Hidden","components":[{"type":"RectTransform","anchoredPosition":[-400,0],"sizeDelta":[100,100]},
       {"type":"Button","onClick":[{"target":"#probe","op":"AddCoins","arg":3}]}]},
    {"name":"Blocker","components":[{"type":"RectTransform","anchoredPosition":[-400,0],"sizeDelta":[100,100]},
       {"type":"Image","raycastTarget":true}]},
    {"name":"Panel","active":false,"children":[
      {"name":"Play","components":[{"type":"RectTransform","anchoredPosition":[0,200]},
         {"type":"Button","onClick":[{"target":"#probe","op":"Say","arg":"play"}]}]}]}
  ]}]})";

struct HitCase {
    const char* label;
    // Runs after the scene is loaded and before the tap; null leaves the scene as written.
    std::function<void(platform::Scene&)> setup;
    glm::vec2 at;
    // The AddCoins arguments expected, in call order. Each button in the scene adds a different
    // number, so the value tells which one fired; an empty list means none did.
    std::vector<int> coins;
};

class UiButtons : public uitest::UiFixture {};
class HitTesting : public uitest::UiFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTesting, TopmostActiveInteractableButtonFires) {
    const HitCase& c = GetParam();
    load(kButtons);
    if (c.setup) c.setup(engine->scene());
    tap(c.at);
    EXPECT_EQ(comp<Probe>("Manager").ints, c.coins) << c.label;
}

// The path must name an object that has a Button, since both lookups are dereferenced directly.
Button& button(platform::Scene& s, const char* path) { return *s.findPath(path)->getComponent<Button>(); }

// At 1280x720 the canvas centre is x 640, so Lower spans 540..740 and Upper, shifted by 50, spans
// 590..790. A tap at 560 is on Lower alone and 650 is in the overlap, where Upper is the later
// sibling and wins. Hidden and Blocker share 190..290, so 240 meets the Blocker image first and
// the 3 never arrives.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTesting,
    ::testing::Values(
        HitCase{"only the lower one there", nullptr, {560, 360}, {1}},
        HitCase{"the upper one wins where they overlap", nullptr, {650, 360}, {2}},
        HitCase{"a non-interactable upper button lets the lower one take it",
                [](platform::Scene& s) { button(s, "Canvas/Upper").interactable = false; }, {650, 360}, {1}},
        HitCase{"an inactive upper button is not there",
                [](platform::Scene& s) { s.findPath("Canvas/Upper")->setActive(false); }, {650, 360}, {1}},
        HitCase{"a disabled button component never fires",
                [](platform::Scene& s) { button(s, "Canvas/Upper").setEnabled(false); }, {650, 360}, {1}},
        HitCase{"a non-interactable button alone does nothing",
                [](platform::Scene& s) { button(s, "Canvas/Lower").interactable = false; }, {560, 360}, {}},
        HitCase{"a raycast image over a button blocks it", nullptr, {240, 360}, {}},
        HitCase{"outside everything", nullptr, {20, 20}, {}}),
    testsupport::NameFromLabel());

// One click must run both of Upper's bindings: the 2 comes from the first and the pause from the
// second. Comparing the whole list also shows that Lower's 1 was not added.
TEST_F(UiButtons, BindingsCallEveryOperationWithItsArgument) {
    load(kButtons);
    tap({780, 360});  // upper only
    const Probe& p = comp<Probe>("Manager");
    EXPECT_EQ(p.ints, std::vector<int>{2});
    EXPECT_EQ(p.paused, 1);
    const auto clicks = traced("click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["path"], "Canvas/Upper");
    EXPECT_EQ(clicks[0]["fired"], true);
}

TEST_F(UiButtons, ReleasingOutsideTheButtonCancelsTheClick) {
    load(kButtons);
    input->queuePointer(0, platform::PointerSample::Kind::Down, {780, 360});
    // The press gets a step of its own so that the held state can be seen before the pointer
    // leaves.
    step();
    EXPECT_TRUE(button(engine->scene(), "Canvas/Upper").held());
    input->queuePointer(0, platform::PointerSample::Kind::Move, {100, 100});
    // The move and the release arrive in the same step, and the release position, not the press
    // position, decides that there is no click.
    input->queuePointer(0, platform::PointerSample::Kind::Up, {100, 100});
    step();
    EXPECT_TRUE(comp<Probe>("Manager").ints.empty());
    EXPECT_FALSE(button(engine->scene(), "Canvas/Upper").held());
}

TEST_F(UiButtons, ClickByPathRespectsActiveAndInteractable) {
    load(kButtons);
    platform::Scene& s = engine->scene();
    EXPECT_FALSE(ui->clickPath(s, "Canvas/Panel/Play"));  // inside an inactive panel
    // Activating the parent is enough to make Play clickable, and the next call sees it without a
    // step in between.
    obj("Canvas/Panel")->setActive(true);
    EXPECT_TRUE(ui->clickPath(s, "Canvas/Panel/Play"));
    button(s, "Canvas/Panel/Play").interactable = false;
    EXPECT_FALSE(ui->clickPath(s, "Canvas/Panel/Play"));
    EXPECT_FALSE(ui->clickPath(s, "Canvas/Nowhere"));
    EXPECT_FALSE(ui->clickPath(s, "Canvas/Blocker"));
    // Five calls were made, but only the one that returned true reached the binding.
    EXPECT_EQ(comp<Probe>("Manager").strings, std::vector<std::string>{"play"});

    const auto clicks = traced("click");
    ASSERT_EQ(clicks.size(), 5u);
    // In the order of the calls above. Index 1 is the successful click, which has no reason to
    // give.
    const char* reasons[] = {"inactive", "", "not interactable", "no such object", "no button on the object"};
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        EXPECT_EQ(clicks[i]["fired"], i == 1) << i;
        // The fallback lets an entry without a "reason" key compare equal to the empty text.
        EXPECT_EQ(clicks[i].value("reason", ""), reasons[i]) << i;
    }
    EXPECT_EQ(clicks[1]["path"], "Canvas/Panel/Play");
}

// The scene writes the hotkey as "p" while the test sends both "P" and "p", so matching must
// ignore case; the hint shows the capital.
TEST_F(UiButtons, HotkeyPressesTheButtonOnlyWhilePressable) {
    load(kButtons);
    Button& upper = button(engine->scene(), "Canvas/Upper");
    EXPECT_EQ(upper.hintLabel(), "[P]");
    input->queueKey("P", true);
    step();
    EXPECT_EQ(comp<Probe>("Manager").paused, 1);
    // The key goes up before it is pressed again, so the second press is a new one and not the
    // first still held.
    input->queueKey("p", false);
    step();
    upper.interactable = false;
    input->queueKey("p", true);
    step();
    // Still 1 from the first press: a refused hotkey runs no binding, yet it leaves a second trace
    // entry with "fired" false.
    EXPECT_EQ(comp<Probe>("Manager").paused, 1);
    const auto clicks = traced("click");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1]["fired"], false);
    EXPECT_EQ(clicks[1]["source"], "hotkey");
}

TEST_F(UiButtons, BindingsAreCheckedAtLoad) {
    const struct {
        const char* label;
        const char* binding;
        // A piece of the loader's message that shows the right fault was found, such as the bad
        // name or the allowed range.
        const char* message;
    } cases[] = {
        {"missing target", R"({"target":"#nobody","op":"Paused"})", "nobody"},
        {"no such operation", R"({"target":"#probe","op":"Explode"})", "Explode"},
        {"wrong argument type", R"({"target":"#probe","op":"AddCoins","arg":"lots"})", "AddCoins"},
        {"no op", R"({"target":"#probe"})", "op"},
        {"stray key", R"({"target":"#probe","op":"Paused","args":1})", "args"},
        {"whole-number argument beyond int", R"({"target":"#probe","op":"AddCoins","arg":5000000000})", "-2147483648 to 2147483647"},
        {"number argument beyond what an int op takes", R"({"target":"#probe","op":"AddCoins","arg":1e30})", "AddCoins\" takes"},
        {"number argument beyond float", R"({"target":"#probe","op":"SetVolume","arg":1e300})", "out of range"},
    };
    for (const auto& c : cases) {
        // Each row starts with a new engine, so a refused scene leaves nothing behind for the
        // next.
        makeEngine();
        const std::string scene = std::string(R"({"objects":[{"name":"M","id":"probe","components":[{"type":"UiProbe"}]},
            {"name":"B","components":[{"type":"Button","onClick":[)") + c.binding + "]}]}]}";
        const std::string error = tryLoad(scene);
        // A scene that was wrongly accepted fails here too, because an empty message contains none
        // of the expected pieces.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.label << ": " << error;
        EXPECT_NE(error.find("onClick"), std::string::npos) << c.label << ": " << error;
    }
}

// The binding of the slider has no "arg": the operation receives the slider's new value instead.
// The tween numbers give easy results: after half a second the spinner has turned 45 degrees and
// the pulse is at its largest.
const char* kSlider = R"({"objects":[
  {"name":"Manager","id":"probe","components":[{"type":"UiProbe"}]},
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Volume","components":[{"type":"RectTransform","sizeDelta":[400,40]},
       {"type":"Slider","value":0.5,"onValueChanged":[{"target":"#probe","op":"SetVolume"}]}]},
    {"name":"Spinner","components":[{"type":"RectTransform"},{"type":"RotationTween","degreesPerSecond":90}]},
    {"name":"Pulse","components":[{"type":"RectTransform"},{"type":"ScaleTween","minScale":1,"maxScale":2,"period":1}]}
  ]}]})";

TEST_F(UiButtons, SliderFollowsTheDragAndCallsItsBinding) {
    load(kSlider);
    auto& slider = comp<platform::Slider>("Canvas/Volume");
    // The bar spans x 440..840 at 1280x720.
    input->queuePointer(0, platform::PointerSample::Kind::Down, {540, 360});
    step();
    // (540 - 440) / 400 = 0.25, so pressing the bar moves the value at once, before any drag.
    EXPECT_FLOAT_EQ(slider.value, 0.25f);
    input->queuePointer(0, platform::PointerSample::Kind::Move, {940, 500});  // past the end, off the bar
    step();
    // (940 - 440) / 400 would be 1.25, which is held to 1. The drag goes on although the pointer
    // has left the bar.
    EXPECT_FLOAT_EQ(slider.value, 1.0f);
    input->queuePointer(0, platform::PointerSample::Kind::Up, {940, 500});
    step();
    const std::vector<float> want{0.25f, 1.0f};
    // Two values for three steps: the release changes nothing and so does not call the binding
    // again.
    EXPECT_EQ(comp<Probe>("Manager").floats, want);

    // It has the focus now: the left key steps it down.
    input->queueKey("left", true);
    step();
    // One key press takes 0.1 off the 1.0 left by the drag.
    EXPECT_NEAR(slider.value, 0.9f, 1e-5f);
    EXPECT_EQ(comp<Probe>("Manager").floats.size(), 3u);
    slider.setValueWithoutNotify(0.3f);
    // The count stays at 3, so setting the value this way skips the binding.
    EXPECT_EQ(comp<Probe>("Manager").floats.size(), 3u);
}

TEST_F(UiButtons, TweensAnimateOnlyWhileEnabled) {
    load(kSlider);
    auto& spin = comp<platform::RotationTween>("Canvas/Spinner");
    auto& pulse = comp<platform::ScaleTween>("Canvas/Pulse");
    platform::Transform& pulseT = obj("Canvas/Pulse")->transform();
    step(30, 1.0 / 60.0);  // half a second
    // 90 degrees per second for 0.5 s. The tolerance of 2 leaves room for one frame more or less,
    // which is 1.5 degrees.
    EXPECT_NEAR(spin.angle(), 45.0f, 2.0f);
    EXPECT_NEAR(pulseT.localScale().x, 2.0f, 0.01f);  // the top of the pulse

    spin.setEnabled(false);
    pulse.setEnabled(false);
    // The two tweens stop differently: the rotation keeps the angle it had, while the scale goes
    // back at the moment of disabling, with no step needed.
    const float frozen = spin.angle();
    EXPECT_FLOAT_EQ(pulseT.localScale().x, 1.0f);  // back to its own size
    // Twenty frames would add 30 degrees if the spinner were still running.
    step(20, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(spin.angle(), frozen);
    EXPECT_FLOAT_EQ(pulseT.localScale().x, 1.0f);

    spin.setEnabled(true);
    step(10, 1.0 / 60.0);
    // Ten frames add about 15 degrees, well past the margin of 5, and the turn continues from the
    // frozen angle.
    EXPECT_GT(spin.angle(), frozen + 5.0f);
    // The rect reflects the turn and the canvas draws it that way.
    EXPECT_NEAR(comp<platform::RectTransform>("Canvas/Spinner").screenRotation(), spin.angle(), 2.0f);
}

// The curve depends on the time passed in and the three fields, so no scene or engine is needed.
// With a period of 2 the peak is at 1.0, the start returns at 2.0, and a quarter period gives the
// midpoint, (1.0 + 1.5) / 2 = 1.25.
TEST(ScaleTweenCurve, BreathesBetweenItsBounds) {
    platform::ScaleTween t;
    t.minScale = 1.0f;
    t.maxScale = 1.5f;
    t.period = 2.0f;
    EXPECT_FLOAT_EQ(t.scaleAt(0.0), 1.0f);
    EXPECT_FLOAT_EQ(t.scaleAt(1.0), 1.5f);
    EXPECT_NEAR(t.scaleAt(2.0), 1.0f, 1e-5f);
    EXPECT_NEAR(t.scaleAt(0.5), 1.25f, 1e-5f);
}

}  // namespace
