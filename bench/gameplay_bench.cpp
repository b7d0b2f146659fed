// Gameplay frame cost: the real gameplay scene, headless, every system but drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/build_list.h"
#include "app/type_registry.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_system.h"

using namespace platform;

namespace {

struct Gameplay {
    MemoryStore store;
    ContentLibrary content{IRONSHIFT_SOURCE_CONTENT_DIR};
    std::unique_ptr<Engine> engine;
    InputSystem* input = nullptr;

    explicit Gameplay(int level) {
        app::registerAllTypes();
        store.setInt("selectedlevel", level);
        EngineServices s;
        s.store = &store;
        engine = std::make_unique<Engine>(content, s);
        engine->setBuildList(app::sceneBuildList());
        input = &engine->addSystem(std::make_unique<InputSystem>(false));
        auto& ui = engine->addSystem(std::make_unique<UISystem>(input));
        ui.setScreenSize({1280, 720});
        engine->addSystem(std::make_unique<PhysicsSystem>());
        engine->addSystem(std::make_unique<AnimationSystem>());
        engine->addSystem(std::make_unique<AudioSystem>(false));
        engine->addSystem(std::make_unique<RenderSystem>(nullptr));  // culls and batches, draws nothing
        std::string error;
        if (!engine->startWith("gameplay", &error)) throw std::runtime_error(error);
    }
};

// Level 3 starts in the car: full throttle down the road, one frame at 60 Hz per iteration.
void GameplayFrameDriving(benchmark::State& state) {
    Gameplay g(3);
    g.input->queueKey("up", true);
    g.engine->stepFrames(120, 1.0 / 60);  // start, settle, get going
    for (auto _ : state) g.engine->step(1.0 / 60);
    state.counters["objects"] = static_cast<double>(g.engine->scene().objectCount());
}
BENCHMARK(GameplayFrameDriving)->Unit(benchmark::kMillisecond);

// Level 1 starts as the walking robot.
void GameplayFrameWalking(benchmark::State& state) {
    Gameplay g(1);
    g.input->queueKey("up", true);
    g.engine->stepFrames(120, 1.0 / 60);
    for (auto _ : state) g.engine->step(1.0 / 60);
}
BENCHMARK(GameplayFrameWalking)->Unit(benchmark::kMillisecond);

// Building the gameplay scene from its file: what a level load costs.
void GameplaySceneLoad(benchmark::State& state) {
    Gameplay g(1);
    for (auto _ : state) {
        std::string error;
        g.engine->startWith("gameplay", &error);
    }
}
BENCHMARK(GameplaySceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
