// InputSystem: keyboard, pad and touch merged; scripts with taps and clicks; bad lines.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <unistd.h>

#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_fixture.h"
#include "support/case_names.h"

namespace {

using platform::InputScript;
using platform::InputSystem;
using platform::PointerSample;

// Shares two helpers among the tests here that need a running scene: one loads a scene, the other
// hands a parsed script to the input system. Most tests built on it follow one rhythm: queue raw
// events, call step() so that a frame takes them in, then read axes, buttons or keys. Edges such
// as getButtonDown belong to that one frame, so an extra step() between queueing and checking
// changes the result.
class InputFixture : public uitest::UiFixture {
protected:
    // A scene with one bare object and no Canvas, so no touch control or button in it can feed the
    // input under test.
    void loadEmpty() { load(R"({"objects":[{"name":"World"}]})"); }
    // Parses the text and moves the result into the input system. ASSERT_TRUE leaves only this
    // helper: on a parse error the script is not set and the failure is recorded, but the calling
    // test runs on, so look at the first failure reported.
    void script(const std::string& text) {
        InputScript s;
        std::string error;
        ASSERT_TRUE(platform::parseInputScript(text, "test.script", s, &error)) << error;
        input->setScript(std::move(s));
    }
};

// Per axis the source with the largest magnitude wins, whichever it is.
struct MergeCase {
    // Printed with a failed check, and handed to NameFromLabel along with the rest of the case.
    const char* label;
    std::vector<const char*> keys;  // held keys
    // Up is negative here, while the Vertical axis is positive upwards: a stick of {0, -1} must
    // read as Vertical +1.
    glm::vec2 stick;                // raw pad stick (y down)
    float touchH;                   // touch stick horizontal
    // Expected Horizontal and Vertical after merging. The sign of the winning source is kept, so a
    // stick at -1 against a touch of 0.3 gives -1, not 1 and not the sum.
    float wantH, wantV;
};

class AxisMerge : public InputFixture, public ::testing::WithParamInterface<MergeCase> {};

// Keys and stick go through the queue and need the step, while the touch value is set directly
// after it and read with no further step. The merge therefore has to take in a touch value set in
// the middle of a frame.
TEST_P(AxisMerge, LargestMagnitudeWins) {
    const MergeCase& c = GetParam();
    loadEmpty();
    for (const char* k : c.keys) input->queueKey(k, true);
    input->queuePadStick(c.stick);
    step();
    input->setTouchAxis("Horizontal", platform::kTouchBase, c.touchH);
    EXPECT_NEAR(input->getAxis("Horizontal"), c.wantH, 1e-4f) << c.label;
    EXPECT_NEAR(input->getAxis("Vertical"), c.wantV, 1e-4f) << c.label;
}

// The stick rows fit a dead zone of 0.2 with the rest stretched back to 0..1: (0.6 - 0.2) / (1 -
// 0.2) = 0.5, while {0.15, -0.1} has a length of about 0.18 and reads zero. The rescaled value is
// the one compared: in the last row 0.5 beats a touch of -0.2 on Horizontal while the w key alone
// decides Vertical. Held a and d add up to 0 within the keyboard before other sources are
// compared.
INSTANTIATE_TEST_SUITE_P(
    Sources, AxisMerge,
    ::testing::Values(
        MergeCase{"nothing", {}, {0, 0}, 0, 0, 0},
        MergeCase{"d key", {"d"}, {0, 0}, 0, 1, 0},
        MergeCase{"arrows", {"Left", "Up"}, {0, 0}, 0, -1, 1},
        MergeCase{"opposite keys cancel", {"a", "d"}, {0, 0}, 0, 0, 0},
        MergeCase{"stick inside the dead zone reads zero", {}, {0.15f, -0.1f}, 0, 0, 0},
        MergeCase{"stick rescaled past the dead zone", {}, {0.6f, 0}, 0, 0.5f, 0},
        MergeCase{"stick up is Vertical +", {}, {0, -1}, 0, 0, 1},
        MergeCase{"touch over a weaker stick", {}, {-0.6f, 0}, 0.8f, 0.8f, 0},
        MergeCase{"stick over a weaker touch", {}, {-1, 0}, 0.3f, -1, 0},
        MergeCase{"key beats touch", {"a"}, {0, 0}, 0.7f, -1, 0},
        MergeCase{"each axis on its own", {"w"}, {0.6f, 0}, -0.2f, 0.5f, 1}),
    testsupport::NameFromLabel());

// What ends the menu's demo round: the player's presses, never the bot's finger nor a release.
struct ActCase {
    const char* label;
    // Queues the event on the input system it is given. It is a function because the cases go
    // through different calls: keys, pad, pointers, focus and touch axes.
    std::function<void(InputSystem&)> queue;
    bool acted;
};
class PlayerActed : public InputFixture, public ::testing::WithParamInterface<ActCase> {};

// The first step gives the event a frame of its own, apart from loading the scene. The last step
// queues nothing, so a flag still set there would mean that one press is counted in two frames.
TEST_P(PlayerActed, OnlyThePlayersPressesCount) {
    loadEmpty();
    step();
    GetParam().queue(*input);
    step();
    EXPECT_EQ(input->playerActed(), GetParam().acted);
    step();
    EXPECT_FALSE(input->playerActed()) << "it lasts the frame it happened in";
}

// Pointer ids tell the player from the bot: a press by id 2 counts, the same press by id
// kGamePointers + 1 does not. Movement of the mouse is no press, but a stick pushed out of its
// dead zone is, since a pad player may begin by steering. Releases, focus loss and plugging in a
// pad must stay false, or the demo round would end without the player asking.
INSTANTIATE_TEST_SUITE_P(
    Events, PlayerActed,
    ::testing::Values(
        ActCase{"a key press", [](InputSystem& i) { i.queueKey("space", true); }, true},
        ActCase{"a key release", [](InputSystem& i) { i.queueKey("space", false); }, false},
        ActCase{"a pad button", [](InputSystem& i) { i.queuePadButton("a", true); }, true},
        ActCase{"the stick pushed", [](InputSystem& i) { i.queuePadStick({0.0f, -0.9f}); }, true},
        ActCase{"the stick inside its dead zone", [](InputSystem& i) { i.queuePadStick({0.05f, 0.05f}); }, false},
        ActCase{"a click", [](InputSystem& i) { i.queuePointer(0, PointerSample::Kind::Down, {10, 10}); }, true},
        ActCase{"a finger", [](InputSystem& i) { i.queuePointer(2, PointerSample::Kind::Down, {10, 10}); }, true},
        ActCase{"the mouse moving", [](InputSystem& i) { i.queuePointer(0, PointerSample::Kind::Move, {10, 10}); }, false},
        ActCase{"the bot's finger", [](InputSystem& i) { i.queuePointer(InputSystem::kGamePointers + 1, PointerSample::Kind::Down, {10, 10}); }, false},
        ActCase{"the window losing focus", [](InputSystem& i) { i.queueFocus(false); }, false},
        ActCase{"a pad plugged in", [](InputSystem& i) { i.queuePadConnected(true); }, false},
        ActCase{"the bot's hand on an axis", [](InputSystem& i) { i.setTouchAxis("Vertical", 60, 1.0f); }, false}),
    testsupport::NameFromLabel{});

class InputSources : public InputFixture {};
class InputScripts : public InputFixture {};

// Jump is held while at least one of its sources is held. Its down edge comes with the first
// source and its up edge with the last one to let go, whereas key edges follow the single key.
// Hence the frame in which space is released shows getKeyUp but no getButtonUp.
TEST_F(InputSources, ButtonsFromKeyboardPadAndTouchShareOneState) {
    loadEmpty();
    input->queueKey("space", true);
    step();
    EXPECT_TRUE(input->getButtonDown("Jump"));
    EXPECT_TRUE(input->getButton("Jump"));
    // Queued as "space" and asked for as "Space": the case of a key name makes no difference.
    EXPECT_TRUE(input->getKeyDown("Space"));
    // The pad joins while space is held: no second press edge.
    input->queuePadButton("south", true);
    step();
    EXPECT_FALSE(input->getButtonDown("Jump"));
    input->queueKey("space", false);
    step();
    EXPECT_TRUE(input->getButton("Jump"));  // still held by the pad
    EXPECT_FALSE(input->getButtonUp("Jump"));
    EXPECT_TRUE(input->getKeyUp("space"));
    // Pressed as "south" and released as "a": both names mean the same pad button. If they were
    // tracked apart, Jump would stay held here.
    input->queuePadButton("a", false);
    step();
    EXPECT_TRUE(input->getButtonUp("Jump"));
    EXPECT_FALSE(input->getButton("Jump"));
    step();
    EXPECT_FALSE(input->getButtonUp("Jump"));
    // A press and release inside one frame still shows the press.
    input->queueKey("c", true);
    // Both events arrive before the step, so the frame has a down edge and an up edge while the
    // key itself ends up not held. Comparing only the state at the end of each frame would lose
    // such a quick press.
    input->queueKey("c", false);
    step();
    EXPECT_TRUE(input->getKeyDown("c"));
    EXPECT_TRUE(input->getKeyUp("c"));
    EXPECT_FALSE(input->getKey("c"));
}

// No release of the button and no centred stick is queued before the unplugging, so the disconnect
// itself has to clear both. Otherwise the character would keep running right with no device left
// to stop it. The release also shows as a normal getButtonUp, so code that waits for that edge
// still gets it.
TEST_F(InputSources, PadUnplugReleasesWhatItHeld) {
    loadEmpty();
    input->queuePadConnected(true);
    input->queuePadButton("a", true);
    input->queuePadStick({1, 0});
    step();
    EXPECT_TRUE(input->padConnected());
    EXPECT_TRUE(input->getButton("Jump"));
    EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), 1.0f);
    input->queuePadConnected(false);
    step();
    EXPECT_FALSE(input->padConnected());
    EXPECT_FALSE(input->getButton("Jump"));
    EXPECT_TRUE(input->getButtonUp("Jump"));
    EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), 0.0f);
}

// Both controls hang on the bottom corners with layout y pointing up, while pointer positions have
// y pointing down. On a 1280 by 720 screen the stick's centre is 200 from the left and 200 from
// the bottom, so y = 720 - 200 = 520. The button's right edge is 1280 - 100 = 1180. Changing an
// anchor, offset or size here means recomputing the finger positions in the test below.
const char* kTouch = R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
  {"name":"Stick","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
     "anchoredPosition":[100,100],"sizeDelta":[200,200]},{"type":"TouchStick"}]},
  {"name":"Jump","components":[{"type":"RectTransform","anchorMin":[1,0],"anchorMax":[1,0],"pivot":[1,0],
     "anchoredPosition":[-100,100],"sizeDelta":[120,120]},{"type":"TouchButton","button":"Jump"}]}]}]})";

// Each finger keeps the control it pressed, by pointer id, so steering and jumping work together.
// Finger 1 lands 50 right of the centre with a radius of 100, which gives 0.5.
TEST_F(InputSources, TouchControlsFeedAxesAndButtonsWithTwoFingers) {
    load(kTouch);
    // Stick centre at (200, 520), radius 100; the jump button spans x 1060..1180, y 500..620.
    input->queuePointer(1, PointerSample::Kind::Down, {250, 520});
    input->queuePointer(2, PointerSample::Kind::Down, {1120, 560});
    step();
    EXPECT_NEAR(input->getAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_TRUE(input->getButtonDown("Jump"));
    // The stick finger drags far up-right: clamped to the unit circle.
    input->queuePointer(1, PointerSample::Kind::Move, {200 + 300, 520 - 300});
    step();
    // The offset (300, -300) is 3 radii on each axis and is cut to length 1 in the same direction:
    // 1 / sqrt(2) = 0.7071 for both. Screen y points down, so the upward drag gives a positive
    // Vertical. The finger is far outside the stick by now and still steers it.
    EXPECT_NEAR(input->getAxis("Horizontal"), 0.7071f, 1e-3f);
    EXPECT_NEAR(input->getAxis("Vertical"), 0.7071f, 1e-3f);
    EXPECT_TRUE(input->getButton("Jump"));
    // Keyboard left at the same time: -1 beats 0.707.
    input->queueKey("left", true);
    step();
    EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), -1.0f);
    input->queueKey("left", false);
    // The key is let go in the same frame as the finger. With either one left, Horizontal would
    // not return to 0.
    input->queuePointer(1, PointerSample::Kind::Up, {500, 220});
    input->queuePointer(2, PointerSample::Kind::Up, {1120, 560});
    step();
    EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(input->getButtonUp("Jump"));
    // Hiding a held control lets go of what it fed.
    input->queuePointer(2, PointerSample::Kind::Down, {1120, 560});
    step();
    EXPECT_TRUE(input->getButton("Jump"));
    obj("Canvas/Jump")->setActive(false);
    // Read with no step in between: the button must let go at the moment it is hidden, not when
    // its finger is lifted, as finger 2 is still down.
    EXPECT_FALSE(input->getButton("Jump"));
}

// With frames of 0.05 s each script time falls on a frame, and a line takes effect in the step
// that reaches its time. A tap is down for that one frame and up in the next, unlike "down", which
// holds until an "up" line: key c stays held from 0.10 until 0.20.
TEST_F(InputScripts, ScriptAppliesLinesAtTheirRealTime) {
    loadEmpty();
    script("# steering test\n"
           "0.05 axis Horizontal -0.5\n"
           "0.1 button Jump tap\n"
           "0.1 key c down\n"
           "0.2 key c up\n"
           "0.25 button Fire down\n"
           "0.3 quit\n");
    const double dt = 0.05;
    step(1, dt);  // t = 0.05
    EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), -0.5f);
    EXPECT_FALSE(input->getButton("Jump"));
    step(1, dt);  // t = 0.10: the tap holds for exactly this frame
    EXPECT_TRUE(input->getButtonDown("Jump"));
    EXPECT_TRUE(input->getButton("Jump"));
    EXPECT_TRUE(input->getKeyDown("c"));
    step(1, dt);  // 0.15
    EXPECT_FALSE(input->getButton("Jump"));
    EXPECT_TRUE(input->getButtonUp("Jump"));
    EXPECT_TRUE(input->getKey("c"));
    step(1, dt);  // 0.20
    EXPECT_TRUE(input->getKeyUp("c"));
    step(1, dt);  // 0.25
    EXPECT_TRUE(input->getButtonDown("Fire"));
    // Checked one frame before the quit line is due, so that a script which quits too early is
    // caught as well.
    EXPECT_FALSE(app.quitRequested());
    step(1, dt);  // 0.30
    EXPECT_TRUE(app.quitRequested());
    EXPECT_TRUE(input->scriptFinished());
}

// Scripted keys go through the same bindings as real ones, d to Horizontal and space to Jump.
// Lines at time 0 are already applied by the first step.
TEST_F(InputScripts, ScriptedKeysDriveTheKeyboardAxesAndJump) {
    loadEmpty();
    script("0 key d down\n0 key space down\n");
    step();
    EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), 1.0f);
    EXPECT_TRUE(input->getButtonDown("Jump"));
}

// One button for each outcome of a click: Play can be pressed, Shop is not interactable, and Back
// is active itself but sits under the inactive Settings. All three would report to the same probe,
// so a click that wrongly got through would leave its word there.
const char* kMenu = R"({"objects":[
  {"name":"Manager","id":"probe","components":[{"type":"UiProbe"}]},
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"MainPanel","children":[
      {"name":"Play","components":[{"type":"RectTransform"},{"type":"Button","sound":"click",
         "onClick":[{"target":"#probe","op":"Say","arg":"play"}]}]},
      {"name":"Shop","components":[{"type":"RectTransform"},{"type":"Button","interactable":false,
         "onClick":[{"target":"#probe","op":"Say","arg":"shop"}]}]}]},
    {"name":"Settings","active":false,"children":[
      {"name":"Back","components":[{"type":"RectTransform"},{"type":"Button","onClick":[{"target":"#probe","op":"Say","arg":"back"}]}]}]}
  ]}]})";

// A click that cannot be carried out does not stop the script: it is traced with a reason and the
// next line runs. The path is the rest of the line, which is why "Missing Button" may hold a
// space.
TEST_F(InputScripts, ScriptClicksPressButtonsByPathAndTraceRefusals) {
    load(kMenu);
    script("0 click Canvas/MainPanel/Play\n"
           "0 click Canvas/MainPanel/Shop\n"
           "0 click Canvas/Settings/Back\n"
           "0 click Canvas/Missing Button\n");
    step();
    // Comparing the whole list also proves that the refused clicks called nothing and that Play
    // fired only once.
    EXPECT_EQ(comp<uitest::Probe>("Manager").strings, std::vector<std::string>{"play"});
    const auto clicks = traced("click");
    // An ASSERT, because the checks below index into the list. The same goes for the sound further
    // down.
    ASSERT_EQ(clicks.size(), 4u);
    EXPECT_EQ(clicks[0]["path"], "Canvas/MainPanel/Play");
    EXPECT_EQ(clicks[0]["fired"], true);
    EXPECT_EQ(clicks[1]["fired"], false);
    EXPECT_EQ(clicks[1]["reason"], "not interactable");
    EXPECT_EQ(clicks[2]["reason"], "inactive");
    EXPECT_EQ(clicks[3]["path"], "Canvas/Missing Button");
    EXPECT_EQ(clicks[3]["reason"], "no such object");
    // The button's click sound is traced with its source.
    const auto sounds = traced("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "click");
    EXPECT_EQ(sounds[0]["source"], "Canvas/MainPanel/Play");
}

struct BadLine {
    const char* label;
    const char* text;
    // Counted from 1 with blank lines and comments included: in "\n# c\n0 axis Horizontal\n" the
    // bad line is 3.
    int line;
    // A part of the message that must appear, not all of it, so the wording around it may change.
    const char* says;
};

class BadScript : public ::testing::TestWithParam<BadLine> {};

// Parsing is all or nothing: with a good first line and a bad second one, the actions must still
// be empty, so half a script is never run. The message opens with file, line and colon.
TEST_P(BadScript, NamesFileAndLine) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(platform::parseInputScript(GetParam().text, "levels.script", s, &error));
    const std::string prefix = "levels.script:" + std::to_string(GetParam().line) + ": ";
    // rfind with start position 0 can match only at the very beginning, so this is a "starts with"
    // check.
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_TRUE(s.actions.empty());
}

// In the last row the carriage return stands inside the verb and must come out in the message as
// the visible text \x0d, since printed raw it would garble the terminal line. At the end of a line
// it is accepted, as the file test below shows.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadScript,
    ::testing::Values(BadLine{"unknown verb", "0 jump\n", 1, "unknown verb 'jump'"},
                      BadLine{"time not a number", "0 axis Horizontal 1\nsoon quit\n", 2, "time"},
                      BadLine{"axis without a value after a comment", "\n# c\n0 axis Horizontal\n", 3, "axis NAME VALUE"},
                      BadLine{"axis value out of range", "0 axis Horizontal 2\n", 1, "-1..1"},
                      BadLine{"unknown button action", "0 button Jump hold\n", 1, "down, up or tap"},
                      BadLine{"key tapped", "0 key c tap\n", 1, "down or up"},
                      BadLine{"click without a path", "0 click\n", 1, "click OBJECT/PATH"},
                      BadLine{"text after quit", "0 quit now\n", 1, "unexpected text"},
                      BadLine{"negative time", "-1 quit\n", 1, "time"},
                      BadLine{"time without a verb", "1\n", 1, "verb"},
                      BadLine{"misspelt key", "0 key c down\n0.5 key escpae down\n", 2, "unknown key 'escpae'"},
                      BadLine{"key no keyboard has", "0 key leftctrl up\n", 1, "unknown key 'leftctrl'"},
                      BadLine{"control character in a verb", "0 ju\rmp\n", 1, "unknown verb 'ju\\x0dmp'"}),
    testsupport::NameFromLabel());

// Covers letters, digits, function keys, arrows, modifiers and both Esc and Escape, in mixed case.
// The count of nine shows that each line became an action of its own.
TEST(InputScript, KeysAreTheNamesTheKeyboardGives) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(platform::parseInputScript("0 key c down\n0 key Escape down\n0 key Esc up\n0 key space down\n"
                                           "0 key LShift up\n0 key F11 down\n0 key Return down\n0 key left down\n0 key 1 down\n",
                                           "keys.script", s, &error))
        << error;
    EXPECT_EQ(s.actions.size(), 9u);
}

TEST(InputScriptFile, MissingFileIsNamed) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(platform::loadInputScript("/nonexistent/dir/run.script", s, &error));
    EXPECT_NE(error.find("/nonexistent/dir/run.script"), std::string::npos);
}

// A folder exists but has no text to read. It must be refused with a reason, not taken for an
// empty script that does nothing.
TEST(InputScriptFile, AFolderIsRefusedLikeAMissingFile) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(platform::loadInputScript(::testing::TempDir(), s, &error));
    EXPECT_NE(error.find(::testing::TempDir() + ": cannot read the input script"), std::string::npos) << error;
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST(InputScriptFile, ReadsAFileAndSortsByTime) {
    // The process id keeps test processes that run at the same time from writing to one another's
    // file.
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_input_script_test.script";
    {
        // The inner block closes the stream before loading. Without it the text could still sit in
        // the buffer and the loader would see an empty file.
        std::ofstream out(path);
        out << "1.5 quit\r\n0.5 key Escape down\r\n0.5 click Canvas/A B\r\n";
    }
    InputScript s;
    std::string error;
    ASSERT_TRUE(platform::loadInputScript(path, s, &error)) << error;
    ASSERT_EQ(s.actions.size(), 3u);
    // Sorting puts the quit at 1.5 last although it is written first, while the two lines at 0.5
    // keep their order in the file. Key names are stored in lower case, but object paths keep
    // theirs.
    EXPECT_EQ(s.actions[0].name, "escape");
    // The line number is the place in the file, not the place after sorting.
    EXPECT_EQ(s.actions[0].line, 2);
    // Also shows that the carriage return of a Windows line end is dropped: left on, it would be
    // part of the path and no object would match.
    EXPECT_EQ(s.actions[1].name, "Canvas/A B");
    EXPECT_EQ(s.actions[2].verb, platform::ScriptAction::Verb::Quit);
}

}  // namespace
