// Scene loading: held activation, the frame boundary, what survives a load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/engine_fixture.h"
#include "support/probe.h"

using namespace platform;
using namespace testsupport;

namespace {

// A scene folder of its own, so tests do not depend on the game's content.
class SceneLoads : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folders.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ironshift-scenes-" + std::to_string(::getpid()));
    MemoryStore store;
    AppControl app;
    std::unique_ptr<ContentLibrary> content;
    // Declared last so that it is destroyed first: it is built on the content library and holds
    // pointers to the store and the app.
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        registerProbeTypes();
        probeLog().clear();
        std::filesystem::create_directories(dir / "scenes");
        write("scenes/one.json", R"({"objects":[{"name":"One","components":[{"type":"Probe","label":"one","stepHooks":false}]}]})");
        write("scenes/two.json", R"({"objects":[{"name":"Two","components":[{"type":"Probe","label":"two","stepHooks":false}]}]})");
        // Parses as JSON but sets a field the Probe does not have, so it fails as a scene and not
        // as a file.
        write("scenes/bad.json", R"({"objects":[{"name":"Bad","components":[{"type":"Probe","nope":1}]}]})");
        content = std::make_unique<ContentLibrary>(dir);
        EngineServices s;
        s.store = &store;
        s.app = &app;
        engine = std::make_unique<Engine>(*content, s);
        // Scenes are asked for by these names or by position counted from 0, so index 1 is "two"
        // and index 9 is out of range.
        engine->setBuildList({{"one", "scenes/one.json"}, {"two", "scenes/two.json"}, {"bad", "scenes/bad.json"}});
        std::string error;
        ASSERT_TRUE(engine->startWith("one", &error)) << error;
        engine->step(1.0 / 60);
    }
    void TearDown() override {
        // The engine goes while the content library and the folder it reads from still exist.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // The folder must exist already.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    // Steps until the parse finished (it runs on another thread).
    void stepUntilParsed(SceneLoad& load) {
        // Progress 0.9 means parsed but not yet activated. The frame limit and the failure check
        // keep a broken load from hanging the test.
        for (int i = 0; i < 500 && load.progress() < 0.9f && !load.failed(); ++i) engine->step(1.0 / 60);
    }
};

TEST_F(SceneLoads, HeldActivationSitsAtPointNineUntilAllowed) {
    auto load = engine->loadSceneAsync("two");
    load->allowSceneActivation = false;
    stepUntilParsed(*load);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    // Thirty more frames show that the hold does not time out.
    engine->stepFrames(30, 1.0 / 60);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(engine->scene().name(), "one") << "the outgoing scene keeps running";
    load->allowSceneActivation = true;
    // Permission alone switches nothing; the change of scene happens in the next step.
    engine->step(1.0 / 60);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine->scene().name(), "two");
}

TEST_F(SceneLoads, NeverActivatesOnTheFrameTheLoadBegins) {
    // Begun by a behaviour in the middle of a frame, with the file already parsed.
    std::shared_ptr<SceneLoad> load;
    Probe* p = engine->scene().findPath("One")->getComponent<Probe>();
    auto inFrame = [&]() -> Routine {
        // Code before the first wait would run inside startRoutine, outside any frame. This wait
        // moves the load into the middle of a step.
        co_await nextFrame();
        load = engine->loadSceneAsync("two");
        // Blocks until the parse is over, so the frame boundary is the only thing left that can
        // hold activation back.
        load->waitUntilParsed();
    };
    p->startRoutine(inFrame());
    engine->step(1.0 / 60);
    ASSERT_TRUE(load);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f) << "parsed in the frame it began";
    EXPECT_EQ(engine->scene().name(), "one") << "but not activated in that frame";
    engine->step(1.0 / 60);
    EXPECT_EQ(engine->scene().name(), "two");
}

TEST_F(SceneLoads, CompletesOnAFrozenGame) {
    // A load must not depend on game time, or a game paused at scale 0 could never change scene.
    engine->setTimeScale(0.0);
    auto load = engine->loadSceneAsync(1);
    for (int i = 0; i < 500 && !load->isDone(); ++i) engine->step(1.0 / 60);
    EXPECT_TRUE(load->isDone());
}

TEST_F(SceneLoads, OutgoingObjectsAreDisabledAndDestroyedWhileStaticsSurvive) {
    static Ref<Probe> instance;  // like a game singleton kept in a static
    static int survivor = 0;
    // Assigned here and not in the declaration, because a static is initialised only once while
    // the scene is new for each test.
    instance = engine->scene().findPath("One")->getComponent<Probe>();
    survivor = 7;
    probeLog().clear();
    engine->loadScene("two");
    engine->step(1.0 / 60);
    // The old scene is fully disabled and destroyed before anything in the new one is created, so
    // the two never overlap in the log.
    EXPECT_EQ(probeLog(), (std::vector<std::string>{"one:disabled", "one:destroyed", "two:created", "two:enabled"}));
    EXPECT_FALSE(instance) << "a destroyed singleton reads as none";
    EXPECT_EQ(survivor, 7);
    EXPECT_EQ(engine->scene().findPath("One"), nullptr);
    // The store belongs to the fixture and the engine only points to it, so replacing scenes does
    // not touch it.
    store.setInt("kept", 1);
    engine->loadScene("one");
    engine->step(1.0 / 60);
    EXPECT_EQ(store.getInt("kept"), 1) << "the store outlives scenes";
}

// Asks the engine for its scene while the scene goes away, as game code may.
struct TeardownSpawner : Component {
    // Runs in the middle of teardown and adds an object to the scene being left.
    void onDisable() override { engine().scene().createObject("made while leaving").addComponent<Probe>().label = "late"; }
    // The result does not matter; the lookup just has to work while objects are being destroyed
    // around it.
    void onDestroy() override { (void)engine().scene().findWithTag("manager"); }
};

TEST_F(SceneLoads, CallbacksDuringTeardownReachTheOutgoingSceneSafely) {
    engine->scene().findPath("One")->addComponent<TeardownSpawner>();
    probeLog().clear();
    engine->loadScene("two");
    engine->step(1.0 / 60);
    EXPECT_EQ(engine->scene().name(), "two");
    // The Probe made in onDisable carries the label "late", so any callback it logged under that
    // name would show up here.
    EXPECT_EQ(logged("late:"), std::vector<std::string>{}) << "an object made while leaving never activates";
    EXPECT_EQ(engine->scene().findPath("made while leaving"), nullptr);
}

TEST_F(SceneLoads, ABadSceneIsRefusedAndTheCurrentOneStays) {
    auto load = engine->loadSceneAsync("bad");
    for (int i = 0; i < 500 && !load->failed(); ++i) engine->step(1.0 / 60);
    ASSERT_TRUE(load->failed());
    // The message has to lead a content author to the fault: the file, the path of the object in
    // the scene and the field name.
    EXPECT_NE(load->error().find("scenes/bad.json"), std::string::npos) << load->error();
    EXPECT_NE(load->error().find("/Bad"), std::string::npos) << load->error();
    EXPECT_NE(load->error().find("nope"), std::string::npos) << load->error();
    EXPECT_EQ(engine->scene().name(), "one");
    EXPECT_NE(engine->scene().findPath("One"), nullptr);
}

TEST_F(SceneLoads, UnknownScenesFailCleanly) {
    // No step is needed: a scene that is not in the build list comes back already failed, whether
    // asked for by name, by index or by something shaped like a path.
    EXPECT_TRUE(engine->loadSceneAsync("nowhere")->failed());
    EXPECT_TRUE(engine->loadSceneAsync(9)->failed());
    EXPECT_TRUE(engine->loadSceneAsync("../etc/passwd")->failed());
    std::string error;
    EXPECT_FALSE(engine->startWith("nowhere", &error));
    EXPECT_NE(error.find("nowhere"), std::string::npos);
}

}  // namespace
