// Physics step cost: 1,000 dynamic boxes, 200 static buildings and 20 driven cars at
// 50 Hz, stepped through the engine (behaviours, sync, write-back, events) and as the
// same world in raw Bullet with no behaviours.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "headless_engine.h"
#include "peer_scenes.h"
#include "platform/content/content_library.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle/car_controller.h"
#include "platform/physics/vehicle/wheel_collider.h"

namespace {

// Times physics steps of 0.02 s in three benchmarks. Layout gives the engine world and the raw
// Bullet world the same start positions; each world is built once before its timed loop and then
// stepped on, so an iteration depends on those before it. Sizes, masses and wheel positions have
// to agree in both builders, or the two times no longer compare the same work. The pile benchmark
// builds a new engine in each iteration with the timer paused, and hands the times of each timed
// step to PartTotals, which reports averages.
constexpr int kBoxes = 1000, kBuildings = 200, kCars = 20;
constexpr int kSteps = 500;  // 10 s of play: boxes fall, pile up and mostly come to rest

// The generator has a fixed seed, so both worlds start from identical positions.
struct Layout {
    std::vector<glm::vec3> boxes, buildings, cars;
    Layout() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        // Twenty columns by ten rows, 40 m apart: i = 0 stands at (-380, 10, -180) and i = 199 at
        // (380, 10, 180). The centre height of 10 is half the 20 m box, so each building rests on
        // the ground.
        for (int i = 0; i < kBuildings; ++i) buildings.push_back({(i % 20 - 10) * 40.0f + 20, 10, (i / 20 - 5) * 40.0f + 20});
        // Boxes in 40 piles of 25 between the buildings.
        for (int i = 0; i < kBoxes; ++i) {
            const int pile = i / 25, level = i % 25;
            // Level 0 starts at y = 1 and level 24 at 26.2. The 1.05 spacing leaves a gap of 0.05
            // between 1 m crates, so none overlap at the start, and the random shift of up to 0.2
            // either way makes the stacks uneven.
            boxes.push_back({(pile % 8 - 4) * 40.0f + u(rng) * 0.2f, 1.0f + level * 1.05f, (pile / 8 - 2) * 40.0f + u(rng) * 0.2f});
        }
        for (int i = 0; i < kCars; ++i) cars.push_back({(i % 5 - 2) * 40.0f, 0.6f, (i / 5 - 2) * 40.0f - 20.0f});
    }
};

// The order matters: rawBullet steers wheels 0 and 1, drives 2 and 3, and takes a positive z to
// mean a front wheel.
const glm::vec3 kWheels[4] = {{0.8f, 0.35f, 1.35f}, {-0.8f, 0.35f, 1.35f}, {0.8f, 0.35f, -1.3f}, {-0.8f, 0.35f, -1.3f}};

void engineWorld(benchmark::State& state) {
    platform::registerPhysicsTypes(platform::Registry::instance());
    platform::ContentLibrary content(IRONSHIFT_SOURCE_CONTENT_DIR);
    platform::Engine engine(content, {});
    auto& physics = engine.addSystem(std::make_unique<platform::PhysicsSystem>());
    platform::Scene& s = engine.scene();
    const Layout L;
    s.createObject("Ground").addComponent<platform::TerrainCollider>().setFlat(2000.0f);
    for (glm::vec3 b : L.buildings) {
        auto& o = s.createObject("Building");
        o.transform().setPosition(b);
        o.addComponent<platform::BoxCollider>().setSize({12, 20, 12});
    }
    for (glm::vec3 b : L.boxes) {
        auto& o = s.createObject("Crate");
        o.transform().setPosition(b);
        // The size is left at the collider's default; the raw world's crate is a 1 m cube, so the
        // two match only while the default is that too.
        o.addComponent<platform::BoxCollider>();
        o.addComponent<platform::Rigidbody>().setMass(20);
    }
    std::vector<platform::CarController*> cars;
    for (glm::vec3 c : L.cars) {
        auto& car = s.createObject("Car");
        car.transform().setPosition(c);
        car.addComponent<platform::Rigidbody>().setMass(1200);
        auto& body = car.addComponent<platform::BoxCollider>();
        body.setSize({1.8f, 0.6f, 4.2f});
        body.setCenter({0, 0.55f, 0});
        for (glm::vec3 w : kWheels) {
            auto& o = s.createObject("Wheel", &car);
            o.transform().setLocalPosition(w);
            o.addComponent<platform::WheelCollider>();
        }
        cars.push_back(&car.addComponent<platform::CarController>());
    }
    // Read after the setup, so the steps counter covers the timed loop alone and shows whether
    // each engine.step(0.02) ran one physics step.
    const std::uint64_t before = physics.stepCount();
    for (auto _ : state) {
        for (auto* car : cars) car->setInput({0.6f, 0.7f, 0.0f});  // circling
        engine.step(0.02);
    }
    state.counters["steps"] = static_cast<double>(physics.stepCount() - before);
    state.counters["bodies"] = static_cast<double>(physics.bodyCount());
}

void rawBullet(benchmark::State& state) {
    // The world keeps pointers to these four, so they are declared before it and destroyed after
    // it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    const Layout L;
    // Declared before the bodies so that it outlives them: a body only points at its shape, and
    // one shape serves all the buildings or all the crates.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // A mass of 0 makes the body static and leaves its inertia at zero.
    auto add = [&](btCollisionShape* shape, float mass, const btTransform& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        auto b = std::make_unique<btRigidBody>(info);
        // The transform has to be set before the body is added, because the world computes its
        // bounds for the broadphase at that moment.
        b->setWorldTransform(at);
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
        return bodies.back().get();
    };
    btTransform at = btTransform::getIdentity();
    // The same ground as the engine's flat TerrainCollider: a plane.
    shapes.push_back(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f));
    add(shapes.back().get(), 0, at);
    // Bullet takes half extents, so (6, 10, 6) is the engine's 12 x 20 x 12 building.
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(6, 10, 6)));
    btCollisionShape* building = shapes.back().get();
    for (glm::vec3 b : L.buildings) add(building, 0, btTransform(btQuaternion::getIdentity(), {b.x, b.y, b.z}));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    btCollisionShape* crate = shapes.back().get();
    for (glm::vec3 b : L.boxes) add(crate, 20, btTransform(btQuaternion::getIdentity(), {b.x, b.y, b.z}));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.1f)));
    btCollisionShape* chassis = shapes.back().get();
    std::vector<std::unique_ptr<btDefaultVehicleRaycaster>> casters;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    for (glm::vec3 c : L.cars) {
        // A Bullet box is centred on its body, while the engine's collider sits 0.55 above the
        // car's origin; the body is raised by that much, from 0.6 to 1.15.
        btRigidBody* body = add(chassis, 1200, btTransform(btQuaternion::getIdentity(), {c.x, c.y + 0.55f, c.z}));
        // A chassis that fell asleep would no longer be moved by its wheels' forces.
        body->setActivationState(DISABLE_DEACTIVATION);
        casters.push_back(std::make_unique<btDefaultVehicleRaycaster>(&world));
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 29;
        // addWheel copies these values into each wheel, so they must be set before the wheels are
        // added.
        tuning.m_suspensionDamping = tuning.m_suspensionCompression = 5.4f;
        tuning.m_frictionSlip = 1.6f;
        tuning.m_maxSuspensionForce = 1e7f;
        auto v = std::make_unique<btRaycastVehicle>(tuning, body, casters.back().get());
        v->setCoordinateSystem(0, 1, 2);
        // In the chassis frame the suspension starts at 0.35 - 0.55 - 0.35 = -0.55, which is 0.6
        // above the ground at the start. The ray is rest length plus radius, 0.2 + 0.35 = 0.55
        // long, so it ends 0.05 short of the ground and the car first drops onto its wheels.
        for (glm::vec3 w : kWheels) v->addWheel({w.x, w.y - 0.55f - 0.35f, w.z}, {0, -1, 0}, {-1, 0, 0}, 0.2f, 0.35f, tuning, w.z > 0);
        world.addAction(v.get());
        vehicles.push_back(std::move(v));
    }
    for (auto _ : state) {
        for (auto& v : vehicles) {
            v->applyEngineForce(2500, 2);
            v->applyEngineForce(2500, 3);
            v->setSteeringValue(0.3f, 0);
            v->setSteeringValue(0.3f, 1);
        }
        // With zero substeps allowed, Bullet takes exactly one step of the time given instead of
        // collecting time for fixed steps, so an iteration is one step.
        world.stepSimulation(0.02f, 0, 0.02f);
    }
    // Vehicles and bodies are destroyed before the world, being declared after it, so it must let
    // go of them first or its destructor would reach freed bodies.
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
}

// The parts of the steps timed, summed, printed as microseconds per step (us_...).
struct PartTotals {
    platform::StepTimes sum;
    void add(const platform::StepTimes& t) {
        sum.push += t.push;
        sum.prepare += t.prepare;
        sum.bounds += t.bounds;
        sum.broadPhase += t.broadPhase;
        sum.narrowPhase += t.narrowPhase;
        sum.islands += t.islands;
        sum.solve += t.solve;
        sum.integrate += t.integrate;
        sum.writeBack += t.writeBack;
        sum.events += t.events;
    }
    void report(benchmark::State& state, double steps) const {
        // Without steps there is nothing to average, and the division below would be by zero.
        if (steps <= 0) return;
        const std::pair<const char*, double> parts[] = {
            {"us_push", sum.push},         {"us_prepare", sum.prepare},     {"us_bounds", sum.bounds},
            {"us_broad", sum.broadPhase},  {"us_narrow", sum.narrowPhase},  {"us_islands", sum.islands},
            {"us_solve", sum.solve},       {"us_integrate", sum.integrate}, {"us_writeback", sum.writeBack},
            {"us_events", sum.events},     {"us_physics", sum.total()},
        };
        for (const auto& [name, us] : parts) state.counters[name] = us / steps;
    }
};

}  // namespace

// The side-by-side physics pile while it is awake: from the first landings (step 50) to the
// last body falling asleep (about step 160), on range(0) threads. Each iteration is a fresh
// pile; the time is per step. Pin it (taskset) to as many cores as threads to compare.
void PileAwakeSteps(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    platform::registerPhysicsTypes(platform::Registry::instance());
    std::uint64_t steps = 0;
    PartTotals parts;
    for (auto _ : state) {
        state.PauseTiming();
        {
            bench::HeadlessEngine h(platform::PhysicsOptions{threads});
            std::string error;
            auto parsed = h.content.parseText(R"({"objects":[]})", "pile.json");
            h.engine->startWithParsed("pile", parsed, &error);
            bench::buildPile(h.engine->scene(), true);
            for (int i = 0; i < 50; ++i) h.engine->step(0.02);  // falling
            state.ResumeTiming();
            for (int i = 0; i < 110; ++i) {
                h.engine->step(0.02);
                // Holds the latest step only, so it has to be read after every step.
                parts.add(h.physics->lastStepTimes());
            }
            // Paused before the block closes, so that tearing down the engine is not timed; the
            // timer must run again before the loop goes on.
            state.PauseTiming();
            steps += 110;
        }
        state.ResumeTiming();
    }
    // Thousands of steps per second, inverted, are milliseconds per step: 110 steps in 0.22 s give
    // 0.11 / 0.22 = 0.5, inverted 2 ms. The benchmark's own time column covers a whole iteration
    // of 110 steps.
    state.counters["ms_per_step"] = benchmark::Counter(static_cast<double>(steps) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["threads"] = threads;
    parts.report(state, static_cast<double>(steps));
}

// The count is fixed because the cost changes as the boxes settle; a different number of
// iterations would average another stretch of play.
BENCHMARK(engineWorld)->Iterations(kSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(rawBullet)->Iterations(kSteps)->Unit(benchmark::kMillisecond);
// Wall time, since the main thread's CPU time would leave out work done on other threads.
BENCHMARK(PileAwakeSteps)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
