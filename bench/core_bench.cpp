// Engine core benchmarks: scheduled calls, activation of a large tree, frame steps.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/content/content_library.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/store/memory_store.h"

using namespace platform;

namespace {

struct Counter : Component {
    int calls = 0;
    void Tick() { ++calls; }
};
struct Stepper : Component {
    float acc = 0.0f;
    void onFrame() override { acc += 1.0f; }
};

// Runs from each World constructor, and one process builds many Worlds, so the static flag keeps
// the two types from being added to the registry twice. Counter's Tick is also registered as an
// operation, which is what lets the scheduling benchmarks reach it by name.
void registerBenchTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Registry::instance().add<Counter>("BenchCounter").op("Tick", &Counter::Tick);
    Registry::instance().add<Stepper>("BenchStepper");
}

// The engine is declared last, so it is destroyed first, while the store and content it was built
// on still exist. Keep that order.
struct World {
    MemoryStore store;
    ContentLibrary content{"."};
    std::unique_ptr<Engine> engine;
    World() {
        registerBenchTypes();
        EngineServices s;
        s.store = &store;
        engine = std::make_unique<Engine>(content, s);
        auto parsed = content.parseText(R"({"objects":[]})", "bench.json");
        std::string error;
        engine->startWithParsed("bench", parsed, &error);
    }
};

// Schedule 100,000 calls spread over one second, then run them all.
void ScheduleAndRun100k(benchmark::State& state) {
    World w;
    SceneObject& o = w.engine->scene().createObject("counter");
    Counter& c = o.addComponent<Counter>();
    // Looked up once, outside the timed loop, so the name search is not part of this figure;
    // InvokeByName passes the name on each call.
    const Operation* op = findOperation(c.typeInfo(), "Tick");
    for (auto _ : state) {
        const double now = w.engine->time().time();
        // The times wrap every 1,000 calls, so 100 calls share each millisecond: i = 2500 is due
        // at now + 0.5. The latest is now + 0.999, so running up to now + 2.0 leaves none queued
        // for the next iteration.
        for (int i = 0; i < 100000; ++i) w.engine->scheduler().schedule(now + (i % 1000) * 0.001, c, *op, {});
        w.engine->scheduler().runDue(now + 2.0);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    benchmark::DoNotOptimize(c.calls);
}
BENCHMARK(ScheduleAndRun100k)->Unit(benchmark::kMillisecond);

// Schedule by name through the component, as game code does.
void InvokeByName(benchmark::State& state) {
    World w;
    SceneObject& o = w.engine->scene().createObject("counter");
    Counter& c = o.addComponent<Counter>();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) c.invoke("Tick", 0.0);
        w.engine->scheduler().runDue(w.engine->time().time() + 1.0);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(InvokeByName);

// Deactivate and reactivate a tree of 1,000 objects (10 x 10 x 10) with one component each.
void ActivateTree1000(benchmark::State& state) {
    World w;
    SceneObject& root = w.engine->scene().createObject("root");
    for (int a = 0; a < 10; ++a) {
        SceneObject& x = w.engine->scene().createObject("a", &root);
        for (int b = 0; b < 10; ++b) {
            SceneObject& y = w.engine->scene().createObject("b", &x);
            // Nine leaves under each of the 100 middle nodes make 1 + 10 + 100 + 900 = 1,011
            // objects; only the 900 leaves carry a Counter.
            for (int c = 0; c < 9; ++c) w.engine->scene().createObject("c", &y).addComponent<Counter>();
        }
    }
    for (auto _ : state) {
        root.setActive(false);
        root.setActive(true);
    }
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<long>(w.engine->scene().objectCount()));
}
BENCHMARK(ActivateTree1000)->Unit(benchmark::kMicrosecond);

// One frame of 5,000 behaviours with a frame step.
void Frame5000Behaviours(benchmark::State& state) {
    World w;
    for (int i = 0; i < 5000; ++i) w.engine->scene().createObject("s").addComponent<Stepper>();
    // An untimed frame first, so work done only on a behaviour's first frame stays out of the
    // measurement.
    w.engine->step(1.0 / 60);
    for (auto _ : state) w.engine->step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(Frame5000Behaviours)->Unit(benchmark::kMicrosecond);

// Teardown of a scene of N top-level objects with one behaviour each (a scene change or exit).
void TeardownRoots(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Teardown uses up the scene, so each iteration needs a new World, built with the clock
        // paused.
        auto w = std::make_unique<World>();
        for (int i = 0; i < n; ++i) w->engine->scene().createObject("r").addComponent<Stepper>();
        state.ResumeTiming();
        w->engine->scene().teardown();
        state.PauseTiming();
        // Destroyed explicitly while paused; left to the end of the scope, the engine's
        // destruction would be timed.
        w.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// With teardown linear in n, the second size takes about ten times as long at the same items per
// second.
BENCHMARK(TeardownRoots)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
