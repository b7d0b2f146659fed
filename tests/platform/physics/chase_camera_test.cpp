// ChaseCamera: kept in front of a wall between it and its target and eased back out when the
// wall goes; raised over a tall wall close behind; what stops it and what does not; the player's orbit and the swing back behind
// a moving target; a car in a steady turn seen from behind, not side-on.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/input/input_system.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/vehicle/chase_camera.h"
#include "support/case_names.h"

using namespace platform;

namespace {

// The target at the origin facing +z; the camera wants to be 6.5 m behind and 3.4 m up,
// aiming 1.7 m above the target: a boom of about 6.7 m pointing to -z.
const char* kScene = R"({"objects":[
  {"name":"Ground","components":[{"type":"TerrainCollider","size":400}]},
  {"name":"Target","id":"target","children":[
    {"name":"Body","position":[0,1.2,0],"components":[{"type":"CapsuleCollider","radius":0.5,"height":2.4}]}]},
  {"name":"Camera","components":[{"type":"ChaseCamera","target":"#target","distance":6.5,"height":3.4,"lookHeight":1.7}]}
]})";

constexpr float kBoom = 6.7186f;  // hypot(6.5, 3.4 - 1.7)

class ChaseCameraTest : public physicstest::PhysicsFixture {
protected:
    InputSystem* input = nullptr;
    SceneObject* target = nullptr;
    ChaseCamera* cam = nullptr;

    void SetUp() override {
        PhysicsFixture::SetUp();
        input = &engine->addSystem(std::make_unique<InputSystem>(false));
        scene(kScene);
        target = obj("Target");
        cam = obj("Camera")->getComponent<ChaseCamera>();
    }
    glm::vec3 camPos() { return cam->object().transform().position(); }
    glm::vec3 aim() { return target->transform().position() + glm::vec3(0, 1.7f, 0); }
    float reach() { return glm::length(camPos() - aim()); }
    // A static slab across the boom, `z` metres along -z from the target.
    SceneObject& wallAt(float z, bool trigger = false, SceneObject* parent = nullptr) {
        SceneObject& w = engine->scene().createObject("Wall", parent);
        w.transform().setPosition({0, 3, z});
        auto& box = w.addComponent<BoxCollider>();
        box.setSize({10, 6, 0.4f});
        box.setTrigger(trigger);
        return w;
    }
    // Horizontal angle in degrees between where the camera looks and where the target faces.
    float offBehind() {
        glm::vec3 f = cam->object().transform().forward(), t = target->transform().forward();
        f.y = t.y = 0;
        return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(f), glm::normalize(t)), -1.0f, 1.0f)));
    }
};

TEST_F(ChaseCameraTest, AWallBetweenKeepsItInFrontAndItEasesBackOutWhenTheWallGoes) {
    step(5);
    ASSERT_NEAR(reach(), kBoom, 1e-3f) << "nothing in the way: the full boom";
    SceneObject& wall = wallAt(-3.0f);  // its near face at z = -2.8
    step(1);
    EXPECT_GT(camPos().z, -2.8f) << "in front of the wall from the first frame";
    EXPECT_LT(reach(), 3.5f);
    EXPECT_GT(reach(), 2.0f) << "only as far in as the wall asks";
    const float pulled = reach();

    wall.setActive(false);
    step(1);
    EXPECT_GT(reach(), pulled) << "on its way back out";
    EXPECT_LT(reach(), pulled + 0.5f) << "eased, not jumped";
    float last = reach();
    for (int i = 0; i < 120; ++i) {  // two seconds
        step(1);
        EXPECT_GE(reach(), last - 1e-4f) << "frame " << i;
        last = reach();
    }
    EXPECT_NEAR(reach(), kBoom, 0.05f) << "back at its full distance";
}

TEST_F(ChaseCameraTest, BackedAgainstATallWallItRisesToLookDownOverTheTarget) {
    step(5);
    SceneObject& wall = engine->scene().createObject("Wall");
    wall.transform().setPosition({0, 10, -2.2f});  // its face 2 m behind the target
    wall.addComponent<BoxCollider>().setSize({20, 20, 0.4f});
    step(1);
    EXPECT_GT(camPos().z, -2.0f) << "in front of the wall from the first frame";
    step(60);
    EXPECT_GT(camPos().z, -2.0f);
    EXPECT_LT(cam->object().transform().forward().y, -0.6f) << "looking down over the target (at rest: -0.25)";
    EXPECT_GT(reach(), 2.5f) << "with more room than straight back (under 2 m)";
    wall.setActive(false);
    step(180);
    EXPECT_NEAR(camPos().y, 3.4f, 0.05f) << "back down once the wall is gone";
    EXPECT_NEAR(reach(), kBoom, 0.05f);
}

TEST_F(ChaseCameraTest, SwitchedOnAgainItStartsBehindItsTarget) {
    cam->orbit = true;
    step(2);
    cam->object().setActive(false);
    target->transform().setRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    target->transform().setPosition({5, 0, 5});
    step(2);
    cam->object().setActive(true);
    step(1);
    EXPECT_NEAR(cam->yawDegrees(), 90.0f, 1e-3f);
    EXPECT_LT(offBehind(), 1.0f);
    EXPECT_NEAR(reach(), kBoom, 1e-3f);
}

struct StopCase {
    const char* label;
    bool trigger;
    bool onTarget;  // a child of the target: its own collider
    bool stops;
};

class WhatStopsIt : public ChaseCameraTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(WhatStopsIt, OnlySolidGeometryNotItsOwnTarget) {
    const StopCase& c = GetParam();
    SceneObject& w = wallAt(-3.0f, c.trigger, c.onTarget ? target : nullptr);
    w.transform().setPosition({0, 3, -3});
    step(3);
    EXPECT_EQ(reach() < kBoom - 0.5f, c.stops) << c.label << ": reach " << reach();
}

INSTANTIATE_TEST_SUITE_P(Colliders, WhatStopsIt,
                         ::testing::Values(StopCase{"a wall", false, false, true},
                                           StopCase{"a trigger", true, false, false},
                                           StopCase{"the target's own collider", false, true, false}),
                         testsupport::NameFromLabel());

TEST_F(ChaseCameraTest, TheStickOrbitsAWalkersCameraWhichSwingsBackOnceItWalks) {
    cam->orbit = true;
    step(2);
    ASSERT_NEAR(cam->yawDegrees(), 0.0f, 1e-3f);
    input->setTouchAxis("CameraHorizontal", kTouchBase, 1.0f);
    step(30);  // half a second at 150 degrees per second
    EXPECT_NEAR(cam->yawDegrees(), 75.0f, 3.0f);
    input->setTouchAxis("CameraHorizontal", kTouchBase, 0.0f);
    step(120);
    EXPECT_NEAR(cam->yawDegrees(), 75.0f, 3.0f) << "a standing target keeps the view the player chose";
    EXPECT_NEAR(reach(), kBoom, 0.05f);

    // It walks on along +z: after the recentre delay the camera swings round behind it.
    for (int i = 0; i < 60 * 4; ++i) {
        target->transform().setPosition(target->transform().position() + glm::vec3(0, 0, 4.0f / 60.0f));
        step(1);
    }
    EXPECT_LT(std::fabs(cam->yawDegrees()), 3.0f);
    EXPECT_LT(offBehind(), 3.0f);
}

TEST_F(ChaseCameraTest, HeldPlayOrAFrozenGameTakesNoOrbit) {
    cam->orbit = true;
    step(2);
    input->setTouchAxis("CameraHorizontal", kTouchBase, 1.0f);
    input->setPlayHeld(true);
    step(30);
    EXPECT_NEAR(cam->yawDegrees(), 0.0f, 1e-3f) << "held";
    input->setPlayHeld(false);
    engine->setTimeScale(0.0);
    step(30);
    EXPECT_NEAR(cam->yawDegrees(), 0.0f, 1e-3f) << "frozen";
}

// When the camera asks the window to hold the pointer: only while it turns with the mouse.
struct CaptureCase {
    const char* name;
    bool orbit, cameraMouseLook, playerMouseLook, rightHeld, playHeld, frozen;
    bool asked;
};

class PointerCapture : public ChaseCameraTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(PointerCapture, AskedOnlyWhileTheMouseTurnsTheCamera) {
    const CaptureCase c = GetParam();
    cam->orbit = c.orbit;
    cam->mouseLook = c.cameraMouseLook;
    input->setMouseLook(c.playerMouseLook);
    if (c.rightHeld) input->queueKey("mouse right", true);
    input->setPlayHeld(c.playHeld);
    if (c.frozen) engine->setTimeScale(0.0);
    step(2);
    EXPECT_EQ(input->pointerCaptureAsked(), c.asked);
    if (!c.asked) return;
    // Asked frame by frame: let go of the mouse and it is given back.
    input->setMouseLook(false);
    if (c.rightHeld) input->queueKey("mouse right", false);
    step(1);
    EXPECT_FALSE(input->pointerCaptureAsked()) << "given back the frame after";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerCapture,
    ::testing::Values(CaptureCase{"MouseLook", true, true, true, false, false, false, true},
                      CaptureCase{"MouseLookOffInSettings", true, true, false, false, false, false, false},
                      CaptureCase{"RightButtonDrag", true, false, false, true, false, false, true},
                      CaptureCase{"RightButtonOnACarCamera", false, false, false, true, false, false, false},
                      CaptureCase{"DuringTheBriefing", true, true, true, false, true, false, false},
                      CaptureCase{"Paused", true, true, true, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChaseCameraTest, WithoutOrbitTheStickDoesNothing) {
    step(2);
    input->setTouchAxis("CameraHorizontal", kTouchBase, 1.0f);
    step(30);
    EXPECT_NEAR(cam->yawDegrees(), 0.0f, 1e-3f);
}

TEST_F(ChaseCameraTest, ACarInASteadyTurnIsSeenFromBehindNotSideOn) {
    // The car camera as the game sets it up, behind a car on a 12 m circle at 60 km/h.
    cam->distance = 12.0f;
    cam->height = 3.0f;
    cam->lookHeight = -0.6f;
    cam->rotationDamping = 6.0f;
    const float radius = 12.0f, speed = 60.0f / 3.6f, dt = 1.0f / 60.0f;
    float angle = 0.0f, worst = 0.0f;
    for (int i = 0; i < 60 * 6; ++i) {
        angle += speed / radius * dt;
        // Clockwise from above, facing along the circle.
        target->transform().setPosition({radius - radius * std::cos(angle), 0, radius * std::sin(angle)});
        target->transform().setRotation(glm::angleAxis(angle, glm::vec3(0, 1, 0)));
        step(1);
        if (i > 60 * 2) worst = std::max(worst, offBehind());
    }
    EXPECT_LT(worst, 15.0f) << "turning at " << glm::degrees(speed / radius) << " degrees/s";
}

TEST_F(ChaseCameraTest, TheSwingBehindKeepsToItsTopSpeed) {
    cam->maxSwingSpeed = 90.0f;
    step(2);
    target->transform().setRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    step(30);  // half a second: 45 degrees at most
    EXPECT_NEAR(cam->yawDegrees(), 45.0f, 2.0f);
    step(120);
    EXPECT_NEAR(cam->yawDegrees(), 90.0f, 1.0f);
}

}  // namespace
