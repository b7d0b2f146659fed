// The walking motor: stick length, the "dino" push against root motion only, the
// root-motion hand-over, jump latching and refusal, the landing effect, the
// no-camera fallback and crouching under a low ceiling; the robot's walk and run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "level/ThirdPersonCharacter.h"
#include "level/ThirdPersonUserControl.h"
#include "motor_fixture.h"
#include "support/case_names.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

using namespace platform;

namespace {

// A controller with every motor parameter; one walk clip whose root travels
// `speed` metres per second forward; no transitions, so the state stays put.
std::string controller(const std::string& defaultState, float speed) {
    // The clip is one second long and its second root key puts `speed` on z, so 2.0 means 2 m/s.
    // Idle and Airborne name no clip and so bring no root motion, which lets a test start there to
    // rule it out.
    return R"({"parameters":[{"name":"Forward","type":"float"},{"name":"Turn","type":"float"},
        {"name":"Crouch","type":"bool"},{"name":"OnGround","type":"bool","default":true},
        {"name":"Jump","type":"float"},{"name":"JumpLeg","type":"float"}],
      "defaultState":")" + defaultState + R"(",
      "clips":[{"name":"walk","length":1.0,"loop":true,"rootMotion":[[0,0,0,0],[1,0,0,)" + std::to_string(speed) + R"(]]}],
      "states":[{"name":"Grounded","clip":"walk"},{"name":"Idle"},{"name":"Airborne"}]})";
}

// Calls Move with what the test asks, once per physics step (stands in for the stick control).
class MoveDriver : public Component {
public:
    // These three hold until the test changes them, so a test that wants a single jump must set
    // `jump` back to false after one step; otherwise each further step asks for it again.
    glm::vec3 move{0.0f};
    bool crouch = false;
    bool jump = false;
    void onPhysics() override {
        // The character is looked up on each step, and an object without one is simply left alone.
        if (auto* c = object().getComponent<ThirdPersonCharacter>()) c->Move(move, crouch, jump);
    }
};

// The tests fill this by position, as in {"robot", "Grounded", 0.0f, true}, so a field that is
// moved or inserted in the middle changes what they ask for, sometimes without a compile error.
struct FormSetup {
    std::string name = "robot";
    std::string state = "Grounded";
    float rootSpeed = 0.0f;
    bool userControl = false;  // stick control instead of the test driver
    bool camera = false;       // a main camera turned 90 degrees to the right
};

// The pointers are borrowed from the loaded scene and set by build(). After fresh() they belong to
// the old engine, so build() must run again before they are used.
class WalkingMotor : public motortest::MotorFixture {
protected:
    SceneObject* form = nullptr;
    ThirdPersonCharacter* character = nullptr;
    Rigidbody* body = nullptr;
    CapsuleCollider* capsule = nullptr;
    Animator* anim = nullptr;
    // Only one of `driver` and `control` is set, as the form gets either the test driver or the
    // stick control. A test must use the one that matches its FormSetup.
    MoveDriver* driver = nullptr;
    ThirdPersonUserControl* control = nullptr;
    SceneObject* dust = nullptr;

    void SetUp() override {
        MotorFixture::SetUp();
        Registry& r = Registry::instance();
        // The registry is a single shared instance and SetUp runs before each test, so the type is
        // added only if it isn't there yet. This must come before build(), whose JSON names
        // "MoveDriver".
        if (!r.find("MoveDriver")) r.add<MoveDriver>("MoveDriver");
    }

    // A new engine for the next case of a table.
    void fresh() {
        // This goes past MotorFixture::SetUp to the physics one, so the input system has to be
        // added by hand. `input` must be pointed at the new one, because the old one went with the
        // replaced engine.
        PhysicsFixture::SetUp();
        input = &engine->addSystem(std::make_unique<InputSystem>(false));
    }

    // Builds the form from JSON, puts ground under it, collects its components and lets it settle,
    // so that a test begins with a grounded character. It returns void because the ASSERT macros
    // need that.
    void build(const FormSetup& s) {
        std::string drive = s.userControl ? R"({"type":"ThirdPersonUserControl"})" : R"({"type":"MoveDriver"})";
        // The fragment begins with its own comma, so that with no camera the empty string leaves
        // the objects array valid.
        std::string cam = s.camera ? R"(,{"name":"Cam","tag":"MainCamera","position":[0,3,-6],"rotation":[0,90,0],
            "components":[{"type":"Camera"}]})" : "";
        // The capsule is 2 high and centred at y 1, so its bottom is at the form's origin and a
        // position of y 0 means feet on the ground. The probe distance of 0.3 differs from the
        // default 0.1, which lets a test tell a loaded value from a default.
        load(R"({"objects":[
          {"name":"Dust","id":"dust","active":false},
          {"name":")" + s.name + R"(","position":[0,0.02,0],"components":[
            {"type":"Rigidbody","mass":80},
            {"type":"CapsuleCollider","radius":0.4,"height":2,"center":[0,1,0]},
            {"type":"Animator","controller":)" + controller(s.state, s.rootSpeed) + R"(},
            {"type":"ThirdPersonCharacter","m_GroundCheckDistance":0.3,"effect1":"#dust"},)" + drive + R"(]})" + cam + R"(]})");
        ground();
        form = obj("/" + s.name);
        ASSERT_NE(form, nullptr);
        character = form->getComponent<ThirdPersonCharacter>();
        body = form->getComponent<Rigidbody>();
        capsule = form->getComponent<CapsuleCollider>();
        anim = form->getComponent<Animator>();
        driver = form->getComponent<MoveDriver>();
        control = form->getComponent<ThirdPersonUserControl>();
        dust = obj("/Dust");
        physicsSteps(10);  // settle on the ground
        ASSERT_TRUE(character->m_IsGrounded) << "the probe must find the ground under the feet";
    }
};

TEST_F(WalkingMotor, DefaultsAndStartCopies) {
    build({});
    // This one is never put in a scene, so it shows the plain defaults, while `character` shows
    // what the start-up copied from the capsule and the loaded 0.3.
    ThirdPersonCharacter fresh;
    EXPECT_EQ(fresh.m_MovingTurnSpeed, 360.0f);
    EXPECT_EQ(fresh.m_StationaryTurnSpeed, 180.0f);
    EXPECT_EQ(fresh.m_JumpPower, 12.0f);
    EXPECT_EQ(fresh.m_GravityMultiplier, 2.0f);
    EXPECT_EQ(fresh.m_RunCycleLegOffset, 0.2f);
    EXPECT_EQ(fresh.m_MoveSpeedMultiplier, 1.0f);
    EXPECT_EQ(fresh.m_AnimSpeedMultiplier, 1.0f);
    EXPECT_EQ(fresh.m_GroundCheckDistance, 0.1f);
    EXPECT_EQ(ThirdPersonCharacter::k_Half, 0.5f);
    EXPECT_FLOAT_EQ(character->m_CapsuleHeight, 2.0f);
    EXPECT_EQ(character->m_CapsuleCenter, glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(character->m_OrigGroundCheckDistance, 0.3f);
    EXPECT_TRUE(body->freezeRotationX() && body->freezeRotationY() && body->freezeRotationZ());
    EXPECT_TRUE(anim->applyRootMotion) << "grounded: the animator's root motion is on";
}

// The driver calls Move directly, so the limit is checked in the motor itself and not in the stick
// control. Input longer than one is cut to one, but 0.6 stays 0.6 and isn't stretched to full
// length.
TEST_F(WalkingMotor, StickLongerThanOneMovesAsOne) {
    build({});
    const struct {
        float length;
        float forward;
    } cases[] = {{1.4f, 1.0f}, {1.0f, 1.0f}, {0.6f, 0.6f}};
    for (const auto& c : cases) {
        driver->move = {0, 0, c.length};
        physicsSteps(1);
        EXPECT_NEAR(character->m_ForwardAmount, c.forward, 1e-4f) << "stick " << c.length;
        EXPECT_NEAR(character->m_TurnAmount, 0.0f, 1e-5f);
    }
}

TEST_F(WalkingMotor, DinoIsPushedByTheMultiplierEachStepOtherFormsOnlyByRootMotion) {
    // The match on the name is exact: neither the capital in "Dino" nor the digit in "dino1" gets
    // the push.
    const struct {
        const char* name;
        float perStep;
    } cases[] = {{"dino", 0.35f}, {"robot", 0.0f}, {"Dino", 0.0f}, {"dino1", 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Idle has no clip, so whatever distance is covered here comes from the push and not from
        // root motion.
        build({c.name, "Idle", 0.0f});
        character->m_MoveSpeedMultiplier = 0.35f;
        const float z0 = form->transform().position().z;
        driver->move = {0, 0, 1};
        physicsSteps(10);
        // For "dino" this is 10 steps x 0.35 = 3.5 m, and for the others 0. The multiplier acts as
        // metres per step here, not as a factor on a speed.
        EXPECT_NEAR(form->transform().position().z - z0, 10 * c.perStep, 0.02f);
        driver->move = {0, 0, 0};
        const glm::vec3 p0 = form->transform().position();
        physicsSteps(3);
        EXPECT_NEAR(glm::length(form->transform().position() - p0), 0.0f, 0.01f) << "no input, no push";
    }
}

TEST_F(WalkingMotor, RootMotionBecomesHorizontalVelocityScaledByTheMultiplier) {
    build({"robot", "Grounded", 2.0f});
    character->m_MoveSpeedMultiplier = 0.5f;
    body->setVelocity({0, -0.5f, 0});
    step(1, 0.02);
    // The hand-over runs after the physics step: 2 m/s of root travel x 0.5.
    EXPECT_NEAR(body->velocity().z, 1.0f, 1e-3f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-3f);
    // Airborne: the root motion is not handed over.
    body->setVelocity({0, 3.0f, 0});
    // The flag is set by hand and the hand-over called directly, because a physics step in between
    // would probe the ground again and could change the flag.
    character->m_IsGrounded = false;
    character->onAnimatorMove();
    EXPECT_EQ(body->velocity(), glm::vec3(0, 3.0f, 0));
}

TEST_F(WalkingMotor, JumpPressedBetweenStepsIsUsedByTheNextStepThenCleared) {
    build({"robot", "Grounded", 0.0f, true});
    key("space", true);
    step(1, 0.02);  // the press lands after this frame's physics step
    EXPECT_TRUE(control->m_Jump) << "latched by the frame step";
    EXPECT_LT(body->velocity().y, 1.0f) << "not used before the next physics step";
    step(1, 0.02);
    EXPECT_FALSE(control->m_Jump) << "cleared once handed on";
    EXPECT_GT(body->velocity().y, 10.0f) << "jump power 12 (less one step of gravity)";
    EXPECT_FALSE(character->m_IsGrounded);
    EXPECT_FALSE(anim->applyRootMotion);
    // Held, not pressed again: no second jump after landing.
    for (int i = 0; i < 200 && !character->m_IsGrounded; ++i) step(1, 0.02);
    // The loop above gives up after 200 frames, so a form that never lands fails here instead of
    // hanging the test.
    ASSERT_TRUE(character->m_IsGrounded);
    step(5, 0.02);
    // Space has been down since the first press. If holding it counted as a new press, the form
    // would be rising at jump speed by now.
    EXPECT_LT(std::abs(body->velocity().y), 1.0f);
}

TEST_F(WalkingMotor, AHardLandingComesBackToTheGround) {
    // A fall from 7 m (the height of a jump): the contact leaves a hair of upward speed at
    // rest, which must not keep the short take-off probe and the form in the air.
    build({"robot", "Grounded", 2.0f});
    form->transform().setPosition({0, 7, 0});
    body->setVelocity({0, 0, 0});
    // 150 steps of 0.02 s are 3 s. Even under plain gravity a fall from 7 m takes about 1.2 s, so
    // the rest of the time checks that the form stays down.
    physicsSteps(150);
    EXPECT_NEAR(form->transform().position().y, 0.0f, 0.05f);
    EXPECT_TRUE(character->m_IsGrounded);
    EXPECT_TRUE(anim->applyRootMotion) << "walks again";
}

TEST_F(WalkingMotor, JumpIsRefusedWhileCrouchingOrOutsideGrounded) {
    // Idle is refused although the form stands on the ground, so being grounded is not enough: the
    // animator must also be in the Grounded state.
    const struct {
        const char* state;
        bool crouch;
        bool jumps;
    } cases[] = {{"Grounded", false, true}, {"Grounded", true, false}, {"Idle", false, false}, {"Airborne", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + (c.crouch ? " crouching" : ""));
        fresh();
        build({"robot", c.state});
        driver->crouch = c.crouch;
        driver->jump = true;
        physicsSteps(1);
        driver->jump = false;
        // The limit of 10 lies below the jump power of 12, which leaves room for the gravity of
        // one step.
        EXPECT_EQ(body->velocity().y > 10.0f, c.jumps) << body->velocity().y;
    }
}

TEST_F(WalkingMotor, LandingEffectOnlyAfterAFallFasterThan2AndKeptArmedAfterAHop) {
    build({"robot", "Grounded"});
    // The effect is switched on first, so that finding it off after the jump shows that the jump
    // hid it.
    dust->setActive(true);
    // A short hop: never falls faster than 2 m/s.
    character->m_JumpPower = 1.5f;
    // A form launched at 1.5 m/s comes back down at about the same speed, which stays under the 2
    // m/s that the effect needs.
    driver->jump = true;
    physicsSteps(1);
    driver->jump = false;
    EXPECT_TRUE(character->new1) << "every jump arms the effect";
    EXPECT_FALSE(dust->activeSelf()) << "and hides it";
    for (int i = 0; i < 100 && !character->m_IsGrounded; ++i) physicsSteps(1);
    physicsSteps(3);
    ASSERT_TRUE(character->m_IsGrounded);
    EXPECT_FALSE(dust->activeSelf()) << "a soft landing shows nothing";
    EXPECT_TRUE(character->new1) << "and stays armed";

    // A full jump lands at well over 2 m/s.
    character->m_JumpPower = 12.0f;
    driver->jump = true;
    physicsSteps(1);
    driver->jump = false;
    glm::vec3 atLanding{0.0f};
    for (int i = 0; i < 200 && !character->m_IsGrounded; ++i) {
        // Taken before each step, so when the loop ends it holds the position from just before the
        // landing step.
        atLanding = form->transform().position();  // where the motor sees the form in the next step
        physicsSteps(1);
    }
    ASSERT_TRUE(character->m_IsGrounded);
    EXPECT_TRUE(dust->activeSelf());
    EXPECT_FALSE(character->new1);
    // The effect is placed 0.7 below the form as it was before the landing step. Comparing with
    // the position after that step would be off by the distance moved in it.
    EXPECT_NEAR(glm::length(dust->transform().position() - (atLanding - glm::vec3(0, 0.7f, 0))), 0.0f, 1e-3f);
    EXPECT_LT(anim->getFloat("Jump"), -2.0f);
    // Shown once: hiding it again, later grounded steps leave it hidden.
    dust->setActive(false);
    physicsSteps(5);
    EXPECT_FALSE(dust->activeSelf());
}

TEST_F(WalkingMotor, WithoutACameraTheStickUsesWorldAxesAndWarnsOnce) {
    build({"robot", "Idle", 0.0f, true});
    stick(1.0f, 0.0f);
    physicsSteps(5);
    // The control has already run through the settling steps in build() and five more here, yet
    // the warning must appear only once.
    EXPECT_EQ(warningsTagged("ThirdPersonUserControl"), 1);
    EXPECT_FALSE(control->m_Cam);
    // Without a camera, stick right is world +x and stick up is world +z, so pulling the stick
    // down below gives -z.
    EXPECT_NEAR(glm::length(control->m_Move - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    stick(0.0f, -1.0f);
    physicsSteps(1);
    EXPECT_NEAR(glm::length(control->m_Move - glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
}

TEST_F(WalkingMotor, WithACameraTheStickIsCameraRelative) {
    build({"robot", "Idle", 0.0f, true, true});
    EXPECT_EQ(warningsTagged("ThirdPersonUserControl"), 0);
    ASSERT_TRUE(control->m_Cam);
    stick(0.0f, 1.0f);  // camera looks along +x
    physicsSteps(1);
    EXPECT_NEAR(glm::length(control->m_Move - glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(control->m_CamForward.y, 0.0f, 1e-6f);
    stick(1.0f, 0.0f);  // its right is -z
    physicsSteps(1);
    EXPECT_NEAR(glm::length(control->m_Move - glm::vec3(0, 0, -1)), 0.0f, 1e-4f);
}

TEST_F(WalkingMotor, CrouchHalvesTheCapsuleAndALowCeilingKeepsItCrouched) {
    build({"robot", "Idle"});
    driver->crouch = true;
    physicsSteps(2);
    EXPECT_TRUE(character->m_Crouching);
    // The centre is halved along with the height. With height 1 and centre 0.5 the bottom stays at
    // 0, whereas a centre left at 1 would lift it to 0.5.
    EXPECT_FLOAT_EQ(capsule->height(), 1.0f);
    EXPECT_EQ(capsule->center(), glm::vec3(0, 0.5f, 0));
    physicsSteps(2);
    EXPECT_FLOAT_EQ(capsule->height(), 1.0f) << "halved once, not every step";

    // A slab at 1.6 m: room crouched, none standing.
    SceneObject& ceiling = box("Ceiling", {0, 1.8f, 0}, {4, 0.4f, 4}, 0.0f);
    // Nothing asks for a crouch any more, so only the lack of headroom can hold it. The slab's
    // underside is at 1.8 - 0.2 = 1.6, above the crouched height of 1 and below the standing 2.
    driver->crouch = false;
    physicsSteps(5);
    EXPECT_TRUE(character->m_Crouching) << "no headroom: stays crouched";
    EXPECT_FLOAT_EQ(capsule->height(), 1.0f);

    // With the slab off there is headroom again, and a single step must bring back both the height
    // and the centre.
    ceiling.setActive(false);
    physicsSteps(1);
    EXPECT_FALSE(character->m_Crouching);
    EXPECT_FLOAT_EQ(capsule->height(), 2.0f);
    EXPECT_EQ(capsule->center(), glm::vec3(0, 1, 0));
}

TEST_F(WalkingMotor, TurnsTowardTheStickFasterWhenStanding) {
    build({"robot", "Idle"});
    driver->move = {1, 0, 0};  // a quarter turn to the right
    physicsSteps(1);
    // The turn amount is the angle to the stick in radians, so a move straight to the right gives
    // pi/2, about 1.571.
    EXPECT_NEAR(character->m_TurnAmount, glm::half_pi<float>(), 1e-4f);
    // Standing: 180 deg/s x pi/2 rad x 0.02 s.
    const glm::vec3 f = form->transform().forward();
    // With x first and z second, the angle is measured from +z and grows toward +x, so a turn to
    // the right is positive.
    const float yaw = glm::degrees(std::atan2(f.x, f.z));
    // A sideways move has no forward part, so the standing rate of 180 applies and not the moving
    // rate of 360: 180 x 1.571 x 0.02 is about 5.65 degrees.
    EXPECT_NEAR(yaw, 180.0f * glm::half_pi<float>() * 0.02f, 0.05f);
}

}  // namespace

namespace {

// The shipped walking animators: what the motor needs from them, and a walk that walks.
class WalkingAnimators : public motortest::MotorFixture {};

TEST_F(WalkingAnimators, EveryControllerHasTheMotorsStatesAndParameters) {
    for (const char* name : {"robot", "dino0", "dino1", "dino2"}) {
        SCOPED_TRACE(name);
        load(R"({"objects":[{"name":"F","components":[{"type":"Animator","controller":")" + std::string(name) + R"("}]}]})");
        const AnimatorController* c = obj("/F")->getComponent<Animator>()->runtimeController();
        ASSERT_NE(c, nullptr);
        for (const char* s : {"Grounded", "Crouch", "Airborne"}) EXPECT_NE(c->state(s), nullptr) << s;
        // The attack state is asked only of the dino controllers; the robot is left out of this
        // check.
        if (std::string(name) != "robot") {
            EXPECT_NE(c->state("attack"), nullptr);
        }
        for (const char* p : {"Forward", "Turn", "Crouch", "OnGround", "Jump", "JumpLeg"})
            EXPECT_TRUE(std::any_of(c->parameters.begin(), c->parameters.end(), [&](const AnimParameter& x) { return x.name == p; })) << p;
        const AnimClip* walk = c->clip(c->state("Grounded")->clip);
        ASSERT_NE(walk, nullptr);
        // This has to stop the test, since back() on an empty list in the check below is
        // undefined.
        ASSERT_FALSE(walk->rootPosition.values.empty());
        EXPECT_GT(walk->rootPosition.values.back().z, 1.0f) << "the locomotion clip carries the body forward";
    }
}

TEST_F(WalkingAnimators, TheRobotWalksForwardOnTheStickAndStandsStillWithout) {
    // The limbs are bare child nodes. Their names matter, because the test finds "LegL" by name to
    // see whether the animation turns it.
    load(R"({"objects":[{"name":"robot","components":[
        {"type":"Rigidbody","mass":80},
        {"type":"CapsuleCollider","radius":0.4,"height":2,"center":[0,1,0]},
        {"type":"Animator","controller":"robot","avatar":"robot_avatar"},
        {"type":"ThirdPersonCharacter","m_GroundCheckDistance":0.3},
        {"type":"ThirdPersonUserControl"}],
      "children":[{"name":"LegL"},{"name":"LegR"},{"name":"ArmL"},{"name":"ArmR"},{"name":"Body"},{"name":"Head"}]}]})");
    ground();
    SceneObject* robot = obj("/robot");
    physicsSteps(50);
    const glm::vec3 rest = robot->transform().position();
    // Only x and z are compared, so settling in height onto the ground doesn't count as drift.
    EXPECT_LT(glm::length(glm::vec2(rest.x, rest.z)), 0.05f) << "idle: no drift";
    stick(0.0f, 1.0f);
    glm::vec3 legTurn{0.0f};
    for (int i = 0; i < 100; ++i) {
        physicsSteps(1);
        // Keeps the largest angle seen on each axis, whatever its sign. A single sample could
        // catch the leg in mid-swing, close to zero.
        legTurn = glm::max(legTurn, glm::abs(glm::degrees(glm::eulerAngles(robot->find("LegL")->transform().localRotation()))));
    }
    const glm::vec3 moved = robot->transform().position() - rest;
    // 100 steps are 2 s, so a full stride of 4 m/s would give about 8 m. The bound of 4 leaves
    // room for getting up to speed.
    EXPECT_GT(moved.z, 4.0f) << "about 4 m/s once in stride";
    EXPECT_LT(std::abs(moved.x), 0.2f);
    EXPECT_GT(legTurn.x, 15.0f) << "the legs swing";
    EXPECT_EQ(robot->getComponent<Animator>()->currentStateName(), "Grounded");
}

// The shipped robot on the stick, with the on-screen Run (Left Shift, the left stick's press) held or not.
struct StrideCase {
    const char* label;
    const char* controller;
    float stick;
    bool run;
    // Both ends are inclusive, and they form a band because the animation drives the speed and it
    // doesn't come out as an exact number.
    float slowest, fastest;  // m/s over the last second
    const char* state;
};

// The last test uses this fixture through TEST_F, without a parameter. So build() takes the
// controller as an argument, and nothing in the fixture itself may call GetParam().
class RobotStride : public motortest::MotorFixture, public ::testing::WithParamInterface<StrideCase> {
protected:
    SceneObject* form = nullptr;
    void build(const char* controller) {
        load(R"({"objects":[{"name":"robot","components":[
            {"type":"Rigidbody","mass":80},
            {"type":"CapsuleCollider","radius":0.4,"height":2,"center":[0,1,0]},
            {"type":"Animator","controller":")" + std::string(controller) + R"("},
            {"type":"ThirdPersonCharacter","m_GroundCheckDistance":0.3},
            {"type":"ThirdPersonUserControl"}],
          "children":[{"name":"LegL"},{"name":"LegR"},{"name":"ArmL"},{"name":"ArmR"},{"name":"Body"},{"name":"Head"}]}]})");
        ground();
        form = obj("/robot");
        physicsSteps(50);
    }
    // The button stays as set until the next call, so a test that wants the run to end must call
    // this with false.
    void holdRun(bool on) { input->setTouchButton("Run", platform::kTouchBase, on); }
};

TEST_P(RobotStride, RunsOnlyWhenRunIsHeldOnTheMove) {
    const StrideCase& c = GetParam();
    build(c.controller);
    holdRun(c.run);
    stick(0.0f, c.stick);
    physicsSteps(100);  // two seconds into the stride
    const glm::vec3 from = form->transform().position();
    physicsSteps(50);
    // The 50 steps cover exactly one second, so the distance in metres is also the speed in m/s.
    // With another number of steps it would have to be divided by the time.
    const float speed = glm::length(form->transform().position() - from);
    EXPECT_GE(speed, c.slowest) << c.label;
    EXPECT_LE(speed, c.fastest) << c.label;
    EXPECT_EQ(form->getComponent<Animator>()->currentStateName(), c.state) << c.label;
    EXPECT_EQ(warningsTagged("animator"), 0) << "a controller without a run is never asked for one";
}

// The creep case shows that holding Run isn't enough: at stick 0.3 the robot stays in Grounded, at
// roughly 0.3 x 4 = 1.2 m/s. The labels also name the cases, so each must stay distinct.
INSTANTIATE_TEST_SUITE_P(
    Robot, RobotStride,
    ::testing::Values(StrideCase{"walking", "robot", 1.0f, false, 3.6f, 4.4f, "Grounded"},
                      StrideCase{"running", "robot", 1.0f, true, 10.0f, 12.0f, "Run"},
                      StrideCase{"run held standing still", "robot", 0.0f, true, 0.0f, 0.1f, "Grounded"},
                      StrideCase{"run held at a creep", "robot", 0.3f, true, 0.8f, 1.6f, "Grounded"},
                      StrideCase{"a tiger asked to run keeps its gallop", "dino0", 1.0f, true, 4.0f, 6.0f, "Grounded"}),
    testsupport::NameFromLabel());

TEST_F(RobotStride, ARunningRobotJumpsAndLetsGoOfTheRunWhenTheKeyComesUp) {
    build("robot");
    holdRun(true);
    stick(0.0f, 1.0f);
    physicsSteps(60);
    Animator* anim = form->getComponent<Animator>();
    // Must stop the test if the run hasn't begun, since the jump below would then start from a
    // walk and prove nothing about the run.
    ASSERT_EQ(anim->currentStateName(), "Run");
    key("space", true);
    physicsSteps(1);
    key("space", false);
    // A press is latched in a frame step and used by a physics step after it, so the jump gets two
    // more steps before the speed is read.
    physicsSteps(2);
    // The limit is lower than the 10 used for a standing jump, because gravity may already have
    // worked for more than one step.
    EXPECT_GT(form->getComponent<Rigidbody>()->velocity().y, 5.0f) << "a jump from the run";
    physicsSteps(150);
    // Run and the stick have been held through the whole jump, so after 3 s the robot must have
    // landed and be running again.
    ASSERT_EQ(anim->currentStateName(), "Run") << "landed back in the run";
    holdRun(false);
    // The stick is still forward, so it is letting go of Run alone that brings back the walk; 30
    // steps give the change 0.6 s.
    physicsSteps(30);
    EXPECT_EQ(anim->currentStateName(), "Grounded");
}

}  // namespace
