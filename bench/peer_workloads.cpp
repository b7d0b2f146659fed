// The side-by-side workloads: the same three synthetic scenes the peer engine runs
// (physics pile, 5,000 behaviours, a small level), built from code through the engine's
// public components and run headless with the game's systems. Prints one BUILD and one
// RESULT line in the peer's format so that bench/peer-ab can read both the same way.
//
//   bench_peer_workloads --workload=physics|behaviours|level|empty [--frames=600] [--warmup=60]
//                        [--fire=0] [--verbose=1] [--sleep=0]
//
// Frames advance the clock by exactly 1/60 s; physics steps at 50 Hz (5 steps per 6 frames).
// ms_per_frame is the wall time of frames warmup .. warmup + frames, divided by frames.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "headless_engine.h"
#include "peer_layouts.h"
#include "peer_scenes.h"
#include "platform/content/registry.h"
#include "platform/core/scene_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle/wheel_collider.h"

using namespace platform;

namespace {

struct Args {
    std::string workload = "physics";
    int frames = 600;
    int warmup = 60;
    bool fire = true;
    bool verbose = false;
    bool sleep = true;  // --sleep=0 keeps every body awake (the peer's Bullet pile never sleeps)
};

bool parseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view s(argv[i]);
        const auto eq = s.find('=');
        if (eq == std::string_view::npos) {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return false;
        }
        const std::string_view key = s.substr(0, eq);
        const std::string value(s.substr(eq + 1));
        if (key == "--workload") a.workload = value;
        else if (key == "--frames") a.frames = std::max(1, std::atoi(value.c_str()));
        else if (key == "--warmup") a.warmup = std::max(0, std::atoi(value.c_str()));
        else if (key == "--fire") a.fire = value != "0";
        else if (key == "--verbose") a.verbose = value == "1";
        else if (key == "--sleep") a.sleep = value != "0";
        else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return false;
        }
    }
    return true;
}

// What every workload shares: the frame counter, the shot counters, the bodies to count.
struct Tally {
    const Args* args = nullptr;
    long frame = 0;
    long scheduled = 0;
    long shots = 0;
    std::vector<Rigidbody*> loose;  // the dynamic boxes (counted awake or asleep)
};
Tally tally;

// ---- behaviours ----

// The four shared targets, moved at the start of every frame (this component runs first).
struct Targets : Component {
    glm::vec3 at[4]{};
    void place() {
        const float t = static_cast<float>(tally.frame) / 60.0f;
        at[0] = 5.0f * glm::vec3(std::cos(t), 0.0f, std::sin(t));
        for (int k = 1; k < 4; ++k) {
            const float a = t * 0.2f * static_cast<float>(k) + static_cast<float>(k) * 2.0f;
            at[k] = 80.0f * glm::vec3(std::cos(a), 0.0f, std::sin(a));
        }
    }
    void onFrame() override {
        ++tally.frame;
        place();
    }
};

// One scripted entity: the nearest target closer than 60 m; one frame in ten it schedules a shot.
struct Seeker : Component {
    int id = 0;
    const Targets* targets = nullptr;
    void onFrame() override {
        const glm::vec3 p = transform().position();
        int best = -1;
        float bestDistance = 60.0f;
        for (int i = 0; i < 4; ++i) {
            const float d = glm::distance(p, targets->at[i]);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        if (best >= 0 && (tally.frame + id) % 10 == 0 && tally.args->fire) {
            ++tally.scheduled;
            invoke("fire", 1.0, best);
        }
    }
    void fire(int) { ++tally.shots; }
};

// ---- level ----

// The player: runs a 20 m circle round the origin at 5 m/s.
struct CircleRunner : Component {
    Ref<Rigidbody> body;
    float angle = 0.0f;
    void onPhysics() override {
        Rigidbody* rb = body.get();
        if (!rb) return;
        angle += 0.02f * 5.0f / 20.0f;
        const glm::vec3 goal(20.0f * std::cos(angle), 0.0f, 20.0f * std::sin(angle));
        const glm::vec3 v = glm::vec3(-std::sin(angle), 0.0f, std::cos(angle)) * 5.0f + (goal - transform().position());
        rb->setVelocity({v.x, rb->velocity().y, v.z});
    }
};

// A car: steers for the next corner of its square and holds 12 m/s with a fixed engine force.
struct LoopDriver : Component {
    std::vector<glm::vec3> corners;
    int next = 0;
    Ref<Rigidbody> body;
    std::vector<WheelCollider*> front, rear;
    void onPhysics() override {
        Rigidbody* rb = body.get();
        if (!rb) return;
        glm::vec3 to = corners[static_cast<std::size_t>(next)] - transform().position();
        to.y = 0.0f;
        if (glm::length(to) < 12.0f) next = (next + 1) % 4;
        const glm::vec3 local = glm::inverse(transform().rotation()) * to;
        const float steer = std::clamp(std::atan2(local.x, local.z), -0.5f, 0.5f);
        const float force = glm::length(rb->velocity()) < 12.0f ? 3000.0f : 0.0f;
        for (WheelCollider* w : front) w->steerAngle = glm::degrees(steer);
        for (WheelCollider* w : rear) w->motorTorque = force * w->radius;
    }
};

// An enemy agent: patrols its square at 3 m/s, looks for the nearest target within 60 m with
// one ray, and when the line is clear and its cooldown is over schedules a shot 1 s later.
struct Patroller : Component {
    std::vector<glm::vec3> corners;
    int next = 0;
    float cooldown = 0.0f;
    Ref<Rigidbody> body;
    Ref<Collider> self;
    const std::vector<Ref<Collider>>* targets = nullptr;
    void onPhysics() override {
        Rigidbody* rb = body.get();
        if (!rb) return;
        const glm::vec3 p = transform().position();
        glm::vec3 to = corners[static_cast<std::size_t>(next)] - p;
        to.y = 0.0f;
        if (glm::length(to) < 0.5f) next = (next + 1) % 4;
        const glm::vec3 v = glm::length(to) > 1e-6f ? glm::normalize(to) * 3.0f : glm::vec3(0.0f);
        rb->setVelocity({v.x, rb->velocity().y, v.z});

        cooldown -= 0.02f;
        Collider* best = nullptr;
        float bestDistance = 60.0f;
        for (const Ref<Collider>& t : *targets) {
            Collider* c = t.get();
            if (!c) continue;
            const float d = glm::distance(p, c->transform().position());
            if (d < bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
        if (!best) return;
        const glm::vec3 eye = p + glm::vec3(0, 0.5f, 0);
        const glm::vec3 aim = best->transform().position() + glm::vec3(0, 0.5f, 0);
        const float length = glm::distance(eye, aim);
        if (length < 1e-4f) return;
        // Clear when nothing but the agent itself and its target lies on the line.
        bool clear = true;
        for (const RaycastHit& h : PhysicsSystem::current()->raycastAll(eye, aim - eye, length))
            if (h.collider != self.get() && h.collider != best) {
                clear = false;
                break;
            }
        if (clear && cooldown <= 0.0f && tally.args->fire) {
            cooldown = 1.0f;
            ++tally.scheduled;
            invoke("fire", 1.0);
        }
    }
    void fire() { ++tally.shots; }
};

void registerWorkloadTypes() {
    Registry& r = Registry::instance();
    registerPhysicsTypes(r);
    r.add<Targets>("PeerTargets");
    r.add<Seeker>("PeerSeeker").op("fire", &Seeker::fire);
    r.add<CircleRunner>("PeerCircleRunner");
    r.add<LoopDriver>("PeerLoopDriver");
    r.add<Patroller>("PeerPatroller").op("fire", &Patroller::fire);
}

// ---- building ----

using bench::addGround;
using bench::addCity;

Rigidbody& addCountedBox(Scene& s, const bench::Pose& pose, float mass, bool canSleep) {
    Rigidbody& rb = bench::addLooseBox(s, pose, mass, canSleep);
    tally.loose.push_back(&rb);
    return rb;
}

// A capsule of radius 0.4 m and 1.8 m, upright, rotation held: how the game's characters move.
Rigidbody& addCapsuleBody(SceneObject& o, Ref<Collider>& collider) {
    CapsuleCollider& c = o.addComponent<CapsuleCollider>();
    c.setRadius(0.4f);
    c.setHeight(1.8f);
    collider = Ref<Collider>(&c);
    Rigidbody& rb = o.addComponent<Rigidbody>();
    rb.setMass(80.0f);
    rb.setFreezeRotation(true, true, true);
    return rb;
}

void buildPhysics(Scene& s, const Args& a) { tally.loose = bench::buildPile(s, a.sleep); }

void buildBehaviours(Scene& s) {
    SceneObject& main = s.createObject("Main");
    Targets& targets = main.addComponent<Targets>();
    targets.place();
    for (int i = 0; i < 5000; ++i) {
        SceneObject& o = s.createObject("Behaviour", &main);
        o.transform().setPosition({static_cast<float>(i % 71) * 0.85f - 29.75f, 0.0f, static_cast<float>(i / 71) * 0.85f - 29.75f});
        Seeker& b = o.addComponent<Seeker>();
        b.id = i;
        b.targets = &targets;
    }
}

std::vector<Ref<Collider>> levelTargets;  // the player and the cars, for the agents

void buildLevel(Scene& s, const Args& a) {
    addGround(s);
    addCity(s, bench::levelCity());
    for (const bench::Pose& p : bench::levelDebris()) addCountedBox(s, p, 10.0f, a.sleep);

    SceneObject& player = s.createObject("Player");
    player.transform().setPosition({20.0f, 1.0f, 0.0f});
    Ref<Collider> playerCollider;
    Rigidbody& playerBody = addCapsuleBody(player, playerCollider);
    player.addComponent<CircleRunner>().body = Ref<Rigidbody>(&playerBody);
    levelTargets.push_back(playerCollider);

    for (int k = 0; k < 20; ++k) {
        const std::vector<glm::vec3> corners = bench::carLoop(k);
        const int slot = k / 5;
        const glm::vec3 from = corners[static_cast<std::size_t>(slot)], to = corners[static_cast<std::size_t>((slot + 1) % 4)];
        const glm::vec3 dir = glm::normalize(to - from);
        SceneObject& car = s.createObject("Car");
        car.transform().setPosition((from + to) * 0.5f + glm::vec3(0, 1.0f, 0));
        car.transform().setEulerAngles({0.0f, glm::degrees(std::atan2(dir.x, dir.z)), 0.0f});
        Rigidbody& rb = car.addComponent<Rigidbody>();
        rb.setMass(1000.0f);
        rb.setCanSleep(false);
        BoxCollider& chassis = car.addComponent<BoxCollider>();
        chassis.setSize({1.8f, 1.0f, 4.0f});
        LoopDriver& driver = car.addComponent<LoopDriver>();
        driver.corners = corners;
        driver.next = (slot + 1) % 4;
        driver.body = Ref<Rigidbody>(&rb);
        for (const glm::vec3 mount : {glm::vec3(-0.8f, -0.2f, 1.4f), glm::vec3(0.8f, -0.2f, 1.4f), glm::vec3(-0.8f, -0.2f, -1.4f),
                                      glm::vec3(0.8f, -0.2f, -1.4f)}) {
            SceneObject& o = s.createObject("Wheel", &car);
            o.transform().setLocalPosition(mount);
            WheelCollider& w = o.addComponent<WheelCollider>();
            // The peer's wheel: radius 0.4, rest length 0.3, stiffness 40 and damping 2.5 / 3.8 per
            // kilogram of a 1000 kg car (one damper here: their mean), friction slip 10.5.
            w.radius = 0.4f;
            w.suspensionDistance = 0.3f;
            w.spring = 40.0f * 1000.0f;
            w.damper = 3.15f * 1000.0f;
            w.grip = 10.5f;
            w.rollInfluence = 0.1f;
            (mount.z > 0 ? driver.front : driver.rear).push_back(&w);
        }
        levelTargets.push_back(Ref<Collider>(&chassis));
    }

    for (int i = 0; i < 30; ++i) {
        const std::vector<glm::vec3> corners = bench::patrolSquare(i);
        SceneObject& o = s.createObject("Agent");
        o.transform().setPosition(corners[static_cast<std::size_t>(i % 4)] + glm::vec3(0, 1.0f, 0));
        Patroller& p = o.addComponent<Patroller>();
        p.corners = corners;
        p.next = (i % 4 + 1) % 4;
        p.body = Ref<Rigidbody>(&addCapsuleBody(o, p.self));
        p.targets = &levelTargets;
    }
}

int awakeCount() {
    int awake = 0;
    for (Rigidbody* rb : tally.loose)
        if (!rb->isSleeping()) ++awake;
    return awake;
}

void printState(Engine& e) {
    float speed = 0.0f, top = 0.0f;
    for (Rigidbody* rb : tally.loose) {
        speed += glm::length(rb->velocity());
        top = std::max(top, rb->transform().position().y);
    }
    std::printf("STATE frame=%ld awake=%d/%zu mean_speed=%.3f top_y=%.2f", tally.frame, awakeCount(), tally.loose.size(),
                speed / static_cast<float>(std::max<std::size_t>(1, tally.loose.size())), top);
    for (SceneObject* o : e.scene().roots())
        if (o->name() == "Car")
            if (Rigidbody* rb = o->getComponent<Rigidbody>()) {
                const glm::vec3 p = o->transform().position();
                std::printf(" car(%.0f,%.2f,%.0f v=%.1f)", p.x, p.y, p.z, glm::length(rb->velocity()));
            }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parseArgs(argc, argv, args)) return 2;
    tally.args = &args;
    registerWorkloadTypes();
    bench::HeadlessEngine h;
    Engine& e = *h.engine;
    ContentLibrary& content = h.content;
    auto parsed = content.parseText(R"({"objects":[]})", "peer-workload.json");
    std::string error;
    if (!e.startWithParsed(args.workload, parsed, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    Scene& s = e.scene();
    if (args.workload == "physics") buildPhysics(s, args);
    else if (args.workload == "behaviours") buildBehaviours(s);
    else if (args.workload == "level") buildLevel(s, args);
    else if (args.workload != "empty") {
        std::fprintf(stderr, "unknown --workload=%s\n", args.workload.c_str());
        return 2;
    }
    const double buildMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("BUILD workload=%s objects=%zu build_ms=%.1f engine=ironshift threads=%d\n", args.workload.c_str(), s.objectCount(), buildMs,
                h.physics->threadCount());

    // The peer's frame counter counts frames begun; ours is kept by the behaviours workload's
    // first component, and by this loop for the others.
    const bool countsItself = args.workload == "behaviours";
    std::vector<Clock::time_point> stamps;
    stamps.reserve(static_cast<std::size_t>(args.frames) + 1);
    std::uint64_t stepsAtStart = 0;
    for (long frame = 0; frame <= args.warmup + args.frames; ++frame) {
        if (frame >= args.warmup) {
            if (frame == args.warmup) stepsAtStart = h.physics->stepCount();
            stamps.push_back(Clock::now());
            if (frame == args.warmup + args.frames) break;
        }
        if (args.verbose && frame % 60 == 0) printState(e);
        if (!countsItself) tally.frame = frame + 1;
        e.step(1.0 / 60.0);
    }

    const std::size_t n = stamps.size() - 1;
    std::vector<double> d(n);
    for (std::size_t i = 0; i < n; ++i) d[i] = std::chrono::duration<double, std::milli>(stamps[i + 1] - stamps[i]).count();
    double first = 0.0;
    const std::size_t firstCount = std::min<std::size_t>(100, n);
    for (std::size_t i = 0; i < firstCount; ++i) first += d[i];
    const double total = std::chrono::duration<double, std::milli>(stamps[n] - stamps[0]).count();
    std::sort(d.begin(), d.end());
    std::printf("RESULT workload=%s frames=%zu ms_per_frame=%.3f p50_ms=%.3f p95_ms=%.3f max_ms=%.3f first100_ms=%.3f "
                "physics_steps=%llu awake=%d/%zu timers=%ld shots=%ld\n",
                args.workload.c_str(), n, total / static_cast<double>(n), d[n / 2], d[static_cast<std::size_t>(static_cast<double>(n) * 0.95)],
                d[n - 1], first / static_cast<double>(firstCount), static_cast<unsigned long long>(h.physics->stepCount() - stepsAtStart),
                awakeCount(), tally.loose.size(), tally.scheduled, tally.shots);
    return 0;
}
