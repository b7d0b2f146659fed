// Trigger enter / stay / exit: order, both sides, and leaving by deactivation or destruction.
#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"
#include "platform/physics/recorder.h"

using namespace platform;
using physicstest::EventRecorder;

class TriggerEvents : public physicstest::PhysicsFixture {
protected:
    SceneObject* zone = nullptr;
    SceneObject* ball = nullptr;
    EventRecorder* zoneLog = nullptr;
    EventRecorder* ballLog = nullptr;

    // A static trigger at the origin and a weightless ball at z.
    void build(float ballZ, glm::vec3 velocity) {
        scene();
        zone = &engine->scene().createObject("Zone");
        auto& box = zone->addComponent<BoxCollider>();
        box.setSize({2, 2, 2});
        box.setTrigger(true);
        zoneLog = &zone->addComponent<EventRecorder>();
        ball = &engine->scene().createObject("Ball");
        ball->transform().setPosition({0, 0, ballZ});
        ball->addComponent<SphereCollider>().setRadius(0.25f);
        auto& rb = ball->addComponent<Rigidbody>();
        rb.setUseGravity(false);
        rb.setVelocity(velocity);
        ballLog = &ball->addComponent<EventRecorder>();
    }
};

TEST_F(TriggerEvents, PassingThroughGivesEnterStaysThenExitOnBothSides) {
    build(-4.0f, {0, 0, 5});
    physicsSteps(100);  // 10 m: well through
    for (EventRecorder* log : {zoneLog, ballLog}) {
        const std::string other = log == zoneLog ? "Ball" : "Zone";
        EXPECT_EQ(log->count("enter:" + other), 1);
        EXPECT_EQ(log->count("exit:" + other), 1);
        // Inside for (2 + 0.5) m at 5 m/s: about 25 steps, stays on all but the entering one.
        EXPECT_GE(log->count("stay:" + other), 20);
        EXPECT_LE(log->count("stay:" + other), 27);
        EXPECT_LT(log->first("enter:" + other), log->first("stay:" + other));
        EXPECT_LT(log->last("stay:" + other), log->first("exit:" + other));
    }
    EXPECT_TRUE(ballLog->collisions.empty()) << "a trigger never collides";
    EXPECT_NEAR(ball->transform().position().z, 6.0f, 0.05f) << "and never slows what passes";
}

TEST_F(TriggerEvents, DeactivatedInsideGivesOneExitAndNoMoreStays) {
    build(0.0f, {0, 0, 0});
    physicsSteps(5);
    ASSERT_EQ(zoneLog->count("enter:Ball"), 1);
    ASSERT_GE(zoneLog->count("stay:Ball"), 3);
    ball->setActive(false);
    EXPECT_EQ(zoneLog->count("exit:Ball"), 1) << "the exit comes as the ball leaves";
    const int stays = zoneLog->count("stay:Ball");
    physicsSteps(5);
    EXPECT_EQ(zoneLog->count("exit:Ball"), 1);
    EXPECT_EQ(zoneLog->count("stay:Ball"), stays);
    // Back again: a fresh enter.
    ball->setActive(true);
    physicsSteps(2);
    EXPECT_EQ(zoneLog->count("enter:Ball"), 2);
}

TEST_F(TriggerEvents, DestroyedInsideGivesOneExit) {
    build(0.0f, {0, 0, 0});
    physicsSteps(5);
    engine->scene().destroy(*ball);
    physicsSteps(1);  // destroyed at the end of this frame
    EXPECT_EQ(zoneLog->count("exit:Ball"), 1);
    const std::size_t events = zoneLog->log.size();
    physicsSteps(5);
    EXPECT_EQ(zoneLog->log.size(), events);
}

TEST_F(TriggerEvents, TriggerSwitchedOffAroundABodyTellsTheBody) {
    build(0.0f, {0, 0, 0});
    physicsSteps(5);
    zone->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(ballLog->count("exit:Zone"), 1);
    EXPECT_EQ(zoneLog->count("exit:Ball"), 1) << "its object is still active, so it hears it too";
    physicsSteps(5);
    EXPECT_EQ(ballLog->count("exit:Zone"), 1);
    EXPECT_EQ(ballLog->count("enter:Zone"), 1);
}

TEST_F(TriggerEvents, KinematicBodyMovedIntoAStaticTriggerIsNoticed) {
    build(-4.0f, {0, 0, 0});
    ball->getComponent<Rigidbody>()->setKinematic(true);
    physicsSteps(2);
    EXPECT_EQ(zoneLog->count("enter:Ball"), 0);
    ball->transform().setPosition({0, 0, 0});
    physicsSteps(2);
    EXPECT_EQ(zoneLog->count("enter:Ball"), 1);
}

TEST_F(TriggerEvents, TriggerRidingOnABodyMeetsWhatTheBodyCarriesItPast) {
    // A wide trigger on the ball's own object: it reaches a post the ball itself passes by.
    build(-4.0f, {0, 0, 5});
    auto& wide = ball->addComponent<BoxCollider>();
    wide.setSize({3, 1, 1});
    wide.setTrigger(true);
    SceneObject& post = engine->scene().createObject("Post");
    post.transform().setPosition({1.2f, 0, 2});
    post.addComponent<BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
    physicsSteps(50);  // the ball from z -4 to 1: the trigger not at the post yet
    EXPECT_EQ(ballLog->count("enter:Post"), 0);
    physicsSteps(50);  // on to 6: past it
    EXPECT_EQ(ballLog->count("enter:Post"), 1) << "the trigger goes where its body goes";
    EXPECT_EQ(ballLog->count("exit:Post"), 1);
    EXPECT_TRUE(ballLog->collisions.empty()) << "the ball itself never touched the post";
}
