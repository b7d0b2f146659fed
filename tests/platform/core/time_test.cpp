// Game time: frame deltas, the cap, fixed physics steps and the time scale.
#include <gtest/gtest.h>

#include "platform/core/game_time.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "support/probe.h"

using namespace platform;
using namespace testsupport;

namespace {

// One run of equal frames, with the number of physics steps it must add up to.
struct StepCase {
    const char* label;
    double frameTime;
    int frames;
    double scale;
    int expectedSteps;
};

class PhysicsSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(PhysicsSteps, CountMatchesGameTime) {
    const StepCase& c = GetParam();
    GameTime t;
    t.setTimeScale(c.scale);
    int steps = 0;
    // beginFrame returns how many fixed steps fall due in that frame. The time left over has to
    // carry into the next frame: at 200 fps a single 0.005 s frame is too short for a step, and
    // four of them make one.
    for (int i = 0; i < c.frames; ++i) steps += t.beginFrame(c.frameTime);
    EXPECT_EQ(steps, c.expectedSteps) << c.label;
}

// A step is 0.02 s of game time, so one second gives 50 at any frame rate, and 120 frames of 1/60
// s at half speed also make one second. The 2 s stall counts as a third of a second, which holds
// 16 whole steps. Several totals end right on a step boundary, so a step lost to rounding would
// show.
INSTANTIATE_TEST_SUITE_P(GameTime, PhysicsSteps,
                         ::testing::Values(StepCase{"60 fps for one second", 1.0 / 60, 60, 1.0, 50},
                                           StepCase{"50 fps: one per frame", 0.02, 100, 1.0, 100},
                                           StepCase{"30 fps", 1.0 / 30, 30, 1.0, 50},
                                           StepCase{"200 fps", 0.005, 200, 1.0, 50},
                                           StepCase{"frozen", 1.0 / 60, 600, 0.0, 0},
                                           StepCase{"half speed", 1.0 / 60, 120, 0.5, 50},
                                           StepCase{"stall capped at a third of a second", 2.0, 1, 1.0, 16}),
                         NameFromLabel());

TEST(GameTime, ScaledAndUnscaledDeltas) {
    GameTime t;
    t.beginFrame(0.1);
    EXPECT_DOUBLE_EQ(t.deltaTime(), 0.1);
    t.setTimeScale(0.0);
    t.beginFrame(0.1);
    EXPECT_DOUBLE_EQ(t.deltaTime(), 0.0);
    EXPECT_DOUBLE_EQ(t.unscaledDeltaTime(), 0.1);
    // The frozen frame adds nothing to game time, which stays at 0.1, while real time goes on to
    // 0.2.
    EXPECT_DOUBLE_EQ(t.time(), 0.1);
    EXPECT_DOUBLE_EQ(t.realTime(), 0.2);
    t.setTimeScale(-3.0);
    EXPECT_EQ(t.timeScale(), 0.0) << "a negative scale is treated as frozen";
    t.setTimeScale(1.0);
    t.beginFrame(5.0);
    EXPECT_DOUBLE_EQ(t.unscaledDeltaTime(), GameTime::kMaxFrameTime);
    // The real time is 0.1 + 0.1 + 5.0, although the last frame's delta was cut to the cap.
    EXPECT_DOUBLE_EQ(t.realTime(), 5.2) << "real time is not capped";
    EXPECT_EQ(t.frameCount(), 3u);
}

class TimeScaleFreeze : public EngineFixture {
protected:
    void SetUp() override {
        registerProbeTypes();
        probeLog().clear();
        EngineFixture::SetUp();
    }
};

TEST_F(TimeScaleFreeze, FreezesPhysicsScheduledCallsAndGameWaitsButNotRealOrFrameWaits) {
    load(R"({"objects":[{"name":"P","components":[{"type":"Probe","label":"p","stepHooks":false}]}]})");
    Probe& p = *obj("/P")->getComponent<Probe>();
    step();
    int gameWaits = 0, realWaits = 0, frameWaits = 0;
    auto gameWaiter = [&]() -> Routine {
        co_await waitSeconds(0.5);
        ++gameWaits;
    };
    auto realWaiter = [&]() -> Routine {
        co_await waitRealSeconds(0.5);
        ++realWaits;
    };
    auto frameWaiter = [&]() -> Routine {
        for (int i = 0; i < 10; ++i) co_await nextFrame();
        ++frameWaits;
    };
    // Frozen before anything is scheduled, so no wait gets a head start.
    engine->setTimeScale(0.0);
    p.invoke("Ping", 0.1);
    p.startRoutine(gameWaiter());
    p.startRoutine(realWaiter());
    p.startRoutine(frameWaiter());
    // Without the hooks, the Probe would log no physics lines in any case and the zero count below
    // would prove nothing.
    p.stepHooks = true;
    probeLog().clear();
    step(60);
    EXPECT_EQ(logged("p:physics").size(), 0u);
    EXPECT_EQ(logged("p:Ping").size(), 0u);
    EXPECT_EQ(gameWaits, 0);
    // The real-time wait and the ten frame waits both finish inside these 60 frozen frames.
    EXPECT_EQ(realWaits, 1);
    EXPECT_EQ(frameWaits, 1);
    EXPECT_EQ(logged("p:frame").size(), 60u) << "frame steps go on while frozen";
    engine->setTimeScale(1.0);
    // The delays begin to count only now, since the frozen frames added nothing to them. These 31
    // frames are enough for both the 0.1 s call and the 0.5 s wait.
    step(31);
    EXPECT_EQ(logged("p:Ping").size(), 1u);
    EXPECT_EQ(gameWaits, 1);
}

}  // namespace
