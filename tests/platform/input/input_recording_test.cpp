// Recording the input system: events as JSON, the observer's order, a feed replacing the
// devices, a fed copy reaching the same state frame for frame, checkpoints of the state.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/input/input_event.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_fixture.h"
#include "support/case_names.h"

namespace {

using nlohmann::json;
using platform::InputEvent;
using platform::InputSystem;
using platform::PointerSample;

// Builds a key event as the observer would report it. The name is stored as given, so callers
// write the lower-case form the input system uses.
InputEvent key(const char* name, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.name = name;
    e.down = down;
    return e;
}

// Gets a script event by parsing a real script line, with time 0 put in front, so the tests use
// the actions the parser makes. The check is an EXPECT because an ASSERT cannot be used in a
// function that returns a value; at(0) then throws if the parser produced no action.
InputEvent scripted(const std::string& line) {
    platform::InputScript s;
    std::string error;
    EXPECT_TRUE(platform::parseInputScript("0 " + line, "t", s, &error)) << error;
    InputEvent e;
    e.kind = InputEvent::Kind::Script;
    e.action = s.actions.at(0);
    return e;
}

// The phase goes into the event's pointer field and the position into vec; down keeps its default,
// as a pointer event does not use it here.
InputEvent pointer(int id, PointerSample::Kind kind, glm::vec2 at) {
    InputEvent e;
    e.kind = InputEvent::Kind::Pointer;
    e.id = id;
    e.pointer = kind;
    e.vec = at;
    return e;
}

// An event that has to survive being written as text and read again; the label becomes the test's
// name.
struct EventCase {
    const char* label;
    InputEvent event;
};

class EventJson : public ::testing::TestWithParam<EventCase> {};

// Goes through text and not just through a JSON value, because a recording is worth replaying only
// if its numbers come back bit for bit.
TEST_P(EventJson, RoundTripsExactlyThroughText) {
    const InputEvent& e = GetParam().event;
    const std::string text = platform::toJson(e).dump();
    InputEvent back;
    std::string error;
    ASSERT_TRUE(platform::fromJson(json::parse(text), back, &error)) << error << " in " << text;
    // Compares the whole event, so a field that toJson left out would show as a difference when it
    // is not at its default.
    EXPECT_TRUE(back == e) << text;
}

// Has the same fields as a key event; the kind alone tells them apart, so a pad's "a" and the
// keyboard's "a" stay separate.
InputEvent pad(const char* name, bool down) {
    InputEvent e = key(name, down);
    e.kind = InputEvent::Kind::PadButton;
    return e;
}
// The stick's position is in vec, the same field a pointer event uses for its place on the screen.
InputEvent stick(glm::vec2 v) {
    InputEvent e;
    e.kind = InputEvent::Kind::PadStick;
    e.vec = v;
    return e;
}
InputEvent rightStick(glm::vec2 v) {
    InputEvent e = stick(v);
    e.kind = InputEvent::Kind::PadRightStick;
    return e;
}
// A single kind covers both coming and going, with down as the flag: true for connected, false for
// gone.
InputEvent padConnected(bool on) {
    InputEvent e;
    e.kind = InputEvent::Kind::PadConnected;
    e.down = on;
    return e;
}

// Uses down as its flag in the same way: true when the window has the focus, false when it has
// lost it.
InputEvent focus(bool on) {
    InputEvent e;
    e.kind = InputEvent::Kind::Focus;
    e.down = on;
    return e;
}

// Values such as 1/3, -0.7 and 1.0e-7 have no short exact form in decimal, so they would expose
// rounding on the way to text and back. The false and zero values, such as a pointer released at
// (0, 0), check that these are written or restored as well.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EventJson,
    ::testing::Values(EventCase{"key down", key("left shift", true)}, EventCase{"key up", key("return", false)},
                      EventCase{"pad button", pad("leftshoulder", true)},
                      EventCase{"stick with awkward floats", stick({1.0f / 3.0f, -0.1f})},
                      EventCase{"right stick", rightStick({-0.7f, 1.0f / 7.0f})},
                      EventCase{"right mouse button", key("mouse right", true)},
                      EventCase{"mouse press", pointer(0, PointerSample::Kind::Down, {640.25f, 359.9f})},
                      EventCase{"finger move", pointer(3, PointerSample::Kind::Move, {1.0e-7f, 719.0f})},
                      EventCase{"pointer release", pointer(0, PointerSample::Kind::Up, {0, 0})},
                      EventCase{"pad connected", padConnected(true)}, EventCase{"pad gone", padConnected(false)},
                      EventCase{"window focus lost", focus(false)}, EventCase{"window focus back", focus(true)},
                      EventCase{"script axis", scripted("axis Vertical 0.123456789")},
                      EventCase{"script button tap", scripted("button Jump tap")}, EventCase{"script key", scripted("key f9 down")},
                      EventCase{"script key named in two words", scripted("key lshift up")},
                      EventCase{"script click with spaces", scripted("click UI/Mission Panel/Start")},
                      EventCase{"script quit", scripted("quit")}),
    testsupport::NameFromLabel{});

// The text is valid JSON that is not a valid event; mention is a fragment the refusal must
// contain.
struct BadEventCase {
    const char* label;
    const char* text;
    const char* mention;
};

class BadEventJson : public ::testing::TestWithParam<BadEventCase> {};

// json::parse has to succeed first, so the refusal under test comes from fromJson.
TEST_P(BadEventJson, IsRefusedSayingWhy) {
    InputEvent e;
    std::string error;
    EXPECT_FALSE(platform::fromJson(json::parse(GetParam().text), e, &error));
    EXPECT_NE(error.find(GetParam().mention), std::string::npos) << error;
}

// Script events keep the limits of script lines: an axis value of 7 is outside -1..1, and "tap" is
// refused for a key although a button accepts it. Other cases leave out a needed field or give it
// the wrong type.
INSTANTIATE_TEST_SUITE_P(
    Events, BadEventJson,
    ::testing::Values(BadEventCase{"not an object", "[1]", "object"}, BadEventCase{"key without down", R"({"key":"w"})", "down"},
                      BadEventCase{"stick with text", R"({"stick":["a",1]})", "[x, y]"},
                      BadEventCase{"right stick with one number", R"({"right_stick":[0.5]})", "right stick"},
                      BadEventCase{"pointer with a negative id", R"({"pointer":-1,"phase":"down","at":[0,0]})", "id"},
                      BadEventCase{"pointer phase unknown", R"({"pointer":0,"phase":"hover","at":[0,0]})", "phase"},
                      BadEventCase{"script verb unknown", R"({"script":"teleport","name":"x"})", "teleport"},
                      BadEventCase{"script axis out of range", R"({"script":"axis","name":"Vertical","value":7})", "-1..1"},
                      BadEventCase{"script key tapped", R"({"script":"key","name":"w","press":"tap"})", "down or up"},
                      BadEventCase{"script button without a name", R"({"script":"button","press":"tap"})", "name"},
                      BadEventCase{"focus as a word", R"({"focus":"yes"})", "true or false"},
                      BadEventCase{"nothing known", R"({"mouse":1})", "unknown input event"}),
    testsupport::NameFromLabel{});

// Starts each test in a scene with one bare object. The tests that replay or restore build a
// second engine or input system beside it.
class InputRecording : public uitest::UiFixture {
protected:
    void SetUp() override {
        uitest::UiFixture::SetUp();
        load(R"({"objects":[{"name":"World"}]})");
    }
    // Parses the text and hands the script to the input system. A failed ASSERT returns from this
    // helper alone, so the test goes on without a script but is already marked as failed.
    void script(const std::string& text) {
        platform::InputScript s;
        std::string error;
        ASSERT_TRUE(platform::parseInputScript(text, "test.script", s, &error)) << error;
        input->setScript(std::move(s));
    }
};

TEST_F(InputRecording, TheObserverSeesDeviceEventsThenScriptLinesInOrder) {
    std::vector<std::string> seen;
    // Events are kept as text, so that a mismatch prints readable lines.
    input->setEventObserver([&](const InputEvent& e) { seen.push_back(platform::toJson(e).dump()); });
    // The script is set before the device events are queued, yet its lines are expected after
    // them. The quit is not due until time 5, so one step must not report it.
    script("0 axis Vertical 1\n0 button Jump tap\n5 quit\n");
    input->queueKey("W", true);
    input->queuePointer(0, PointerSample::Kind::Down, {10, 20});
    step();
    // nlohmann::json sorts an object's keys by name, which is why "down" stands before "key"
    // whatever order they were set in. The queued "W" is seen as "w", so a recording holds
    // normalized names.
    const std::vector<std::string> want = {R"({"down":true,"key":"w"})", R"({"at":[10.0,20.0],"phase":"down","pointer":0})",
                                           R"({"name":"Vertical","script":"axis","value":1.0})",
                                           R"({"name":"Jump","press":"tap","script":"button"})"};
    EXPECT_EQ(seen, want);
}

TEST_F(InputRecording, AFeedReplacesTheDevicesAndTheScript) {
    script("0 axis Vertical 1\n");
    // The feed is asked for events frame by frame, and the counter makes it press Space in the
    // first frame alone.
    int frames = 0;
    input->setEventFeed([&](std::vector<InputEvent>& out) {
        if (frames++ == 0) out.push_back(key("space", true));
    });
    // Queued after the feed is in place and before the step, so it would be applied in this frame
    // if devices were still listened to.
    input->queueKey("d", true);  // a device event during a replay: set aside
    step();
    EXPECT_TRUE(input->getButton("Jump")) << "the fed Space holds Jump";
    EXPECT_FALSE(input->getKey("d"));
    EXPECT_FLOAT_EQ(input->getAxis("Vertical"), 0.0f) << "the script does not run under a feed";
    EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), 0.0f);
}

// What the game reads in a frame, as one comparable line.
std::string readings(const InputSystem& in) {
    // Holds edges and motion as well as held states: an event that arrives a frame early or late
    // may leave the held state alike later on, but "jumpDown" or "mouseDelta" would differ in that
    // frame.
    json j = {{"h", in.getAxis("Horizontal")}, {"v", in.getAxis("Vertical")},  {"jump", in.getButton("Jump")},
              {"jumpDown", in.getButtonDown("Jump")}, {"r", in.getKey("r")},   {"rDown", in.getKeyDown("r")},
              {"padA", in.getPadButton("a")},        {"pads", in.padConnected()}, {"mouse", {in.mousePosition().x, in.mousePosition().y}},
              {"fire", in.getButton("Fire")},
              {"camera", {in.getAxis("CameraHorizontal"), in.getAxis("CameraVertical")}},
              {"mouseRight", in.getKey("mouse right")},   {"mouseDelta", {in.mouseDelta().x, in.mouseDelta().y}},
              {"enter", in.getKey("return")},            {"enterDown", in.getKeyDown("return")},
              {"run", in.getButton("Run")},              {"runDown", in.getButtonDown("Run")}};
    // Samples are listed in their order with id, phase and position, so two moves in one frame
    // that were swapped or merged would show.
    json pointers = json::array();
    for (const PointerSample& p : in.pointerSamples()) pointers.push_back({p.id, static_cast<int>(p.kind), p.position.x, p.position.y});
    j["pointers"] = pointers;
    return j.dump();
}

// The input of a few frames, frame by frame: keyboard, pad, pointer and script input, the
// camera's right stick, the right mouse button with the mouse's motion, the run key held, and
// a press held over a scene load (built before frame `kLoadAt`), released after it.
constexpr int kFrames = 18;
// The load comes before this frame's step. Return goes down in frame 10, so it is held over the
// load, and it comes up in frame 14, so its press in frame 15 is a new one.
constexpr int kLoadAt = 12;
// Queues the device events of frame f; a frame not named here, such as 0 or 9, gets none. The
// comma operator runs its parts from left to right, so events within a frame arrive in the order
// written.
void queueFrame(InputSystem& in, int f) {
    if (f == 1) in.queueKey("d", true), in.queuePadConnected(true);
    if (f == 2) in.queuePadButton("a", true), in.queuePadStick({0.2f, 0.9f});
    if (f == 3) in.queuePointer(0, PointerSample::Kind::Down, {100, 200}), in.queuePointer(0, PointerSample::Kind::Move, {110, 210});
    if (f == 4) in.queuePointer(0, PointerSample::Kind::Up, {110, 210}), in.queueKey("d", false);
    // Gone and back within one frame: the count of pads ends where it was, so a replay can match
    // only if both events are recorded in order.
    if (f == 5) in.queuePadConnected(false), in.queuePadConnected(true);
    if (f == 6) in.queuePadRightStick({0.9f, -0.5f}), in.queueKey("mouse right", true);
    // The pointer was left at (110, 210). These moves add (20, -20) and (-5, -10), so the frame's
    // motion is (15, -30), the value checked below.
    if (f == 7) in.queuePointer(0, PointerSample::Kind::Move, {130, 190}), in.queuePointer(0, PointerSample::Kind::Move, {125, 180});
    if (f == 8) in.queueKey("mouse right", false), in.queuePadRightStick({0.0f, 0.0f}), in.queueKey("left shift", true);
    if (f == 10) in.queueKey("return", true);
    if (f == 12) in.queueKey("left shift", false), in.queueKey("left shift", true);  // pressed again while the scene is built
    if (f == 14) in.queueKey("return", false);
    if (f == 15) in.queueKey("return", true);
}

// Plays the same frames twice, first from devices and script while recording, then from the
// recording in a new engine, and compares the readings frame by frame.
TEST_F(InputRecording, AFedCopyReadsTheSameEveryFrame) {
    // One list of events for each frame, and an empty list where nothing happened, so the index in
    // here is the frame number.
    std::vector<std::vector<InputEvent>> recorded;
    auto run = [&](bool feed) {
        // A key mapping is not an event and so is not in the recording; both runs have to set it
        // up themselves.
        input->mapKey("left shift", "Run");
        std::vector<std::string> frames;
        for (int f = 0; f < kFrames; ++f) {
            // Added before the load and the step, because the observer writes into the last list
            // and needs this frame's to exist.
            if (!feed) recorded.emplace_back();
            // Loads before this frame's input is queued, so the shift pressed in frame 12 arrives
            // while the scene is built.
            if (f == kLoadAt) load(R"({"objects":[{"name":"Next"}]})", "next");
            if (feed) input->queueKey("a", true);  // the devices of the replaying machine change nothing
            else queueFrame(*input, f);
            step();
            frames.push_back(readings(*input));
        }
        return frames;
    };
    // Belongs to the first input system. The second one gets a feed and no observer, so the
    // recording does not grow during the replay.
    input->setEventObserver([&](const InputEvent& e) { recorded.back().push_back(e); });
    // The replay is given no script: these lines reach it as recorded script events, in the frames
    // where they first ran.
    script("0.05 axis Vertical -0.5\n0.05 button Fire tap\n0.1 key r down\n0.12 key r up\n");
    const std::vector<std::string> original = run(false);
    // These checks on the first run make sure that it really contains the motion and the carried
    // presses; without them two equal but empty runs would pass.
    EXPECT_NE(original[7].find(R"("mouseDelta":[15.0,-30.0])"), std::string::npos) << original[7];
    EXPECT_NE(original[kLoadAt - 1].find(R"("enter":true)"), std::string::npos) << "held before the load";
    EXPECT_NE(original[kLoadAt].find(R"("enter":false)"), std::string::npos) << "carried into the new scene: up";
    EXPECT_NE(original[kLoadAt].find(R"("run":false)"), std::string::npos) << "pressed while it was built: up";
    // Return came up in frame 14, which ended its being carried, so this press gives an edge like
    // any other.
    EXPECT_NE(original[15].find(R"("enterDown":true)"), std::string::npos) << "pressed again in the new scene";

    // A second engine fed the recording, frame by frame.
    makeEngine();
    // The fixture's pointer has to move to the new engine's input system, since run and the feed
    // below work through it.
    input = &engine->addSystem(std::make_unique<InputSystem>(false));
    load(R"({"objects":[{"name":"World"}]})");
    std::size_t frame = 0;
    // Set after the first scene is loaded, as the observer was in the first run, so frame 0 lines
    // up in both. at() throws if the feed is asked for more frames than were recorded.
    input->setEventFeed([&](std::vector<InputEvent>& out) { out = recorded.at(frame++); });
    const std::vector<std::string> replayed = run(true);
    // Compared frame by frame, so a failure names the first frame in which the two runs part.
    for (int f = 0; f < kFrames; ++f) EXPECT_EQ(replayed[f], original[f]) << "frame " << f;
}

TEST_F(InputRecording, ACheckpointAtASceneStartCarriesItsHeldPressesAsTheRunDid) {
    // What the recorder does at a scene start: the state is saved after the old scene's
    // teardown and before the new one is built; a replay restores it and builds the scene.
    input->queueKey("return", true);
    // Pushed fully one way on the y axis. The camera axis has the opposite sign, so -1 here is
    // read as 1.0 at the end of the test.
    input->queuePadRightStick({0.0f, -1.0f});
    // Applies the queued events, so Return is held, and not just waiting, when the state is saved.
    step();
    input->setPlayHeld(true);
    json atSceneStart;
    // Saved before the load. Marking presses as carried happens when the new scene starts, so the
    // restored system has to do it for itself in its own load.
    input->saveState(atSceneStart);
    load(R"({"objects":[{"name":"Next"}]})", "next");
    step();
    // Taken after the new scene's first frame; the restored run must read the same at that point.
    const std::string live = readings(*input);

    makeEngine();
    input = &engine->addSystem(std::make_unique<InputSystem>(false));
    load(R"({"objects":[{"name":"World"}]})");
    // Lets the second engine run a frame of its own first, so the restore has to replace a state
    // already in use.
    step();
    std::string error;
    ASSERT_TRUE(input->restoreState(atSceneStart, &error)) << error;
    // The same load the live run made after saving; it marks the restored Return as carried and
    // ends the held play.
    load(R"({"objects":[{"name":"Next"}]})", "next");
    step();
    EXPECT_EQ(readings(*input), live);
    EXPECT_FALSE(input->getKey("return")) << "the Enter held over the load presses nothing";
    EXPECT_FALSE(input->playHeld()) << "the new scene starts with play running";
    EXPECT_FLOAT_EQ(input->getAxis("CameraVertical"), 1.0f) << "the camera stick is no press: it still turns the view";
}

// Fills the state with as many kinds of input as it can, then checks that save, restore and save
// again give the same JSON and that the restored copy goes on like the live one.
TEST_F(InputRecording, ACheckpointPutsEveryHeldInputBack) {
    // A mapping outside the default table, so "Smash" exists in the fresh system only if the
    // checkpoint brings it.
    input->mapKey("e", "Smash");
    input->queueKey("e", true);
    input->queueKey("left", true);
    input->queuePadConnected(true);
    input->queuePadButton("a", true);
    input->queuePadStick({0.0f, -1.0f});
    input->queuePointer(0, PointerSample::Kind::Move, {5, 6});
    input->queueFocus(false);
    // A touch press is held under a source number of its own, counted from kTouchBase, beside
    // those of keys and pads.
    input->setTouchButton("Fire", platform::kTouchBase, true);
    input->queuePadRightStick({0.5f, 0.0f});
    input->queueKey("return", true);
    // Gives the Vertical axis a second source, so that the stick and the script compete for it
    // after the restore.
    script("0 axis Vertical 0.25\n0 button Boost tap\n");
    step();
    load(R"({"objects":[{"name":"Next"}]})", "next");  // Enter, Smash and the rest now carried
    input->queueKey("c", true);                          // and this arrives while it is built
    // Set after the load, because a new scene starts with play running and would clear it.
    input->setPlayHeld(true);
    json saved;
    // At this point some presses are carried and "c" is still queued, so the state holds both
    // sorts.
    input->saveState(saved);

    InputSystem fresh(false);
    std::string error;
    ASSERT_TRUE(fresh.restoreState(saved, &error)) << error;
    EXPECT_FALSE(fresh.windowFocused()) << "a replay from here starts in the background, as the run was";
    json again;
    fresh.saveState(again);
    // A part that restoreState dropped would be missing from the second save, so this one
    // comparison covers the fields not read one by one below.
    EXPECT_EQ(again, saved);
    EXPECT_TRUE(fresh.playHeld());
    // Held play would itself turn the buttons and axes neutral. Letting play run shows that they
    // are up because their presses are carried.
    fresh.setPlayHeld(false);
    EXPECT_FALSE(fresh.getButton("Smash")) << "bindings come back with what they hold, carried presses up";
    EXPECT_FALSE(fresh.getKey("return"));
    EXPECT_FALSE(fresh.getKey("left"));
    EXPECT_FLOAT_EQ(fresh.getAxis("Horizontal"), 0.0f) << "a carried key steers nothing";
    // A stick is not a press and is not carried, so it still steers. Full up gives 1.0, and that
    // wins over the smaller 0.25.
    EXPECT_FLOAT_EQ(fresh.getAxis("Vertical"), 1.0f) << "the stick up beats the script's 0.25";
    // The figure fits a dead zone of 0.2 with the rest stretched back to the full range: (0.5 -
    // 0.2) / (1 - 0.2) = 0.375.
    EXPECT_FLOAT_EQ(fresh.getAxis("CameraHorizontal"), 0.375f) << "half right, less the dead zone";
    EXPECT_FALSE(fresh.getPadButton("a"));
    EXPECT_FALSE(fresh.getButton("Fire")) << "even a finger's press is carried over the load";
    EXPECT_TRUE(fresh.padConnected());
    EXPECT_EQ(fresh.mousePosition(), glm::vec2(5, 6));
    EXPECT_FALSE(fresh.getButtonDown("Fire")) << "edges belong to the frame they happened in";
    // Its first frame drops what arrived while the scene was built (a replay feeds it the
    // same events), as the live system does.
    fresh.setPlayHeld(true);
    // Steps the live system, which takes the "c" queued during the load. Play is held again in the
    // copy by now, so the two states can be equal.
    step();
    json afterLive;
    input->saveState(afterLive);
    // Given to the copy by hand, in the way a replay feeds it the recorded event.
    fresh.queueKey("c", true);
    // The copy was never added to an engine, so no step reaches it and its frame has to be started
    // directly.
    fresh.frameBegin(*engine);
    json afterRestored;
    fresh.saveState(afterRestored);
    // Equal states one frame later show that the restored carried presses also behave alike, not
    // just that they were stored.
    EXPECT_EQ(afterRestored, afterLive);
    EXPECT_FALSE(input->getKey("c")) << "pressed while the new scene was built";
}

// breakIt spoils a good saved state in one place, so the refusal has one cause; mention is what
// the message must name.
struct BadStateCase {
    const char* label;
    std::function<void(json&)> breakIt;
    const char* mention;
};

class InputBadState : public ::testing::TestWithParam<BadStateCase> {};

// Restoring is all or nothing: a state with one bad part must leave the target as it was.
TEST_P(InputBadState, IsRefusedAndChangesNothing) {
    InputSystem held(false);
    json saved;
    held.saveState(saved);
    // Changes a state the system has just written itself, so everything apart from this edit is
    // valid.
    GetParam().breakIt(saved);
    InputSystem target(false);
    // Makes the target differ from the saved state. A restore that had begun to apply it before
    // failing would lose this mapping and show in the comparison below.
    target.mapKey("e", "Smash");
    json before;
    target.saveState(before);
    std::string error;
    EXPECT_FALSE(target.restoreState(saved, &error));
    EXPECT_NE(error.find(GetParam().mention), std::string::npos) << error;
    json after;
    target.saveState(after);
    // Compares the whole saved form, so a partial change to keys, axes, bindings or pads would be
    // noticed.
    EXPECT_EQ(after, before);
}

// Most cases break a type or leave out a part. The two carried ones are well formed but disagree
// with "keys": a carried press must name a key that is listed and a source that holds it down.
INSTANTIATE_TEST_SUITE_P(States, InputBadState,
                         ::testing::Values(BadStateCase{"missing", [](json& j) { j.erase("input"); }, "missing"},
                                           BadStateCase{"keys not an object", [](json& j) { j["input"]["keys"] = 3; }, "keys"},
                                           BadStateCase{"source not a number", [](json& j) { j["input"]["keys"] = {{"w", {{"kb", true}}}}; }, "source"},
                                           BadStateCase{"axis value not a number", [](json& j) { j["input"]["axes"] = {{"Vertical", {{"1", "up"}}}}; }, "Vertical"},
                                           BadStateCase{"binding not a pair", [](json& j) { j["input"]["key_bindings"] = {{"space"}}; }, "key_bindings"},
                                           BadStateCase{"mouse not a point", [](json& j) { j["input"]["mouse"] = {1}; }, "mouse"},
                                           BadStateCase{"pads negative", [](json& j) { j["input"]["pads"] = -2; }, "pads"},
                                           BadStateCase{"carried missing", [](json& j) { j["input"].erase("carried"); }, "carried"},
                                           BadStateCase{"carried key not held", [](json& j) { j["input"]["carried"]["keys"] = {{"w", {1}}}; }, "\"w\""},
                                           BadStateCase{"carried source holding nothing",
                                                        [](json& j) {
                                                            // Source 1 is listed for "w" but is up, so the
                                                            // carried entry on the next line points at something
                                                            // that holds nothing.
                                                            j["input"]["keys"] = {{"w", {{"1", false}}}};
                                                            j["input"]["carried"]["keys"] = {{"w", {1}}};
                                                        },
                                                        "holds nothing"},
                                           BadStateCase{"play held not a flag", [](json& j) { j["input"]["play_held"] = 1; }, "play_held"},
                                           BadStateCase{"right stick not a point", [](json& j) { j["input"]["right_stick_queued"] = "up"; }, "right_stick_queued"}),
                         testsupport::NameFromLabel{});

}  // namespace
