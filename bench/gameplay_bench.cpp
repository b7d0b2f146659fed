// Gameplay frame cost: the real gameplay scene, headless, every system but drawing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/build_list.h"
#include "app/type_registry.h"
#include "headless_engine.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/input/input_system.h"
#include "platform/paths/path_follower.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_system.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

// Marks the split points of a frame (the order is in engine.h): the behaviours' physics hooks
// end where the physics world's step begins; their frame steps, scheduled calls and routines
// run between the world's step and the animators.
struct Split {
    Clock::time_point frameBegin, hooksDone, worldDone, framesDone;
};
struct MarkBeforePhysics : EngineSystem {
    Split* s;
    explicit MarkBeforePhysics(Split* split) : s(split) {}
    void frameBegin(Engine&) override { s->frameBegin = Clock::now(); }
    void physicsStep(Engine&, double) override { s->hooksDone = Clock::now(); }
    void afterRoutines(Engine&) override { s->framesDone = Clock::now(); }
};
struct MarkAfterPhysics : EngineSystem {
    Split* s;
    explicit MarkAfterPhysics(Split* split) : s(split) {}
    void physicsStep(Engine&, double) override { s->worldDone = Clock::now(); }
};

struct Gameplay {
    MemoryStore store;
    ContentLibrary content{IRONSHIFT_SOURCE_CONTENT_DIR};
    std::unique_ptr<Engine> engine;
    InputSystem* input = nullptr;
    Split split;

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
        engine->addSystem(std::make_unique<MarkBeforePhysics>(&split));
        engine->addSystem(std::make_unique<PhysicsSystem>());
        engine->addSystem(std::make_unique<MarkAfterPhysics>(&split));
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

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A level in play: level state.range(0) is started and the player waits at the start for
// state.range(1) seconds, then each iteration is one frame of exactly one 50 Hz step (five
// seconds of them). Level 40 is the busiest: twelve enemies in its sequence (one in play at a
// time), seventeen traffic cars (three armed) and a drone swarm; at 10 s the armed car of the
// start's block is coming round to the player's car, the first soldier is walking down the
// road and the swarm is dropping; at 40 s the soldier stands and fires, the armed car is
// stopped behind the player's car firing too, and two swarm drones hover. Level 33 at 15 s:
// the tiger waits where five of its traffic cars lap the blocks round it.
void GameplayStepLevel(benchmark::State& state) {
    Gameplay g(static_cast<int>(state.range(0)));
    g.engine->stepFrames(25, 0.02);  // the briefing is up: Enter starts the mission
    g.input->queueKey("return", true);
    g.engine->stepFrames(5, 0.02);
    g.input->queueKey("return", false);
    g.engine->stepFrames(static_cast<int>(state.range(1) * 50), 0.02);
    // What is going on as the measured steps begin.
    int engaged = 0, cars = 0;
    Scene& scene = g.engine->scene();
    for (SceneObject* o : scene.findAllWithTag("Enemy"))
        if (auto* f = o->getComponent<PathFollower>()) engaged += f->isPaused();
    for (SceneObject* o : scene.findAllWithTag("TrafficCar")) cars += o->activeInHierarchy();
    state.counters["objects"] = static_cast<double>(scene.objectCount());
    state.counters["enemies_engaged"] = engaged;
    state.counters["cars_in_play"] = cars;
    state.counters["swarm"] = static_cast<double>(scene.countWithTag("Extra"));
    double behaviours = 0, physics = 0;
    for (auto _ : state) {
        g.engine->step(0.02);
        const Split& s = g.split;
        behaviours += ms(s.hooksDone - s.frameBegin) + ms(s.framesDone - s.worldDone);
        physics += ms(s.worldDone - s.hooksDone);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["behaviours_ms"] = behaviours / n;
    state.counters["physics_ms"] = physics / n;
}
BENCHMARK(GameplayStepLevel)->Args({40, 10})->Args({40, 40})->Args({33, 15})->Iterations(250)->Unit(benchmark::kMillisecond);

// A load as the player gets it: the scene built, then its first frame, where the level
// controller starts and makes the level from its template (read and checked on its first use).
// `split` sums the two parts' wall time.
struct LoadSplit {
    double buildMs = 0, firstFrameMs = 0;
    void report(benchmark::State& state) const {
        const double n = static_cast<double>(state.iterations());
        state.counters["build_ms"] = buildMs / n;
        state.counters["first_frame_ms"] = firstFrameMs / n;
    }
};
void loadGameplay(Engine& engine, benchmark::State& state, LoadSplit& split) {
    const Clock::time_point begin = Clock::now();
    std::string error;
    if (!engine.startWith("gameplay", &error)) state.SkipWithError(error.c_str());
    const Clock::time_point built = Clock::now();
    engine.step(1.0 / 60);
    split.buildMs += ms(built - begin);
    split.firstFrameMs += ms(Clock::now() - built);
}

// Building the gameplay scene from its file again (the next level, a restart): the file is
// read and compared with the one parsed and checked before, the old scene torn down, the
// level's template copied again. The level is state.range(0).
void GameplaySceneLoad(benchmark::State& state) {
    Gameplay g(static_cast<int>(state.range(0)));
    g.engine->step(1.0 / 60);  // the level's template is read the first time, before the measured loads
    LoadSplit split;
    for (auto _ : state) loadGameplay(*g.engine, state, split);
    split.report(state);
    state.counters["objects"] = static_cast<double>(g.engine->scene().objectCount());
}
BENCHMARK(GameplaySceneLoad)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

// The first load of the gameplay scene in a process: nothing read or checked before.
void GameplaySceneLoadFirst(benchmark::State& state) {
    app::registerAllTypes();
    double objects = 0;
    LoadSplit split;
    for (auto _ : state) {
        state.PauseTiming();
        {
            bench::HeadlessEngine h;
            h.store.setInt("selectedlevel", static_cast<int>(state.range(0)));
            h.engine->setBuildList(app::sceneBuildList());
            state.ResumeTiming();
            loadGameplay(*h.engine, state, split);
            state.PauseTiming();
            objects = static_cast<double>(h.engine->scene().objectCount());
        }
        state.ResumeTiming();
    }
    split.report(state);
    state.counters["objects"] = objects;
}
BENCHMARK(GameplaySceneLoadFirst)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
