// A city block that fights back, headless on one core: 30 armed enemies patrolling their
// paths, 20 traffic cars (four turning tyres each, five with turrets) on four loop roads with
// their yielding volumes, horns and the traffic check, 300 static buildings and 200 loose
// debris bodies. Each iteration is one frame of exactly one 50 Hz physics step. Marker systems
// between the engine's own split the time into behaviours (physics hooks, frame steps and the
// scheduled calls they make), physics (the world step with its events) and animation.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/type_registry.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/random.h"
#include "platform/paths/path_follower.h"
#include "platform/physics/physics_system.h"
#include "platform/services/log.h"
#include "platform/store/memory_store.h"

using namespace platform;
using json = nlohmann::json;

namespace {

using Clock = std::chrono::steady_clock;

json at(const std::string& name, glm::vec3 p) { return {{"name", name}, {"id", name}, {"position", {p.x, p.y, p.z}}}; }
json box(glm::vec3 size) { return {{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}; }

json rectanglePath(const std::string& name, glm::vec3 corner, float w, float d) {
    json p = at(name, corner);
    p["components"] = json::array(
        {{{"type", "WaypointPath"}, {"closed", true}, {"points", json::array({{0, 0, 0}, {w, 0, 0}, {w, 0, d}, {0, 0, d}})}}});
    return p;
}

json moves() {
    auto clip = [](const char* name, float swing) {
        return json{{"name", name}, {"length", 1.0}, {"loop", true},
                    {"tracks", json::array({{{"part", "Legs"}, {"property", "rotation"},
                                             {"keys", json::array({{0, 0, 0, 0}, {0.5, swing, 0, 0}, {1, 0, 0, 0}})}}})}};
    };
    return {{"name", "soldier"}, {"defaultState", "idle"},
            {"clips", json::array({clip("runclip", 35.0f), clip("idleclip", 3.0f)})},
            {"states", json::array({{{"name", "idle"}, {"clip", "idleclip"}}, {{"name", "run"}, {"clip", "runclip"}}})}};
}

void arm(json& unit, const std::string& name, const std::string& targetTag) {
    unit["components"].push_back({{"type", "WeaponController"}, {"TargetTag", json::array({targetTag})}});
    json gun = at(name + "Gun", {0, 1.5f, 0.5f});
    gun["components"] = json::array({{{"type", "WeaponLauncher"}, {"projectile", "bullet"}, {"fireInterval", 0.5},
                                      {"range", 70}, {"targetTags", json::array({targetTag})}}});
    unit["children"].push_back(gun);
}

json cityScene(bool trafficCheck) {
    json objects = json::array();
    json ground = at("Ground", {0, 0, 0});
    ground["components"] = json::array({{{"type", "TerrainCollider"}, {"size", 2000}}});
    objects.push_back(ground);

    // The four forms; the robot stands where four patrols and two roads meet.
    json forms = at("Forms", {0, 0, 0});
    forms["children"] = json::array();
    for (const char* f : {"Robot", "Tiger", "Car", "FlyingCar"}) {
        json form = at(f, {200, 1, 160});
        form["tag"] = "Player";
        form["components"] = json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                                          {{"type", "CapsuleCollider"}, {"radius", 0.5}, {"height", 2.0}}});
        forms["children"].push_back(form);
    }
    objects.push_back(forms);
    json start = at("Start", {200, 1, 160});
    objects.push_back(start);

    // 300 buildings on a 20 x 15 grid of blocks.
    for (int i = 0; i < 300; ++i) {
        json b = at("Building" + std::to_string(i), {float(i % 20) * 24.0f + 6.0f, 8, float(i / 20) * 24.0f + 6.0f});
        b["tag"] = "building";
        b["components"] = json::array({box({10, 16, 10})});
        objects.push_back(b);
    }
    // 200 pieces of debris dropped in 20 heaps across the streets.
    for (int i = 0; i < 200; ++i) {
        const int heap = i / 10;
        json d = at("Debris" + std::to_string(i),
                    {float(heap % 5) * 96.0f + 18.0f + float(i % 2), 1.0f + float(i % 10) * 1.1f, float(heap / 5) * 72.0f + 18.0f});
        d["components"] = json::array({box({0.8f, 0.8f, 0.8f}), {{"type", "Rigidbody"}, {"mass", 20}}});
        objects.push_back(d);
    }

    // 30 enemies, each walking its own 30 m square; a third of them towers that tilt.
    for (int i = 0; i < 30; ++i) {
        const std::string n = "Enemy" + std::to_string(i);
        const glm::vec3 corner{float(i % 6) * 80.0f + 4.0f, 0.0f, float(i / 6) * 80.0f + 4.0f};
        objects.push_back(rectanglePath(n + "Path", corner, 30, 30));
        json e = at(n, corner);
        e["tag"] = "Enemy";
        e["components"] = json::array({{{"type", "objstopass"}},
                                       {{"type", i % 3 == 2 ? "enemywatch1" : "enemywatch"}},
                                       {{"type", "PathFollower"}, {"path", "#" + n + "Path"}, {"speed", 3.0}},
                                       {{"type", "Rigidbody"}, {"isKinematic", true}},
                                       {{"type", "CapsuleCollider"}, {"radius", 0.5}, {"height", 2.0}},
                                       {{"type", "Animator"}, {"controller", moves()}},
                                       {{"type", "DamageManager"}, {"HP", 300}}});
        e["children"] = json::array({at(n + "Legs", {0, 0.5f, 0})});
        e["children"][0]["name"] = "Legs";
        arm(e, n, "Player");
        objects.push_back(e);
    }

    // 20 traffic cars, five on each of four loop roads.
    json cars = json::array(), paths = json::array();
    for (int r = 0; r < 4; ++r) {
        const std::string road = "Road" + std::to_string(r);
        objects.push_back(rectanglePath(road, {float(r % 2) * 240.0f + 18.0f, 0.05f, float(r / 2) * 180.0f + 18.0f}, 200, 150));
        for (int k = 0; k < 5; ++k) {
            const std::string n = road + "Car" + std::to_string(k);
            json car = at(n, {0, 0, 0});
            car["tag"] = "TrafficCar";
            car["components"] = json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                                             box({2, 1.5f, 4}),
                                             {{"type", "PathFollower"}, {"path", "#" + road}, {"speed", 9.0},
                                              {"startDistance", 140.0f * float(k)}},
                                             {{"type", "AudioSource"}},
                                             {{"type", "playhorn"}, {"impact", "horn"}, {"horn1", "#" + n}},
                                             {{"type", "DamageManager"}, {"HP", 200}}});
            json front = at(n + "Front", {0, 0.75f, 4});
            front["components"] = json::array({{{"type", "BoxCollider"}, {"size", {3, 2, 3}}, {"isTrigger", true}},
                                               {{"type", "avoidtrafic"}, {"horn", "#" + n}, {"car", "#" + n}}});
            car["children"] = json::array({front});
            for (int t = 0; t < 4; ++t) {
                json tyre = at(n + "Tyre" + std::to_string(t), {t % 2 ? 1.0f : -1.0f, 0.4f, t < 2 ? 1.3f : -1.3f});
                tyre["components"] = json::array({{{"type", "rotatetyre"}, {"mycar", "#" + n + "Front"}}});
                car["children"].push_back(tyre);
            }
            if (k == 0) {  // one armed car per road
                car["components"].push_back({{"type", "trafficwatch"},
                                             {"target", json::array({"#Robot", "#Tiger", "#Car", "#FlyingCar"})},
                                             {"selectedgun", "#" + n + "Turret"}});
                car["children"].push_back(at(n + "Turret", {0, 2, 0}));
                arm(car, n, "Player");
            }
            objects.push_back(car);
            cars.push_back("#" + n);
            paths.push_back("#" + road);
        }
    }

    auto refs = [](std::initializer_list<const char*> ids) {
        json a = json::array();
        for (const char* id : ids) a.push_back(std::string("#") + id);
        return a;
    };
    json manager = at("Manager", {0, 0, -50});
    manager["tag"] = "manager";
    json none4 = json::array({nullptr, nullptr, nullptr, nullptr});
    manager["components"] = json::array({{{"type", "levelmanager"}, {"players", refs({"Robot", "Tiger", "Car", "FlyingCar"})},
                                          {"controls", none4}, {"cameras", none4}, {"levels", json::array({nullptr})},
                                          {"playerpos", refs({"Start"})}, {"targetcoins", json::array({1000000})},
                                          {"targets", json::array({100})}},
                                         });
    if (trafficCheck) manager["components"].push_back({{"type", "objopener2"}, {"cars", cars}, {"paths", paths}});
    // First in the file, so the enemies created after it find it.
    objects.insert(objects.begin(), manager);

    json bullet = {{"name", "Bullet"}, {"tag", "Projectile"},
                   {"components", json::array({{{"type", "Rigidbody"}, {"useGravity", false}, {"mass", 0.05}},
                                               {{"type", "SphereCollider"}, {"radius", 0.12}},
                                               {{"type", "Damage"}, {"Damage", 5}, {"TimeActive", 1.5}}})}};
    return {{"objects", objects}, {"templates", {{"bullet", bullet}}}};
}

// Marks the split points of a frame (see the order in engine.h).
struct Split {
    Clock::time_point frameBegin, hooksDone, worldDone, framesDone, animDone;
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
    void afterRoutines(Engine&) override { s->animDone = Clock::now(); }
};

struct City {
    MemoryStore store;
    ContentLibrary content{IRONSHIFT_SOURCE_CONTENT_DIR};
    std::unique_ptr<Engine> engine;
    Split split;

    explicit City(bool trafficCheck) {
        app::registerAllTypes();
        Random::seed(5);
        store.setInt("selectedlevel", 1);
        EngineServices s;
        s.store = &store;
        engine = std::make_unique<Engine>(content, s);
        engine->addSystem(std::make_unique<AudioSystem>(false));
        engine->addSystem(std::make_unique<MarkBeforePhysics>(&split));
        engine->addSystem(std::make_unique<PhysicsSystem>());
        engine->addSystem(std::make_unique<MarkAfterPhysics>(&split));
        engine->addSystem(std::make_unique<AnimationSystem>());
        // The level controller asks for panels and HUD this scene does not have.
        diag::setObserver([](diag::Severity, std::string_view, std::string_view) {});
        auto parsed = content.parseText(cityScene(trafficCheck).dump(), "enemies_bench");
        std::string error;
        if (!engine->startWithParsed("city", parsed, &error)) throw std::runtime_error(error);
    }
    ~City() { diag::setObserver(nullptr); }
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The three workloads.
enum Mode { kInPlay = 0, kAllDriving = 1, kDebrisFalling = 2 };

// One frame of one 50 Hz step. In play: after 4 s of settling (debris asleep, patrols under
// way), with the traffic check switching off the cars far from the player as the game does.
// All driving: the same without the check, every car on the road. Debris falling: the first
// 200 steps after the load, every car driving and the debris still coming down.
void CityStep(benchmark::State& state) {
    const auto mode = static_cast<Mode>(state.range(0));
    City c(mode == kInPlay);
    if (mode != kDebrisFalling) c.engine->stepFrames(200, 0.02);
    double behaviours = 0, physics = 0, animation = 0;
    for (auto _ : state) {
        c.engine->step(0.02);
        const Split& s = c.split;
        behaviours += ms(s.hooksDone - s.frameBegin) + ms(s.framesDone - s.worldDone);
        physics += ms(s.worldDone - s.hooksDone);
        animation += ms(s.animDone - s.framesDone);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["behaviours_ms"] = behaviours / n;
    state.counters["physics_ms"] = physics / n;
    state.counters["animation_ms"] = animation / n;
    int engaged = 0, bullets = 0, carsOn = 0;
    for (SceneObject* r : c.engine->scene().roots()) {
        bullets += r->name() == "Bullet";
        carsOn += r->compareTag("TrafficCar") && r->activeSelf();
        if (r->compareTag("Enemy"))
            if (auto* f = r->getComponent<PathFollower>()) engaged += f->isPaused();
    }
    state.counters["enemies_engaged"] = engaged;
    state.counters["cars_driving"] = carsOn;
    state.counters["bullets"] = bullets;
}
BENCHMARK(CityStep)->Arg(kInPlay)->Arg(kAllDriving)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(CityStep)->Arg(kDebrisFalling)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
