// Determinism: the same scene and inputs give the same simulation, bit for bit, whatever the
// memory layout (two processes that allocated differently first) and whatever the number of
// physics threads. Replays and level proofs rely on it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics_fixture.h"
#include "platform/physics/recorder.h"
#include "platform/physics/test_car.h"

using namespace platform;

namespace {

std::string bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    char buf[12];
    std::snprintf(buf, sizeof buf, "%08x", u);
    return buf;
}

// Allocates and frees `amount` blocks of varied sizes, keeping some, and hands out the rest in
// reverse order: later objects land at other addresses, and in another address order.
void scrambleHeap(int amount) {
    std::vector<void*> blocks;
    for (int i = 0; i < amount; ++i) blocks.push_back(std::malloc(static_cast<std::size_t>(16 + (i * 37) % 700)));
    for (std::size_t i = blocks.size(); i-- > 0;)
        if (i % 3 != 0) std::free(blocks[i]);  // every third block stays taken for good
}

// A pile that falls and settles, a car that drives into it, a kinematic pusher, a trigger:
// one line per physics step with every body's pose and every event heard. Past the first 48,
// boxes stand in further piles along x, some with a part on a child object and one carrying
// a trigger, so that every pass the step shares out has many slices.
std::string simulate(int threads, int scramble, int boxes = 48) {
    scrambleHeap(scramble);
    MemoryStore store;
    ContentLibrary content(testsupport::contentDir());
    EngineServices services;
    services.store = &store;
    Engine engine(content, services);
    auto& physics = engine.addSystem(std::make_unique<PhysicsSystem>(PhysicsOptions{threads}));
    std::string error;
    auto parsed = content.parseText(R"({"objects":[]})", "determinism.json");
    if (!engine.startWithParsed("determinism", parsed, &error)) return "cannot start: " + error;
    Scene& s = engine.scene();

    s.createObject("Ground").addComponent<TerrainCollider>().setFlat(400.0f);
    std::vector<Rigidbody*> bodies;
    std::vector<physicstest::EventRecorder*> ears;
    for (int i = 0; i < boxes; ++i) {
        SceneObject& o = s.createObject("Box" + std::to_string(i));
        o.transform().setPosition({(i % 6) * 1.1f - 3.0f + (i / 48) * 8.0f, 1.0f + (i % 48 / 6) * 0.7f, (i % 5) * 0.3f});
        o.transform().setEulerAngles({(i % 7) * 5.0f, (i % 4) * 20.0f, (i % 3) * 7.0f});
        o.addComponent<BoxCollider>().setSize({1.0f, 0.6f + (i % 3) * 0.2f, 0.8f});
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.setMass(1.0f + (i % 4));
        bodies.push_back(&rb);
        if (i % 8 == 0) ears.push_back(&o.addComponent<physicstest::EventRecorder>());
        if (i >= 48 && i % 20 == 0) {
            SceneObject& part = s.createObject("Part" + std::to_string(i), &o);
            part.transform().setLocalPosition({0, 0.5f, 0});
            part.addComponent<SphereCollider>().setRadius(0.3f);
        }
        if (i == 60) {
            BoxCollider& carried = o.addComponent<BoxCollider>();
            carried.setSize({3, 1, 3});
            carried.setTrigger(true);
        }
    }
    SceneObject& zone = s.createObject("Zone");
    zone.transform().setPosition({0, 0.5f, 3.0f});
    BoxCollider& trigger = zone.addComponent<BoxCollider>();
    trigger.setSize({6, 1, 1});
    trigger.setTrigger(true);
    ears.push_back(&zone.addComponent<physicstest::EventRecorder>());
    SceneObject& pusher = s.createObject("Pusher");
    pusher.transform().setPosition({-8, 0.5f, 0});
    pusher.addComponent<BoxCollider>().setSize({1, 1, 4});
    Rigidbody& pushed = pusher.addComponent<Rigidbody>();
    pushed.setKinematic(true);
    SceneObject& car = physicstest::buildCar(s, {0, 0.5f, -14});
    auto* driver = car.getComponent<CarController>();
    bodies.push_back(car.getComponent<Rigidbody>());

    std::string trace;
    for (int step = 0; step < 260; ++step) {
        pushed.movePosition({-8.0f + step * 0.03f, 0.5f, 0});
        driver->setInput({step > 150 ? 0.3f : 0.0f, 0.6f, 0.0f});
        engine.step(0.02);
        trace += std::to_string(step);
        for (Rigidbody* rb : bodies) {
            const glm::vec3 p = rb->transform().position();
            const glm::quat q = rb->transform().rotation();
            trace += ' ' + bits(p.x) + bits(p.y) + bits(p.z) + bits(q.w) + bits(q.x) + bits(q.y) + bits(q.z) + (rb->isSleeping() ? "z" : "");
        }
        for (physicstest::EventRecorder* ear : ears) {
            for (const std::string& e : ear->log) trace += ' ' + e;
            ear->log.clear();
        }
        trace += '\n';
    }
    trace += "steps " + std::to_string(physics.stepCount()) + '\n';
    return trace;
}

// simulate() in a child process; its trace comes back through a pipe.
std::string simulateInChild(int threads, int scramble) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string trace = simulate(threads, scramble);
        std::size_t sent = 0;
        while (sent < trace.size()) {
            const ssize_t n = write(fds[1], trace.data() + sent, trace.size() - sent);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        _exit(sent == trace.size() ? 0 : 1);
    }
    close(fds[1]);
    std::string out;
    char buf[65536];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return out;
}

// Where two traces first differ, for the failure message.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const std::size_t line = a.rfind('\n', i == 0 ? 0 : i - 1);
    return "first difference at step line: " + a.substr(line == std::string::npos ? 0 : line + 1, 60);
}

}  // namespace

class PhysicsDeterminism : public ::testing::Test {
protected:
    void SetUp() override { physicstest::registerAll(); }
};

TEST_F(PhysicsDeterminism, TwoProcessesThatAllocatedDifferentlyFirstSimulateAlike) {
    const std::string a = simulateInChild(1, 0);
    const std::string b = simulateInChild(1, 20000);
    ASSERT_GT(a.size(), 10000u) << a.substr(0, 200);
    ASSERT_NE(a.find('z'), std::string::npos) << "the pile should have gone to sleep";
    ASSERT_NE(a.find("enter:"), std::string::npos) << "the trigger should have been crossed";
    EXPECT_TRUE(a == b) << firstDifference(a, b);
}

TEST_F(PhysicsDeterminism, AnyNumberOfThreadsSimulatesAlike) {
    // The small scene, and one large enough for every parallel pass to share out many slices.
    for (int boxes : {48, 336}) {
        const std::string one = simulate(1, 0, boxes);
        ASSERT_NE(one.find("enter:"), std::string::npos) << boxes << " boxes: the trigger should have been crossed";
        for (int threads : {2, 3, 4}) {
            const std::string many = simulate(threads, 0, boxes);
            EXPECT_TRUE(one == many) << boxes << " boxes, " << threads << " threads: " << firstDifference(one, many);
        }
    }
}

TEST_F(PhysicsDeterminism, TheGameStepsOnSeveralThreadsWhenTheMachineHasTheCores) {
    EXPECT_EQ(PhysicsSystem::threadsForCores(1), 1);
    EXPECT_EQ(PhysicsSystem::threadsForCores(2), 1);
    EXPECT_EQ(PhysicsSystem::threadsForCores(3), 1);
    EXPECT_EQ(PhysicsSystem::threadsForCores(4), 3);
    EXPECT_EQ(PhysicsSystem::threadsForCores(15), 4);
    PhysicsSystem automatic;  // the default: from the cores this process may use
    EXPECT_EQ(automatic.threadCount(), PhysicsSystem::automaticThreadCount());
    PhysicsSystem single(PhysicsOptions{1});
    EXPECT_EQ(single.threadCount(), 1);
    single.setThreadCount(4);
    EXPECT_EQ(single.threadCount(), 4);
}
