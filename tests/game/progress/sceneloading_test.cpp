// The held-activation load: the frames it takes, a frozen game, the menu's extra frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/content_library.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/store/memory_store.h"
#include "progress/sceneloading.h"

using namespace platform;

namespace {

// Starts the load from inside a frame (a scheduled call), as a button handler would.
struct Starter : Component {
    void Go(bool menuVariant) { startRoutine(progress::heldActivationLoad("b", menuVariant), "LoadYourAsyncScene"); }
};

class HeldLoad : public ::testing::TestWithParam<bool> {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ironshift-held-" + std::to_string(::getpid()));
    MemoryStore store;
    std::unique_ptr<ContentLibrary> content;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes/a.json") << R"({"objects":[{"name":"A"}]})";
        std::ofstream(dir / "scenes/b.json") << R"({"objects":[{"name":"B"}]})";
        static bool registered = false;
        if (!registered) {
            registered = true;
            Registry::instance().add<Starter>("HeldLoadStarter").op("Go", &Starter::Go);
        }
        content = std::make_unique<ContentLibrary>(dir);
        EngineServices s;
        s.store = &store;
        engine = std::make_unique<Engine>(*content, s);
        std::string error;
        ASSERT_TRUE(engine->startWith("a", &error)) << error;
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

TEST_P(HeldLoad, ActivatesOnAFrameAfterTheLoadBeganEvenWhenFrozen) {
    const bool menuVariant = GetParam();
    engine->setTimeScale(0.0);
    Starter& s = engine->scene().findPath("A")->addComponent<Starter>();
    s.invoke("Go", 0.0, menuVariant);
    int frames = 0;
    while (engine->scene().name() == "a" && frames < 600) {
        engine->step(1.0 / 60);
        ++frames;
    }
    EXPECT_EQ(engine->scene().name(), "b");
    // Begun in frame 1; ready (0.9) at the end of the frame it began; allowed and activated on
    // the next. The menu's variant waits one frame before it begins.
    EXPECT_EQ(frames, menuVariant ? 3 : 2);
    EXPECT_EQ(engine->routines().running(), 0u) << "the routine went with its scene";
}

INSTANTIATE_TEST_SUITE_P(SceneLoading, HeldLoad, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "MainMenuWaitsAFrameFirst" : "BeginsAtOnce"; });

}  // namespace
