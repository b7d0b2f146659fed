// Combat cost: the real gameplay scene, headless, with 200 projectiles in flight and 20
// explosions a second, each leaving four debris bodies for 3 s; and the same scene with every
// building of the city broken at once. Each iteration is one 50 Hz step of physics and
// behaviours (no UI, no rendering), against the same scene at rest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/build_list.h"
#include "app/type_registry.h"
#include "combat/BuildingDisable.h"
#include "combat/WeaponLauncher.h"
#include "combat/breakbuilding.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/memory_store.h"

using namespace platform;
using nlohmann::json;

namespace {

constexpr double kStep = 0.02;
constexpr int kGuns = 10;      // each fires 10 rounds a second that fly 2 s: 200 in flight
constexpr int kMortars = 4;    // each fires 5 shells a second that burst after 0.5 s: 20 a second

json launcherObject(const std::string& name, glm::vec3 p, glm::vec3 euler, json fields) {
    fields["type"] = "WeaponLauncher";
    fields["selected"] = true;  // it looks for targets every frame, as a fighting unit's does
    fields["targetTags"] = {"Enemy"};
    return {{"name", name}, {"position", {p.x, p.y, p.z}}, {"rotation", {euler.x, euler.y, euler.z}},
            {"components", json::array({fields})}};
}

// The whole file: its own templates are not in `doc`, which holds the other members only.
json gameplay() {
    app::registerAllTypes();  // the check reads the registry
    ContentLibrary lib{IRONSHIFT_SOURCE_CONTENT_DIR};
    auto parsed = lib.parseFile("scenes/gameplay.json");
    if (std::string error = lib.check(*parsed); !error.empty()) throw std::runtime_error(error);
    return parsed->wholeDocument();
}

// The gameplay scene file with the bench's templates and launchers added to it.
json armedGameplay() {
    json doc = gameplay();
    json& t = doc["templates"];
    t["bench-round"] = {{"name", "Round"}, {"tag", "Projectile"},
                        {"components", json::array({{{"type", "Rigidbody"}, {"useGravity", false}, {"mass", 0.05}},
                                                    {{"type", "SphereCollider"}, {"radius", 0.12}},
                                                    {{"type", "Damage"}, {"TimeActive", 2.0}}})}};
    t["bench-shell"] = {{"name", "Shell"}, {"tag", "Projectile"},
                        {"components", json::array({{{"type", "Rigidbody"}, {"mass", 5}},
                                                    {{"type", "SphereCollider"}, {"radius", 0.2}},
                                                    {{"type", "Damage"}, {"Explosive", true}, {"ExplosionRadius", 8},
                                                     {"ExplosionForce", 4000}, {"TimeActive", 0.5}, {"Effect", "bench-debris"},
                                                     {"LifeTimeEffect", 3.0}}})}};
    json pieces = json::array();
    for (int i = 0; i < 4; ++i)
        pieces.push_back({{"name", "Piece"}, {"position", {0.5 * (i % 2) - 0.25, 0.5 * (i / 2), 0.3 * i - 0.45}},
                          {"components", json::array({{{"type", "Rigidbody"}, {"mass", 20}},
                                                      {{"type", "BoxCollider"}, {"size", {0.4, 0.3, 0.5}}}})}});
    t["bench-debris"] = {{"name", "Debris"}, {"children", pieces}};

    json guns = {{"name", "BenchGuns"}, {"children", json::array()}};
    for (int i = 0; i < kGuns; ++i) {
        const float yaw = 36.0f * i;
        guns["children"].push_back(launcherObject("Gun" + std::to_string(i), {-60.0f + 12.0f * i, 90, 40}, {0, yaw, 0},
                                                  {{"projectile", "bench-round"}, {"fireInterval", 0.1}, {"muzzleSpeed", 60},
                                                   {"spread", 2}}));
    }
    for (int i = 0; i < kMortars; ++i) {
        const float x = i % 2 ? 40.0f : -40.0f, z = i / 2 ? 100.0f : -20.0f;
        guns["children"].push_back(launcherObject("Mortar" + std::to_string(i), {x, 45, z}, {90, 0, 0},
                                                  {{"projectile", "bench-shell"}, {"fireInterval", 0.2}, {"muzzleSpeed", 15},
                                                   {"spread", 35}}));
    }
    doc["objects"].push_back(guns);
    return doc;
}

struct CombatScene {
    MemoryStore store;
    ContentLibrary content{IRONSHIFT_SOURCE_CONTENT_DIR};
    std::unique_ptr<Engine> engine;
    std::vector<WeaponLauncher*> launchers;

    explicit CombatScene(const json& doc = armedGameplay()) {
        app::registerAllTypes();
        Random::seed(5);
        store.setInt("selectedlevel", 1);
        EngineServices s;
        s.store = &store;
        engine = std::make_unique<Engine>(content, s);
        engine->setBuildList(app::sceneBuildList());
        engine->addSystem(std::make_unique<InputSystem>(false));
        engine->addSystem(std::make_unique<PhysicsSystem>());
        engine->addSystem(std::make_unique<AnimationSystem>());
        engine->addSystem(std::make_unique<AudioSystem>(false));
        auto parsed = content.parseText(doc.dump(), "gameplay-bench.json");
        std::string error;
        if (!engine->startWithParsed("gameplay", parsed, &error)) throw std::runtime_error(error);
        if (SceneObject* guns = engine->scene().find("BenchGuns")) launchers = guns->getComponentsInChildren<WeaponLauncher>(false);
    }

    void step() {
        for (WeaponLauncher* l : launchers) l->Fire();
        engine->step(kStep);
    }
    int rootsNamed(const char* name) const {
        int n = 0;
        for (SceneObject* r : engine->scene().roots()) n += r->name() == name;
        return n;
    }
};

// Breaks every standing building of the city in this step; how many broke.
int breakEveryBuilding(CombatScene& c) {
    int n = 0;
    for (SceneObject* b : c.engine->scene().findAllWithTag("building")) n += combat::breakBuilding(*b);
    return n;
}

int debrisBodies(CombatScene& c) {
    int n = 0;
    for (SceneObject* r : c.engine->scene().roots())
        if (r->getComponent<BuildingDisable>()) n += static_cast<int>(r->getComponentsInChildren<Rigidbody>(false).size());
    return n;
}

void report(benchmark::State& state, CombatScene& c) {
    state.counters["rounds"] = c.rootsNamed("Round");
    state.counters["shells"] = c.rootsNamed("Shell");
    state.counters["debris"] = 4.0 * c.rootsNamed("Debris");
    state.counters["bodies"] = static_cast<double>(c.engine->system<PhysicsSystem>()->bodyCount());
    state.counters["objects"] = static_cast<double>(c.engine->scene().objectCount());
}

// 200 rounds in flight, 20 bursts a second and their debris: 4 s of warm-up reach the steady state.
void CombatStep(benchmark::State& state) {
    CombatScene c;
    if (c.launchers.size() != kGuns + kMortars) state.SkipWithError("launchers missing");
    for (int i = 0; i < 200; ++i) c.step();
    for (auto _ : state) c.step();
    report(state, c);
}
BENCHMARK(CombatStep)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// The same fire with no launcher looking for targets: what the target search costs.
void CombatStepNoAiming(benchmark::State& state) {
    CombatScene c;
    for (WeaponLauncher* l : c.launchers) l->selected = false;
    for (int i = 0; i < 200; ++i) c.step();
    for (auto _ : state) c.step();
    report(state, c);
}
BENCHMARK(CombatStepNoAiming)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// The same scene and launchers, nobody firing.
void QuietStep(benchmark::State& state) {
    CombatScene c;
    c.launchers.clear();
    for (int i = 0; i < 200; ++i) c.step();
    for (auto _ : state) c.step();
    report(state, c);
}
BENCHMARK(QuietStep)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// Every building broken in one step: each heap of debris falls, settles and rests until it is
// cleared at 10 s. Timing starts `from` seconds after the break, for the benchmark's fixed
// count of steps; the worst single step is reported beside the mean.
void brokenCity(benchmark::State& state, double from) {
    static const json doc = gameplay();
    CombatScene c(doc);
    c.launchers.clear();
    for (int i = 0; i < 100; ++i) c.step();  // the level under way
    const int broken = breakEveryBuilding(c);
    for (int i = 0; i < static_cast<int>(from / kStep); ++i) c.step();
    double worst = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        c.step();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["buildings"] = broken;
    state.counters["debris_bodies"] = debrisBodies(c);
    state.counters["bodies"] = static_cast<double>(c.engine->system<PhysicsSystem>()->bodyCount());
    state.counters["worst_ms"] = worst;
}

// The first two seconds: 710 pieces falling and landing on each other at once.
void AllBuildingsBrokenFalling(benchmark::State& state) { brokenCity(state, 0.0); }
BENCHMARK(AllBuildingsBrokenFalling)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(3);

// From 2 s to 9.5 s: the heaps settling and at rest, until just before they are cleared.
void AllBuildingsBrokenSettling(benchmark::State& state) { brokenCity(state, 2.0); }
BENCHMARK(AllBuildingsBrokenSettling)->Unit(benchmark::kMillisecond)->Iterations(375)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
