// PlayFixture: a small gameplay scene around the manager object (level controller, play-state
// controller with its panels, countdown and briefing), with audio, physics and a trace to
// count sounds and time-scale changes. "gameplay" and "mainmenu" are tiny marker scenes so a
// load can be watched to its end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/type_registry.h"
#include "frontend/MainMenu.h"
#include "frontend/levelselection.h"
#include "level/levelmanager.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/physics_system.h"
#include "platform/services/log.h"
#include "platform/services/trace.h"
#include "playcontrol/TimeController.h"
#include "playcontrol/missions.h"
#include "playcontrol/mygamemanager.h"
#include "progress/savedkeys.h"
#include "support/engine_fixture.h"

namespace playtest {

using json = nlohmann::json;

// The id equals the name, which is what lets the components below refer to objects as "#Name".
// Names therefore have to be unique within the scene.
inline json node(const std::string& name, bool active = true) {
    return json{{"name", name}, {"id", name}, {"active", active}};
}

// Both lists default to 40 entries, matching the 40 levels that playScene builds. A test changes
// the entry for the level it starts and leaves the rest.
struct SceneOptions {
    std::vector<int> timeLimits = std::vector<int>(40, 300);  // seconds per level
    std::vector<std::string> statements = std::vector<std::string>(40, "Go!");
};

// The panels the play-state controller shows, by object name.
inline const char* kPanels[] = {"AdsLoading", "SuccessPanel", "FailPanel", "PausePanel",
                                "MissionPanel", "Controls", "TimeUpPanel", "Loading"};

// Builds the scene in three parts: the UI with its panels and texts, the sound sources and forms,
// and last the Manager, whose components refer to the others by id.
inline json playScene(const SceneOptions& o = {}) {
    json objects = json::array();
    json ui = node("UI");
    // uc refers into ui, so children have to be added before ui is pushed into objects. The push
    // copies it, and later additions would not reach the scene.
    json& uc = ui["children"] = json::array();
    // Panels start hidden, so one that is found active was opened during the test.
    for (const char* p : kPanels) uc.push_back(node(p, false));
    json clock = node("Clock");
    // The text "unset" shows whether the clock was ever written. json::array is spelled out
    // because a bare list of pairs would turn into an object.
    clock["components"] = json::array({{{"type", "Text"}, {"text", "unset"}}});
    uc.push_back(clock);
    json brief = node("Briefing");
    brief["components"] = json::array({{{"type", "Text"}, {"text", "unset"}}});
    uc.push_back(brief);
    objects.push_back(ui);

    json warning = node("Timer");
    // The source starts disabled although it is marked playOnAwake. The TimeController below holds
    // its object as timer.
    warning["components"] = json::array({{{"type", "AudioSource"}, {"clip", "warning"}, {"playOnAwake", true}, {"enabled", false}}});
    objects.push_back(warning);
    json typing = node("Typing");
    typing["components"] = json::array({{{"type", "AudioSource"}, {"clip", "typing"}}});
    objects.push_back(typing);
    // The index in the name ties a form to its controls and its camera. The three lists of the
    // levelmanager are filled in the same order, so position i means the same form in each.
    for (int i = 0; i < 4; ++i) {
        objects.push_back(node("Form" + std::to_string(i)));
        objects.push_back(node("FormControls" + std::to_string(i)));
        objects.push_back(node("FormCamera" + std::to_string(i)));
    }

    json lm = {{"type", "levelmanager"}};
    json levels = json::array(), goals = json::array(), targets = json::array(), starts = json::array();
    for (int i = 0; i < 40; ++i) {
        // All 40 levels name the same template, which must match the "level" key under templates
        // at the end. Goal and target are the same everywhere, so results do not depend on the
        // level chosen.
        levels.push_back("level");
        goals.push_back(1000);
        targets.push_back(3);
    }
    lm["levels"] = levels;
    lm["targetcoins"] = goals;
    lm["targets"] = targets;
    for (const char* list : {"players", "controls", "cameras"}) lm[list] = json::array();
    for (int i = 0; i < 4; ++i) {
        lm["players"].push_back("#Form" + std::to_string(i));
        lm["controls"].push_back("#FormControls" + std::to_string(i));
        lm["cameras"].push_back("#FormCamera" + std::to_string(i));
    }

    json gm = {{"type", "mygamemanager"},
               {"dummyAds_Loading", "#AdsLoading"},
               {"successpanel", "#SuccessPanel"},
               {"failpanel", "#FailPanel"},
               {"pausedpanel", "#PausePanel"},
               {"missionpanel", "#MissionPanel"},
               {"gameplaycontrols", "#Controls"},
               {"timeuppanel", "#TimeUpPanel"},
               {"loading", "#Loading"},
               {"buttonSound", "click"}};
    json tc = {{"type", "TimeController"}, {"timeTM", "#Clock"}, {"timeToCompleteLevels", o.timeLimits}, {"timer", "#Timer"}};
    json ms = {{"type", "missions"}, {"typingSound", "#Typing"}, {"missionbottom", "#Briefing"}, {"bottomstatements", o.statements}};

    json manager = node("Manager");
    manager["tag"] = "manager";
    // The controllers share one object, which is why the accessors of the fixture all look on
    // Manager. The double braces around AudioSource make an object; single ones would make an
    // array of two strings.
    manager["components"] = json::array({lm, gm, {{"type", "AudioSource"}}, tc, ms});
    objects.push_back(manager);

    json templates = {{"level", {{"name", "Level"}, {"active", false}}}};
    return json{{"objects", objects}, {"templates", templates}};
}

// SetUp writes the marker scenes, opens the trace and builds the engine around it; start then
// saves the level and loads the play scene. From there a test steps or presses and reads the state
// through the accessors. Sounds are counted from the trace file, events from the recorded
// analytics.
class PlayFixture : public testsupport::EngineFixture {
protected:
    // The process id keeps test programs running side by side out of each other's directories.
    std::filesystem::path scenesDir =
        std::filesystem::temp_directory_path() / ("ironshift-play-" + std::to_string(::getpid()));
    platform::Trace trace;
    std::string traceFile;
    std::vector<std::string> debugLines;

    void SetUp() override {
        app::registerAllTypes();
        std::filesystem::create_directories(scenesDir);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // any load can read it.
        std::ofstream(scenesDir / "gameplay.json") << R"({"objects":[{"name":"NextGameplay"}]})";
        std::ofstream(scenesDir / "mainmenu.json") << R"({"objects":[{"name":"Menu"}]})";
        traceFile = ::testing::TempDir() + "play_trace_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
        // A fatal failure here skips the test body, which would otherwise count sounds in a trace
        // that was never written.
        ASSERT_TRUE(trace.open(traceFile));
        makeEngine(&trace);
        addSystems();
        // The observer captures this fixture, so TearDown has to remove it before the fixture is
        // gone. The line is copied into a string, since a view need not outlast the call.
        platform::DebugLog::setObserver([this](std::string_view line) { debugLines.emplace_back(line); });
        // These values are static and carry over between tests, so they are set here and put back
        // in TearDown.
        levelselection::modeNumTemp = 2;
        TimeController::starttimer = false;
        MainMenu::gameplayback = false;
    }
    void TearDown() override {
        platform::DebugLog::setObserver(nullptr);
        levelselection::modeNumTemp = 0;
        TimeController::starttimer = false;
        MainMenu::gameplayback = false;
        EngineFixture::TearDown();
        // The scene files go last, after the base class has finished its own teardown, because the
        // build list points to them.
        std::filesystem::remove_all(scenesDir);
    }

    // Kept apart from SetUp because systems and build list belong to one engine and must be added
    // again whenever a new one is made.
    void addSystems() {
        engine->addSystem(std::make_unique<platform::AudioSystem>(false));
        engine->addSystem(std::make_unique<platform::PhysicsSystem>());
        engine->setBuildList({{"gameplay", (scenesDir / "gameplay.json").string()},
                              {"mainmenu", (scenesDir / "mainmenu.json").string()}});
    }

    // A fresh engine like the fixture's, but with no advertising service.
    void makeEngineWithoutAds() {
        makeEngine(&trace, false);
        addSystems();
    }

    // Saves the level as the menus would and opens the scene (one frame: every start has run).
    void start(int level = 5, int unlocked = 5, const SceneOptions& o = {}) {
        // Both values must be in the store before the load, so that they are there when the
        // scene's components start.
        store.setInt(savedkeys::selectedlevel, level);
        store.setInt(savedkeys::unlockedlevels, unlocked);
        // The name differs from "gameplay" and "mainmenu", so framesUntilScene can tell when a
        // load has replaced this scene.
        load(playScene(o).dump(), "gameplay-test");
        step(1);
    }

    // The object is looked up on each call and not checked for null. Once a marker scene has
    // loaded there is no Manager, so these accessors must not be used any more.
    mygamemanager& gm() { return *obj("Manager")->getComponent<mygamemanager>(); }
    levelmanager& lm() { return *obj("Manager")->getComponent<levelmanager>(); }
    TimeController& tc() { return *obj("Manager")->getComponent<TimeController>(); }
    missions& ms() { return *obj("Manager")->getComponent<missions>(); }
    // Returns a reference to the live text. Copy it to compare the value before and after a step.
    const std::string& text(const std::string& path) { return obj(path)->getComponent<platform::Text>()->text; }
    bool active(const std::string& name) {
        // Panels are found under UI by their bare name, while objects such as Form0 are found by
        // the second lookup. A name that matches neither fails the test and returns false, so a
        // typing error does not pass as inactive.
        platform::SceneObject* s = engine->scene().findPath("UI/" + name);
        if (!s) s = engine->scene().findPath(name);
        EXPECT_NE(s, nullptr) << name;
        return s && s->activeInHierarchy();
    }
    double timeScale() { return engine->time().timeScale(); }
    // Adding 0.5 rounds to the nearest frame. 0.3 / 0.1 comes out just below 3 and would be cut to
    // 2 without it. Less than half a frame runs no step at all.
    void stepSeconds(double seconds, double dt = 0.01) { step(static_cast<int>(seconds / dt + 0.5), dt); }
    // Runs the named operation of the controller inside a frame, as a button would.
    void press(const std::string& op, platform::OpArg arg = {}) {
        // invoke only queues the operation with no delay; the step that follows runs it.
        gm().invoke(op, 0.0, std::move(arg));
        step(1);
    }

    // Every sound started so far with that clip.
    int soundsOf(const std::string& clip) {
        // The file is read from the top on each call, so the result is a total for the whole test.
        // To count the sounds of one action, take the difference of two calls.
        int n = 0;
        std::ifstream in(traceFile);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            const json j = json::parse(line);
            // The empty defaults let records without a kind or clip pass as no match instead of
            // throwing.
            if (j.value("kind", "") == "sound" && j.value("clip", "") == clip) ++n;
        }
        return n;
    }
    // How often an event was logged.
    int events(const std::string& name) {
        // Counts exact matches of the name among all events recorded so far, so this too is a
        // running total.
        return static_cast<int>(std::count(analytics.events().begin(), analytics.events().end(), name));
    }
    // Steps until the scene is replaced (or a limit); the number of frames it took.
    int framesUntilScene(const std::string& name, int limit = 120) {
        int frames = 0;
        // The limit ends the wait if the scene never comes. A result of 120 can mean arrival on
        // the last frame or none at all, so check the scene name as well; 0 means it was already
        // there.
        while (engine->scene().name() != name && frames < limit) {
            step(1);
            ++frames;
        }
        return frames;
    }
};

}  // namespace playtest
