// The bot's cost per frame: what it takes to look, think and steer, timed inside real frames
// of the gameplay scene (headless, every system but drawing) while it plays a level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/build_list.h"
#include "app/type_registry.h"
#include "autoplay/Autoplay.h"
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

// The bot with a stopwatch round its frame.
class TimedBot : public autoplay::Autoplay {
public:
    using Autoplay::Autoplay;
    double lastSeconds = 0.0;
    void frameBegin(Engine& engine) override {
        const auto t0 = std::chrono::steady_clock::now();
        Autoplay::frameBegin(engine);
        lastSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

struct Playing {
    MemoryStore store;
    ContentLibrary content{IRONSHIFT_SOURCE_CONTENT_DIR};
    std::unique_ptr<Engine> engine;
    TimedBot* bot = nullptr;

    explicit Playing(int level) {
        app::registerAllTypes();
        store.setInt("selectedlevel", level);
        EngineServices s;
        s.store = &store;
        engine = std::make_unique<Engine>(content, s);
        engine->setBuildList(app::sceneBuildList());
        auto& input = engine->addSystem(std::make_unique<InputSystem>(false));
        auto ui = std::make_unique<UISystem>(&input);
        ui->setScreenSize({1280, 720});
        bot = &engine->addSystem(std::make_unique<TimedBot>(input, *ui));  // between the input and the UI, as in the game
        engine->addSystem(std::move(ui));
        engine->addSystem(std::make_unique<PhysicsSystem>());
        engine->addSystem(std::make_unique<AnimationSystem>());
        engine->addSystem(std::make_unique<AudioSystem>(false));
        engine->addSystem(std::make_unique<RenderSystem>(nullptr));
        std::string error;
        if (!engine->startWith("gameplay", &error)) throw std::runtime_error(error);
        engine->stepFrames(150, 1.0 / 60);  // the briefing, Start, under way
    }
};

// One iteration: one 60 Hz frame of play; the time counted is the bot's part of it.
void botFrames(benchmark::State& state, int level) {
    Playing p(level);
    double worst = 0.0;
    for (auto _ : state) {
        p.engine->step(1.0 / 60);
        state.SetIterationTime(p.bot->lastSeconds);
        worst = std::max(worst, p.bot->lastSeconds);
    }
    state.counters["worst_ms"] = worst * 1000.0;
}

void AutoplayFrameCar(benchmark::State& state) { botFrames(state, 3); }
void AutoplayFrameRobot(benchmark::State& state) { botFrames(state, 1); }
void AutoplayFrameTiger(benchmark::State& state) { botFrames(state, 2); }
BENCHMARK(AutoplayFrameCar)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(AutoplayFrameRobot)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(AutoplayFrameTiger)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(AutoplayFrameTiger)->Name("AutoplayFrameTigerBeforeTheWin")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(150);

}  // namespace

BENCHMARK_MAIN();
