// Combat cost: the real gameplay scene, headless, with 200 projectiles in flight and 20
// explosions a second, each leaving four debris bodies for 3 s. Each iteration is one 50 Hz
// step of physics and behaviours (no UI, no rendering), against the same scene at rest.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/build_list.h"
#include "app/type_registry.h"
#include "combat/WeaponLauncher.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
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

// The gameplay scene file with the bench's templates and launchers added to it.
json armedGameplay() {
    ContentLibrary lib{IRONSHIFT_SOURCE_CONTENT_DIR};
    auto parsed = lib.parseFile("scenes/gameplay.json");
    if (!parsed->error.empty()) throw std::runtime_error(parsed->error);
    json doc = parsed->doc;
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

    CombatScene() {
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
        static const std::string text = armedGameplay().dump();
        auto parsed = content.parseText(text, "gameplay-armed.json");
        std::string error;
        if (!engine->startWithParsed("gameplay", *parsed, &error)) throw std::runtime_error(error);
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

}  // namespace

BENCHMARK_MAIN();
