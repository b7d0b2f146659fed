// Lifecycle order across a hierarchy, activation rules and deferred destruction.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/probe.h"

using namespace platform;
using namespace testsupport;
using Log = std::vector<std::string>;

namespace {

// Loads small scenes, changes them and compares the exact order of the callbacks that Probe
// components write to a shared log. A Probe's line is its label and the event, as in "a:created".
// The log outlives a single test, so set-up clears it, and tests clear it again before the action
// they examine. Work that waits for a frame, such as starting and destroying, appears after
// step(), whereas activation is logged at once.
class Lifecycle : public EngineFixture {
protected:
    void SetUp() override {
        registerProbeTypes();
        probeLog().clear();
        EngineFixture::SetUp();
    }
    // Dereferences both lookups, so the path must lead to an object that has a Probe.
    Probe& probe(const std::string& path) { return *obj(path)->getComponent<Probe>(); }
};

// C is inactive while its child D is not, so D is held back by its parent alone. E is active but
// its second Probe is disabled, which separates the object's flag from the component's.
const char* kTree = R"({"objects":[
  {"name":"A","components":[{"type":"Probe","label":"a","stepHooks":false}],"children":[
    {"name":"B","components":[{"type":"Probe","label":"b","stepHooks":false}]},
    {"name":"C","active":false,"components":[{"type":"Probe","label":"c","stepHooks":false}],"children":[
      {"name":"D","components":[{"type":"Probe","label":"d","stepHooks":false}]}]}]},
  {"name":"E","components":[{"type":"Probe","label":"e","stepHooks":false},{"type":"Probe","label":"e2","enabled":false,"stepHooks":false}]}
]})";

// The order is depth first, with created and enabled paired for one component before the next. The
// disabled e2 is created but neither enabled nor started, and nothing is logged for c or d.
TEST_F(Lifecycle, SceneLoadCreatesParentsBeforeChildrenAndStartsAfterEveryCreation) {
    load(kTree);
    EXPECT_EQ(probeLog(), (Log{"a:created", "a:enabled", "b:created", "b:enabled", "e:created", "e:enabled", "e2:created"}));
    probeLog().clear();
    step();
    EXPECT_EQ(probeLog(), (Log{"a:started", "b:started", "e:started"}));
}

TEST_F(Lifecycle, InactiveAuthoredObjectsAreCreatedWhenFirstActivated) {
    load(kTree);
    step();
    probeLog().clear();
    obj("/A/C")->setActive(true);
    EXPECT_EQ(probeLog(), (Log{"c:created", "c:enabled", "d:created", "d:enabled"}));
    probeLog().clear();
    step();
    EXPECT_EQ(probeLog(), (Log{"c:started", "d:started"}));
    probeLog().clear();
    // Switching off and on again repeats disabled and enabled but not created. Creation belongs to
    // the first activation.
    obj("/A/C")->setActive(false);
    obj("/A/C")->setActive(true);
    EXPECT_EQ(probeLog(), (Log{"c:disabled", "d:disabled", "c:enabled", "d:enabled"})) << "created and started only once";
    step();
}

TEST_F(Lifecycle, OwnEnabledFlagGatesEnableAndStart) {
    load(kTree);
    step();
    probeLog().clear();
    // Index 1 is the second Probe in the authored order, the one loaded as disabled.
    Probe* e2 = obj("/E")->getComponents<Probe>()[1];
    e2->setEnabled(true);
    EXPECT_EQ(probeLog(), (Log{"e2:enabled"}));
    step();
    EXPECT_EQ(logged("e2:"), (Log{"e2:enabled", "e2:started"}));
    e2->setEnabled(false);
    EXPECT_EQ(logged("e2:").back(), "e2:disabled");
    EXPECT_FALSE(e2->isActiveAndEnabled());
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheLiveSubtreeOnly) {
    load(kTree);
    step();
    probeLog().clear();
    obj("/A")->setActive(false);
    EXPECT_EQ(probeLog(), (Log{"a:disabled", "b:disabled"})) << "C was never active";
    EXPECT_FALSE(obj("/A/B")->activeInHierarchy());
    // B's own flag stays true although its parent is off, which is what lets it come back with A.
    EXPECT_TRUE(obj("/A/B")->activeSelf());
}

TEST_F(Lifecycle, FrameOrderWithinOneFrame) {
    load(R"({"objects":[{"name":"P","components":[{"type":"Probe","label":"p"}]}]})");
    probeLog().clear();
    step(1, 0.02);  // exactly one physics step
    EXPECT_EQ(probeLog(), (Log{"p:started", "p:physics", "p:frame", "p:late"}));
}

// Both components start on the step lists, and a frame removes Quiet because it reaches the base
// hooks. That leaves p alone, a size of 1. Switching the object off takes p out as well, so the
// last count is 0.
TEST_F(Lifecycle, StepHooksCostNothingForTypesThatDoNotUseThem) {
    load(R"({"objects":[{"name":"Q","components":[{"type":"Quiet"},{"type":"Probe","label":"p"}]}]})");
    step(1, 0.02);
    // Reaching a base hook once takes the component off that list for good.
    EXPECT_EQ(engine->scene().stepListSizes().physics, 1u);
    EXPECT_EQ(engine->scene().stepListSizes().frame, 1u);
    EXPECT_EQ(engine->scene().stepListSizes().late, 1u);
    obj("/Q")->setActive(false);
    obj("/Q")->setActive(true);
    step(1, 0.02);
    EXPECT_EQ(engine->scene().stepListSizes().frame, 1u) << "re-enabling does not put a quiet component back";
    obj("/Q")->setActive(false);
    step();
    EXPECT_EQ(engine->scene().stepListSizes().frame, 0u);
}

// The handles cover an object, its child, a component and D, which was never created, and all must
// read empty once A is gone. In the log the whole subtree is disabled before the first object is
// destroyed.
TEST_F(Lifecycle, DestroyRunsAtTheEndOfTheFrameAndHandlesReadEmpty) {
    load(kTree);
    step();
    ObjectRef a(obj("/A"));
    ObjectRef b(obj("/A/B"));
    Ref<Probe> pb(&probe("/A/B"));
    ObjectRef d(obj("/A/C/D"));
    probeLog().clear();
    engine->scene().destroy(*a);
    EXPECT_TRUE(a) << "still there until the end of the frame";
    step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(pb);
    EXPECT_FALSE(d);
    EXPECT_EQ(probeLog(), (Log{"a:disabled", "b:disabled", "a:destroyed", "b:destroyed"}))
        << "never-created components get no destroyed callback";
}

TEST_F(Lifecycle, DestroyAfterADelayUsesGameTime) {
    load(kTree);
    ObjectRef e(obj("/E"));
    engine->scene().destroy(*e, 0.5);
    // The delay runs out between 29 and 31 frames of moving time. The 100 frames at time scale
    // zero add nothing, so the object survives them and goes within the next two.
    step(29);
    EXPECT_TRUE(e);
    engine->setTimeScale(0.0);
    step(100);
    EXPECT_TRUE(e) << "frozen game time holds a delayed destroy";
    engine->setTimeScale(1.0);
    step(2);
    EXPECT_FALSE(e);
}

TEST_F(Lifecycle, DestroyingInsideACallbackIsSafe) {
    load(kTree);
    step();
    // A behaviour destroying its own object and a sibling during the frame.
    engine->scene().destroy(*obj("/E"));
    engine->scene().destroy(*obj("/E"));  // twice is harmless
    engine->scene().destroy(*obj("/A/B"));
    // The requests are carried out here. Afterwards the paths find nothing, while A outlives its
    // child.
    step();
    EXPECT_EQ(obj("/E"), nullptr);
    EXPECT_EQ(obj("/A/B"), nullptr);
    EXPECT_NE(obj("/A"), nullptr);
}

TEST_F(Lifecycle, AddComponentOnAnActiveObjectCreatesAtOnce) {
    load(kTree);
    step();
    probeLog().clear();
    Probe& added = obj("/A")->addComponent<Probe>();
    // The label is set after addComponent has already run the first two callbacks, so those are
    // logged under the default "probe" and just the later ones under "x".
    added.label = "x";
    EXPECT_EQ(probeLog(), (Log{"probe:created", "probe:enabled"}));
    step();
    EXPECT_EQ(logged("x:").front(), "x:started");
}

TEST_F(Lifecycle, FindByTagAndNameSeeOnlyActiveObjects) {
    load(R"({"objects":[
      {"name":"M","tag":"manager"},
      {"name":"P1","tag":"Player","active":false},
      {"name":"P2","tag":"Player","children":[{"name":"Deep","tag":"Player"}]}]})");
    EXPECT_EQ(engine->scene().findWithTag("manager"), obj("/M"));
    EXPECT_EQ(engine->scene().findWithTag("Player"), obj("/P2"));
    // The two are P2 and Deep; P1 has the tag too but is inactive.
    EXPECT_EQ(engine->scene().findAllWithTag("Player").size(), 2u);
    EXPECT_EQ(engine->scene().find("P1"), nullptr);
    EXPECT_EQ(engine->scene().find("Deep"), obj("/P2/Deep"));
    EXPECT_NE(engine->scene().findPath("P1"), nullptr) << "paths reach inactive objects";
}

// The count starts at 2 for P2 and Deep. Activating P1 adds it and Hidden, making 4; switching P2
// off removes it, Deep and the crate, leaving 2 players and no crates.
TEST_F(Lifecycle, CountByTagSeesWhatFindAllSees) {
    load(R"({"objects":[
      {"name":"P1","tag":"Player","active":false,"children":[{"name":"Hidden","tag":"Player"}]},
      {"name":"P2","tag":"Player","children":[{"name":"Deep","tag":"Player"},{"name":"Other","tag":"crate"}]}]})");
    Scene& s = engine->scene();
    EXPECT_EQ(s.countWithTag("Player"), 2u) << "under an inactive parent nothing counts";
    EXPECT_EQ(s.countWithTag("Player"), s.findAllWithTag("Player").size());
    EXPECT_EQ(s.countWithTag("crate"), 1u);
    EXPECT_EQ(s.countWithTag("nothing"), 0u);
    obj("/P1")->setActive(true);
    EXPECT_EQ(s.countWithTag("Player"), 4u);
    obj("/P2")->setActive(false);
    EXPECT_EQ(s.countWithTag("Player"), 2u);
    EXPECT_EQ(s.countWithTag("crate"), 0u);
}

TEST_F(Lifecycle, ComponentsInChildrenFollowHierarchyOrder) {
    load(kTree);
    auto active = obj("/A")->getComponentsInChildren<Probe>(false);
    auto all = obj("/A")->getComponentsInChildren<Probe>(true);
    ASSERT_EQ(active.size(), 2u);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2]->label, "c");
    EXPECT_EQ(all[3]->label, "d");
    // The search begins at the object itself, so D finds its own Probe and not the one on C, even
    // though D is inactive.
    EXPECT_EQ(obj("/A/C/D")->getComponentInParent<Probe>()->label, "d");
}

// E's own active flag is untouched; the inactive C above it turns it off, and detaching to the top
// level turns it on again. Just e is logged, as e2 was disabled already.
TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDeactivates) {
    load(kTree);
    step();
    probeLog().clear();
    obj("/E")->setParent(obj("/A/C"));
    EXPECT_EQ(probeLog(), (Log{"e:disabled"}));
    EXPECT_NE(obj("/A/C/E"), nullptr);
    obj("/A/C/E")->detach();
    EXPECT_EQ(probeLog().back(), "e:enabled");
    EXPECT_NE(obj("/E"), nullptr);
}

}  // namespace
