// Scheduled calls: game-time delays, order, inactive and destroyed owners.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/probe.h"

using namespace platform;
using namespace testsupport;
using Log = std::vector<std::string>;

namespace {

// Two separate roots let the tests check order between owners as well as within one. The log is
// emptied after the first frame, so only scheduled calls show up in it.
class Scheduled : public EngineFixture {
protected:
    Probe* p = nullptr;
    Probe* q = nullptr;
    void SetUp() override {
        registerProbeTypes();
        EngineFixture::SetUp();
        load(R"({"objects":[{"name":"P","components":[{"type":"Probe","label":"p","stepHooks":false}]},
                            {"name":"Q","components":[{"type":"Probe","label":"q","stepHooks":false}]}]})");
        p = obj("/P")->getComponent<Probe>();
        q = obj("/Q")->getComponent<Probe>();
        step();
        probeLog().clear();
    }
};

TEST_F(Scheduled, RunsAfterItsDelayOfGameTime) {
    p->invoke("Ping", 1.0);
    // The call must still be waiting after 59 frames and must have run after 61. The gap leaves
    // the exact frame open, so rounding at the 1.0 s edge cannot decide the result.
    step(59);
    EXPECT_TRUE(probeLog().empty());
    step(2);
    EXPECT_EQ(probeLog(), (Log{"p:Ping"}));
}

TEST_F(Scheduled, EqualDueTimesRunInSchedulingOrderAndSeveralOfOneNameMayWait) {
    p->invoke("PingInt", 0.5, 1);
    q->invoke("PingInt", 0.5, 2);
    p->invoke("PingInt", 0.5, 3);
    // Scheduled last but due first, so it leads the log. The other three tie at 0.5 s and keep
    // their scheduling order, even across two owners.
    p->invoke("PingInt", 0.2, 0);
    step(40);
    EXPECT_EQ(probeLog(), (Log{"p:PingInt 0", "p:PingInt 1", "q:PingInt 2", "p:PingInt 3"}));
}

TEST_F(Scheduled, RunsOnAnInactiveObject) {
    p->invoke("Ping", 0.1);
    obj("/P")->setActive(false);
    // Drops whatever the deactivation logged. Unlike a routine, a scheduled call outlives it.
    probeLog().clear();
    step(10);
    EXPECT_EQ(probeLog(), (Log{"p:Ping"}));
}

TEST_F(Scheduled, NeverRunsOnceTheBehaviourIsDestroyed) {
    p->invoke("Ping", 0.1);
    engine->scene().destroy(*obj("/P"));
    step(30);
    EXPECT_EQ(logged("p:Ping").size(), 0u);
    // The entry itself must be gone, not merely skipped when it falls due.
    EXPECT_EQ(engine->scheduler().pending(), 0u);
}

TEST_F(Scheduled, CallsAddedWhileRunningWaitForTheNextPass) {
    // Zero-delay calls scheduled by a running call run next frame, not in this pass.
    struct Chain : Probe {
        void Again() {
            note("Again");
            // If a pass also took calls added during it, this would go round forever inside one
            // step.
            invoke("Again", 0.0);
        }
    };
    static bool registered = false;
    // The registry is shared by the whole process, so the type is added only once even if the test
    // is repeated.
    if (!registered) {
        registered = true;
        Registry::instance().add<Chain>("Chain").op("Again", &Chain::Again);
    }
    Chain& c = obj("/P")->addComponent<Chain>();
    c.label = "c";
    c.stepHooks = false;
    c.invoke("Again", 0.0);
    probeLog().clear();
    step();
    EXPECT_EQ(logged("c:Again").size(), 1u);
    step();
    // The log is not cleared between the steps, so 2 means one more run in the second frame.
    EXPECT_EQ(logged("c:Again").size(), 2u);
}

TEST_F(Scheduled, UnknownOperationOrWrongArgumentIsRefused) {
    p->invoke("NoSuchThing", 0.0);
    p->invoke("PingInt", 0.0, std::string("x"));
    p->invoke("PingInt", 0.0, 2.7f);  // a number fits an integer operation
    step();
    // The unknown name and the string argument leave no line, while 2.7 is cut to the integer 2.
    EXPECT_EQ(probeLog(), (Log{"p:PingInt 2"}));
}

TEST_F(Scheduled, ARoutineOperationScheduledByNameStarts) {
    p->invoke("Ticker", 0.0);
    step(3);
    // The first step starts the routine and logs tick 0. Its first wait does not end in that same
    // frame, so three steps give three ticks and not four.
    EXPECT_EQ(logged("p:tick"), (Log{"p:tick 0", "p:tick 1", "p:tick 2"}));
}

}  // namespace
