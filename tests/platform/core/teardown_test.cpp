// Scene teardown: every live component is disabled first, then objects are destroyed root by
// root in scene order; what a destroyed callback sees of the roots before and after it.
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "support/engine_fixture.h"
#include "support/probe.h"

using namespace platform;
using namespace testsupport;
using Log = std::vector<std::string>;

namespace {

// Records, when destroyed, whether the roots it was pointed at are still there, and can
// make a new root from its destroyed callback.
class TeardownWitness : public Component {
public:
    std::string label;
    ObjectRef before;  // a root earlier in scene order
    ObjectRef after;   // a root later in scene order
    // Set on one root to make the scene's list of roots grow while teardown is working through it.
    bool spawn = false;

    void onDestroy() override {
        // An ObjectRef reads false once its target is gone, and also when it was never set, so
        // "gone" covers both cases.
        probeLog().push_back(label + ":destroyed before=" + (before ? "alive" : "gone") + " after=" + (after ? "alive" : "gone"));
        if (spawn) {
            SceneObject& made = scene().createObject("MadeDuringTeardown");
            made.addComponent<Probe>().label = "made";
            // Written by the witness itself, because the new Probe gets no callbacks that could
            // report its state.
            probeLog().push_back("made:active=" + std::string(made.activeInHierarchy() ? "yes" : "no"));
        }
    }
};

void registerWitness() {
    // The registry outlives each test, so the guard keeps the type from being added again by the
    // next SetUp.
    static bool done = false;
    if (done) return;
    done = true;
    Registry::instance()
        .add<TeardownWitness>("TeardownWitness")
        .field("label", &TeardownWitness::label)
        .field("before", &TeardownWitness::before)
        .field("after", &TeardownWitness::after)
        .field("spawn", &TeardownWitness::spawn);
}

class Teardown : public EngineFixture {
protected:
    void SetUp() override {
        registerProbeTypes();
        // Must come before a test loads its scene, which names TeardownWitness.
        registerWitness();
        probeLog().clear();
        EngineFixture::SetUp();
    }
};

TEST_F(Teardown, DisablesEverythingThenDestroysRootByRootInSceneOrder) {
    load(R"({"objects":[
      {"name":"A","components":[{"type":"Probe","label":"a","stepHooks":false}],"children":[
        {"name":"A1","components":[{"type":"Probe","label":"a1","stepHooks":false}]}]},
      {"name":"B","active":false,"components":[{"type":"Probe","label":"b","stepHooks":false}]},
      {"name":"C","components":[{"type":"Probe","label":"c","stepHooks":false}],"children":[
        {"name":"C1","components":[{"type":"Probe","label":"c1","stepHooks":false}]},
        {"name":"C2","components":[{"type":"Probe","label":"c2","stepHooks":false}]}]}]})");
    step();
    probeLog().clear();
    // Called directly, with no step after it, so every callback has to come from within this call.
    engine->scene().teardown();
    // There are two passes in scene order, each visiting a parent before its children. Since all
    // the disabling is over before the first destruction, a component's disabled callback can
    // still reach every other object.
    EXPECT_EQ(probeLog(), (Log{"a:disabled", "a1:disabled", "c:disabled", "c1:disabled", "c2:disabled", "a:destroyed",
                               "a1:destroyed", "c:destroyed", "c1:destroyed", "c2:destroyed"}))
        << "B was never created, so it gets neither callback";
    EXPECT_TRUE(engine->scene().roots().empty());
    EXPECT_EQ(engine->scene().objectCount(), 0u);
}

TEST_F(Teardown, ADestroyedCallbackSeesEarlierRootsGoneAndLaterOnesStillThere) {
    // First refers to #second before that object appears in the text, so ids have to resolve
    // whatever their order in the file.
    load(R"({"objects":[
      {"name":"First","id":"first","components":[{"type":"TeardownWitness","label":"first","after":"#second"}]},
      {"name":"Second","id":"second","components":[{"type":"TeardownWitness","label":"second","before":"#first","after":"#third"}]},
      {"name":"Third","id":"third","components":[{"type":"TeardownWitness","label":"third","before":"#second","spawn":true}]}]})");
    step();
    probeLog().clear();
    engine->scene().teardown();
    // First has no "before" and Third has no "after", so those two read "gone" only because they
    // are empty. The middle root is the real test: the root ahead of it is already destroyed and
    // the one behind it is still alive.
    EXPECT_EQ(probeLog(), (Log{"first:destroyed before=gone after=alive", "second:destroyed before=gone after=alive",
                               "third:destroyed before=gone after=gone", "made:active=no"}))
        << "an object made during teardown never activates, so it gets no callbacks, and goes with the rest";
    // Covers MadeDuringTeardown as well, which joined the roots while the last of the loaded ones
    // was being destroyed.
    EXPECT_TRUE(engine->scene().roots().empty());
}

TEST_F(Teardown, ManyRootsAreAllDestroyedInOrderWithTheirHandlesEmptied) {
    constexpr int kRoots = 2000;
    std::vector<ObjectRef> refs;
    for (int i = 0; i < kRoots; ++i) {
        SceneObject& o = engine->scene().createObject("R" + std::to_string(i));
        Probe& p = o.addComponent<Probe>();
        p.label = std::to_string(i);
        p.stepHooks = false;
        // The child has no component and so logs nothing; it only gives each root a subtree to
        // destroy.
        engine->scene().createObject("child", &o);
        refs.emplace_back(&o);
    }
    // There is no step before the teardown, yet each Probe is expected to log a disabled line, so
    // components added from code are live at once.
    probeLog().clear();
    engine->scene().teardown();
    std::vector<std::string> destroyed = logged();
    // An ASSERT and not an EXPECT, because the loop below indexes up to 3999 and would read past a
    // shorter log.
    ASSERT_EQ(destroyed.size(), 2u * kRoots);
    for (int i = 0; i < kRoots; ++i) {
        EXPECT_EQ(destroyed[static_cast<std::size_t>(i)], std::to_string(i) + ":disabled");
        EXPECT_EQ(destroyed[static_cast<std::size_t>(kRoots + i)], std::to_string(i) + ":destroyed");
    }
    for (const ObjectRef& r : refs) EXPECT_FALSE(r);
}

}  // namespace
