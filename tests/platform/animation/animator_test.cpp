// Animator: clips on parts, transitions on parameters, events once per pass, root motion.
#include <gtest/gtest.h>

#include "platform/content/registry.h"
#include "platform/services/log.h"
#include "platform/physics/physics_fixture.h"

using namespace platform;

namespace {

// Drives an Animator frame by frame on a small robot and checks the state, pose, events and root
// motion that come out. The fixture loads one controller and an avatar, and the tests then step
// the engine in fixed frames, so the expected values are frame count times frame length. One
// helper component counts clip events by name and another takes over root motion; the rest is read
// from the Animator and the transforms. Separate cases cover parser refusals, re-activation and
// entering a state that is already running.
class StepCounter : public Component {
public:
    int steps = 0;
    int lastArg = 0;
    void Footstep(int side) {
        ++steps;
        lastArg = side;
    }
};

// Overriding onAnimatorMove hands the root motion to this component: the Animator reports each
// frame's travel through deltaPosition and leaves the body where it is.
class RootTaker : public Component {
public:
    glm::vec3 total{0.0f};
    int calls = 0;
    void onAnimatorMove() override {
        ++calls;
        total += object().getComponent<Animator>()->deltaPosition();
    }
};

// The walk lasts 1 s and the hop 0.5 s, so normalised time equals seconds only in the walk. The
// "Jump" trigger and the "Jump" state share a name but are separate things, and "crosspromo" has
// no clip.
const char* kController = R"({
  "parameters": [{"name":"Forward","type":"float"}, {"name":"OnGround","type":"bool","default":true},
                 {"name":"Jump","type":"trigger"}, {"name":"Mode","type":"int"}],
  "defaultState": "Grounded",
  "clips": [
    {"name":"walk","length":1.0,"loop":true,
     "tracks":[{"part":"Leg","property":"rotation","keys":[[0,0,0,0],[0.5,40,0,0],[1,0,0,0]]}],
     "rootMotion":[[0,0,0,0],[1,0,0,1.5]],
     "events":[{"time":0.5,"function":"Footstep","arg":2}]},
    {"name":"hop","length":0.5,"loop":false,
     "tracks":[{"part":"Leg","property":"position","keys":[[0,0,0,0],[0.5,0,1,0]]}]}],
  "states": [{"name":"Grounded","clip":"walk"}, {"name":"Jump","clip":"hop"}, {"name":"crosspromo"}],
  "transitions": [
    {"from":"Grounded","to":"Jump","conditions":[{"parameter":"Jump","mode":"if"}],"duration":0},
    {"from":"Jump","to":"Grounded","conditions":[{"parameter":"OnGround","mode":"if"}],"exitTime":1.0,"duration":0},
    {"from":"Any","to":"crosspromo","conditions":[{"parameter":"Mode","mode":"equals","threshold":3}],"duration":0}]
})";

}  // namespace

class Animation : public physicstest::PhysicsFixture {
protected:
    SceneObject* robot = nullptr;
    Animator* anim = nullptr;

    void SetUp() override {
        PhysicsFixture::SetUp();
        Registry& r = Registry::instance();
        // The registry outlives a single test, so each type is added only when its name is not yet
        // there; SetUp runs again for every test in the process.
        if (!r.find("StepCounter")) r.add<StepCounter>("StepCounter").op("Footstep", &StepCounter::Footstep);
        if (!r.find("RootTaker")) r.add<RootTaker>("RootTaker");
        scene(std::string(R"({"objects":[{"name":"Robot","components":[{"type":"StepCounter"},
            {"type":"Animator","applyRootMotion":true,"controller":)") + kController + R"(}],
            "children":[{"name":"Body","children":[{"name":"LegL"}]}]}]})");
        robot = obj("Robot");
        ASSERT_NE(robot, nullptr);
        anim = robot->getComponent<Animator>();
        // The clip names a part "Leg"; this robot's avatar puts it at Body/LegL.
        auto avatar = std::make_shared<Avatar>();
        avatar->parts["Leg"] = "Body/LegL";
        anim->setAvatar(avatar);
    }
};

TEST_F(Animation, EventFiresOncePerPassAtItsNormalisedTime) {
    auto* counter = robot->getComponent<StepCounter>();
    step(24, 0.02);  // 0.48 s
    EXPECT_EQ(counter->steps, 0);
    step(2, 0.02);   // 0.52 s
    EXPECT_EQ(counter->steps, 1);
    EXPECT_EQ(counter->lastArg, 2);
    step(100, 0.02);  // 2.52 s: passes at 0.5, 1.5, 2.5
    EXPECT_EQ(counter->steps, 3);
    // A long frame spanning two passes still fires each pass once.
    step(1, 0.333);  // 2.853
    step(1, 0.333);  // 3.186
    step(1, 0.333);  // 3.519
    // The frame ending at 3.186 crosses the loop seam without reaching 3.5, and the one ending at
    // 3.519 passes it, so exactly one event is added across the three long frames.
    EXPECT_EQ(counter->steps, 4);
}

TEST_F(Animation, ClipsPoseNamedPartsByKeyframes) {
    step(13, 0.02);  // 0.26 s: 20.8 degrees of the 40 at 0.5
    // The clip never names LegL; the avatar set in SetUp is what carries the "Leg" track to this
    // child.
    const glm::vec3 e = robot->find("Body/LegL")->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 20.8f, 0.5f);
    EXPECT_EQ(anim->currentStateName(), "Grounded");
    EXPECT_NEAR(anim->normalizedTime(), 0.26f, 0.01f);
}

TEST_F(Animation, RootMotionOfTheWalkMovesTheBodyByItsTravel) {
    robot->transform().setEulerAngles({0, 90, 0});  // facing +x
    // The root track ends each pass at z 1.5 and starts again at 0, so two passes must add up to 3
    // m instead of jumping back; the 90 degree yaw turns that travel from z to x.
    step(100, 0.02);  // 2 s at 1.5 m per second
    const glm::vec3 p = robot->transform().position();
    EXPECT_NEAR(p.x, 3.0f, 0.05f);
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
    EXPECT_NEAR(glm::length(anim->deltaPosition()), 1.5f * 0.02f, 1e-3f);
}

TEST_F(Animation, ABehaviourThatTakesRootMotionStopsTheAnimatorMovingTheBody) {
    auto& taker = robot->addComponent<RootTaker>();
    step(50, 0.02);  // 1 s
    EXPECT_EQ(robot->transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(taker.calls, 50);
    EXPECT_NEAR(taker.total.z, 1.5f, 0.02f);
}

TEST_F(Animation, TransitionsFollowParameters) {
    step(5, 0.02);
    anim->setTrigger("Jump");
    step(1, 0.02);
    EXPECT_EQ(anim->currentStateName(), "Jump");
    EXPECT_FALSE(anim->getBool("Jump")) << "the trigger is used up";
    // OnGround is true by default, so only the exit time holds the transition back: 10 frames are
    // 0.2 s, 0.4 of the hop, and the next 20 carry it past 1.0.
    step(10, 0.02);
    EXPECT_EQ(anim->currentStateName(), "Jump") << "waits for the end of the hop";
    step(20, 0.02);
    EXPECT_EQ(anim->currentStateName(), "Grounded");
    anim->setInteger("Mode", 3);
    step(1, 0.02);
    EXPECT_EQ(anim->currentStateName(), "crosspromo");
    anim->play("Jump");
    EXPECT_EQ(anim->currentStateName(), "Jump");
}

TEST_F(Animation, DampedFloatsEaseTowardTheirValue) {
    float last = 0.0f;
    for (int i = 0; i < 30; ++i) {
        // The last two arguments are the damping time and the frame time. Thirty calls cover 0.6
        // s, six damping times, which brings the value within 0.01 of 1 while each call still has
        // to move it.
        anim->setFloat("Forward", 1.0f, 0.1f, 0.02f);
        EXPECT_GT(anim->getFloat("Forward"), last);
        last = anim->getFloat("Forward");
    }
    EXPECT_NEAR(last, 1.0f, 0.01f);
    anim->setFloat("Forward", 0.25f);
    EXPECT_EQ(anim->getFloat("Forward"), 0.25f);
}

TEST_F(Animation, ControllerAndAvatarSwapAtRunTime) {
    AnimatorController other;
    // No default state and no clip length are given here; the text must parse all the same, and
    // "idle" becomes the running state.
    ASSERT_EQ(parseAnimatorController(nlohmann::json::parse(R"({"states":[{"name":"idle","clip":"still"}],
        "clips":[{"name":"still","tracks":[{"part":"Leg","property":"scale","keys":[[0,2,2,2]]}]}]})"), other), "");
    anim->setController(std::make_shared<AnimatorController>(other));
    auto avatar = std::make_shared<Avatar>();
    // The same part name now leads to Body, so the scale track shows that the new avatar is used.
    avatar->parts["Leg"] = "Body";
    anim->setAvatar(avatar);
    step(2, 0.02);
    EXPECT_EQ(anim->currentStateName(), "idle");
    EXPECT_EQ(robot->find("Body")->transform().localScale(), glm::vec3(2.0f));
}

TEST_F(Animation, TimeScaleZeroHoldsThePose) {
    step(10, 0.02);
    const float t = anim->normalizedTime();
    engine->setTimeScale(0.0);
    step(10, 0.02);
    EXPECT_EQ(anim->normalizedTime(), t);
}

TEST(AnimatorContent, BadControllersAreRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {R"({"states":[{"name":"A","clip":"missing"}]})", "no clip named"},
        {R"({"states":[{"name":"A"}],"transitions":[{"to":"B"}]})", "unknown state"},
        {R"({"states":[{"name":"A"}],"transitions":[{"to":"A","conditions":[{"parameter":"x"}]}]})", "unknown parameter"},
        {R"({"clips":[{"name":"c","tracks":[{"part":"p","keys":[[1,0,0,0],[0,0,0,0]]}]}]})", "backwards"},
        {R"({"parameters":[{"name":"p","type":"colour"}]})", "type must be"},
        {R"({"clips":[{"name":"c","length":1,"events":[{"function":"Hit","time":0.5,"arg":5000000000}]}]})",
         "event \"Hit\": argument: expected an integer from -2147483648 to 2147483647"},
    };
    for (const Case& c : cases) {
        AnimatorController out;
        const std::string err = parseAnimatorController(nlohmann::json::parse(c.json), out);
        EXPECT_NE(err.find(c.says), std::string::npos) << c.json << " -> " << err;
    }
}

namespace {

TEST_F(Animation, ShowingTheObjectAgainStartsFromTheDefaultState) {
    step(30, 0.02);  // 0.6 s into the clip
    ASSERT_NEAR(anim->normalizedTime(), 0.6f, 0.02f);
    robot->setActive(false);
    robot->setActive(true);
    // Read before any step, so the reset must happen in the switch off and on itself.
    EXPECT_NEAR(anim->normalizedTime(), 0.0f, 1e-6f);
    anim->keepStateOnDisable = true;
    step(10, 0.02);
    robot->setActive(false);
    robot->setActive(true);
    EXPECT_NEAR(anim->normalizedTime(), 0.2f, 0.02f) << "kept when asked to";
}

}  // namespace

namespace {

TEST_F(Animation, ASpeedParameterScalesTheStateAndItsRootMotion) {
    // The same walk, its speed now driven by "Forward".
    std::string driven = kController;
    const std::string plain = R"({"name":"Grounded","clip":"walk"})";
    // The search text must match kController exactly: if find returns npos, replace throws
    // std::out_of_range. Keep the two in step when editing the states.
    driven.replace(driven.find(plain), plain.size(), R"({"name":"Grounded","clip":"walk","speedParameter":"Forward"})");
    auto ctrl = std::make_shared<AnimatorController>();
    ASSERT_EQ(parseAnimatorController(nlohmann::json::parse(driven), *ctrl), "");
    anim->setController(ctrl);
    robot->transform().setPosition({0, 0, 0});
    // "Forward" has no default in the controller and starts at 0, which holds back both the clip
    // time and the travel.
    step(50, 0.02);  // Forward 0: stands still
    EXPECT_NEAR(anim->normalizedTime(), 0.0f, 1e-6f);
    EXPECT_NEAR(robot->transform().position().z, 0.0f, 1e-3f);
    anim->setFloat("Forward", 0.5f);
    step(50, 0.02);  // 1 s at half speed: half a cycle, 0.75 m
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 0.02f);
    EXPECT_NEAR(robot->transform().position().z, 0.75f, 0.05f);
    std::string bad = driven;
    // 26 is the length of "speedParameter":"Forward" with its quotes, so only the parameter name
    // changes; "Mode" exists but is an int, which leaves the type as the one fault.
    bad.replace(bad.find(R"("speedParameter":"Forward")"), 26, R"("speedParameter":"Mode")");
    AnimatorController rejected;
    EXPECT_NE(parseAnimatorController(nlohmann::json::parse(bad), rejected), "") << "an int parameter cannot drive speed";
}

}  // namespace

namespace {

// What a behaviour that names its state every frame relies on: asking again never restarts it.
TEST_F(Animation, EnteringTheStateItIsInKeepsItPlaying) {
    step(30, 0.02);  // 0.6 s into the walk
    anim->enterState("Grounded");
    EXPECT_NEAR(anim->normalizedTime(), 0.6f, 0.02f);
    step(10, 0.02);
    anim->enterState("Grounded");
    EXPECT_NEAR(anim->normalizedTime(), 0.8f, 0.02f) << "asked every frame, it still runs on";
    anim->enterState("Jump");
    EXPECT_EQ(anim->currentStateName(), "Jump");
    EXPECT_NEAR(anim->normalizedTime(), 0.0f, 1e-6f) << "another state starts from its beginning";
    step(5, 0.02);
    // 5 frames are 0.1 s of the 0.5 s hop, so hop is about 0.2 and a restart to 0 would be seen.
    const float hop = anim->normalizedTime();
    anim->enterState("Jump");
    EXPECT_EQ(anim->normalizedTime(), hop);
}

TEST_F(Animation, EnteringTheStateBeingBlendedIntoLetsTheBlendFinish) {
    step(10, 0.02);
    anim->crossFade("Jump", 0.2f);
    // Two frames are 0.04 s of the 0.2 s blend, so it is still under way when the state is entered
    // again.
    step(2, 0.02);
    ASSERT_TRUE(anim->isInTransition());
    anim->enterState("Jump");
    EXPECT_TRUE(anim->isInTransition()) << "already on its way there";
    anim->enterState("Grounded");
    EXPECT_FALSE(anim->isInTransition()) << "the state it was leaving is entered afresh";
    EXPECT_EQ(anim->currentStateName(), "Grounded");
    EXPECT_NEAR(anim->normalizedTime(), 0.0f, 1e-6f);
}

TEST_F(Animation, EnteringAStateTheControllerLacksIsReportedOncePerName) {
    std::vector<std::string> warnings;
    // The observer holds a reference to the local vector, so it has to be cleared before the test
    // ends.
    diag::setObserver([&](diag::Severity, std::string_view tag, std::string_view message) {
        if (tag == "animator") warnings.emplace_back(message);
    });
    step(5, 0.02);
    // The two names alternate, so remembering just the last missing name would warn six times; two
    // warnings in first-seen order are expected.
    for (int frame = 0; frame < 3; ++frame) {
        anim->enterState("run");
        anim->enterState("idle");
        step(1, 0.02);
    }
    diag::setObserver(nullptr);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("'run'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("'idle'"), std::string::npos) << warnings[1];
    EXPECT_EQ(anim->currentStateName(), "Grounded") << "and nothing changes";
}

}  // namespace
