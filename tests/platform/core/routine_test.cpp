// Routines: waits, start by handle and by name, stop by name, stop on deactivation.
#include <gtest/gtest.h>

#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "support/probe.h"

using namespace platform;
using namespace testsupport;
using Log = std::vector<std::string>;

namespace {

// Every test here starts with an empty log and one Probe on P and another on its child, both with
// step hooks off, so the lines a test reads come from its own calls.
class Routines : public EngineFixture {
protected:
    // Borrowed from the scene, so it dangles once P is destroyed.
    Probe* p = nullptr;
    void SetUp() override {
        // The scene text names the type Probe, so it has to be registered before load() reads it.
        registerProbeTypes();
        EngineFixture::SetUp();
        load(R"({"objects":[{"name":"P","components":[{"type":"Probe","label":"p","stepHooks":false}],
                             "children":[{"name":"Child","components":[{"type":"Probe","label":"k","stepHooks":false}]}]}]})");
        p = obj("/P")->getComponent<Probe>();
        step();
        probeLog().clear();
    }
};

TEST_F(Routines, RunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
    // The body runs inside this call up to its first wait, which is why tick 0 is logged before
    // any step.
    p->startRoutine("Ticker");
    EXPECT_EQ(probeLog(), (Log{"p:tick 0"}));
    step(2);
    EXPECT_EQ(probeLog(), (Log{"p:tick 0", "p:tick 1", "p:tick 2"}));
}

TEST_F(Routines, ResumesAfterFrameStepsAndScheduledCalls) {
    p->stepHooks = true;
    p->invoke("Ping", 0.0);
    p->startRoutine("Ticker");
    probeLog().clear();
    // The zero-delay call and the waiting routine both fall due in this one frame, so the log
    // shows their order: frame step, scheduled calls, routines, late step. A 1 ms frame brings no
    // physics line.
    step(1, 0.001);
    EXPECT_EQ(probeLog(), (Log{"p:frame", "p:Ping", "p:tick 1", "p:late"}));
}

TEST_F(Routines, StopByNameStopsOnlyThatName) {
    int other = 0;
    // The coroutine reaches its captures through the lambda object, so the lambda must outlive
    // every resume.
    auto counter = [&]() -> Routine {
        for (;;) {
            ++other;
            co_await nextFrame();
        }
    };
    p->startRoutine("Ticker");
    p->startRoutine(counter(), "counter");
    step();
    p->stopRoutine("Ticker");
    probeLog().clear();
    step(3);
    EXPECT_TRUE(logged("p:tick").empty());
    // One count at the start, one from the first step and three from the last three steps make 5.
    EXPECT_EQ(other, 5);
}

TEST_F(Routines, DeactivationAndDestructionStopEveryRoutineOfTheObject) {
    Probe* k = obj("/P/Child")->getComponent<Probe>();
    p->startRoutine("Ticker");
    k->startRoutine("Ticker");
    obj("/P")->setActive(false);
    probeLog().clear();
    step(3);
    EXPECT_TRUE(probeLog().empty()) << "parent deactivation stops the children's routines too";
    obj("/P")->setActive(true);
    step(2);
    EXPECT_TRUE(logged("p:tick").empty()) << "stopped routines do not come back";
    // A fresh routine gives the destruction below something to stop; without it the count would be
    // zero already.
    k->startRoutine("Ticker");
    engine->scene().destroy(*obj("/P"));
    step(3);
    EXPECT_EQ(engine->routines().running(), 0u);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    obj("/P")->setActive(false);
    p->startRoutine("Ticker");
    // Deactivating may log a line of its own, so what counts is that no p:tick line appears.
    EXPECT_TRUE(probeLog().empty() || logged("p:tick").empty());
    EXPECT_EQ(engine->routines().running(), 0u);
}

TEST_F(Routines, ARoutineMayStopItselfAndStartOthers) {
    int after = 0;
    int inner = 0;
    auto innerR = [&]() -> Routine {
        ++inner;
        co_await nextFrame();
        ++inner;
    };
    auto self = [&]() -> Routine {
        co_await nextFrame();
        p->startRoutine(innerR(), "inner");
        // The coroutine is still executing here and cannot be destroyed until it suspends, so the
        // body runs on to its next wait and ends there.
        p->stopRoutine("self");
        co_await nextFrame();
        ++after;  // never reached: stopped at the wait above
    };
    p->startRoutine(self(), "self");
    step(4);
    EXPECT_EQ(after, 0);
    // Stopping "self" leaves the routine it started alone: inner counts once at its start and once
    // after its wait.
    EXPECT_EQ(inner, 2);
}

struct WaitCase {
    const char* label;
    double scale;
    int expectedFrame;  // frame (counted from 1) on which the 0.5 s game wait ends
};

class GameWait : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(GameWait, EndsWhenEnoughGameTimeHasPassed) {
    engine->setTimeScale(GetParam().scale);
    int frame = 0, endedAt = -1;
    auto r = [&]() -> Routine {
        co_await waitSeconds(0.5);
        endedAt = frame;
    };
    p->startRoutine(r());
    // The routine reads frame by reference, and the increment comes after the step, so endedAt is
    // the number of the frame being run. At scale 2 each 0.01 s frame adds 0.02 s of game time,
    // and 0.5 s is reached on frame 25. When frozen, endedAt keeps its -1 and the loop gives up
    // after 200 frames.
    for (frame = 1; frame <= 200 && endedAt < 0; ++frame) step(1, 0.01);
    EXPECT_EQ(endedAt, GetParam().expectedFrame) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(Routines, GameWait,
                         ::testing::Values(WaitCase{"normal speed", 1.0, 50}, WaitCase{"double speed", 2.0, 25},
                                           WaitCase{"frozen", 0.0, -1}),
                         NameFromLabel());

}  // namespace
