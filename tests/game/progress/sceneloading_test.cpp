// The held-activation load: the frames it takes, a frozen game, the menu's extra frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/store/memory_store.h"
#include "progress/sceneloading.h"

using namespace platform;

namespace {

struct Starter : Component {};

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
    s.startRoutine(progress::heldActivationLoad("b", menuVariant), "LoadYourAsyncScene");
    int frames = 0;
    while (engine->scene().name() == "a" && frames < 600) {
        engine->step(1.0 / 60);
        ++frames;
    }
    EXPECT_EQ(engine->scene().name(), "b");
    EXPECT_GE(frames, menuVariant ? 3 : 2) << "never on the frame the load begins";
    EXPECT_EQ(engine->routines().running(), 0u) << "the routine went with its scene";
}

INSTANTIATE_TEST_SUITE_P(SceneLoading, HeldLoad, ::testing::Bool());

}  // namespace
