// Sleep: what comes to rest sleeps soon and costs nothing; what is still falling, flying or
// tipping over never sleeps; whatever rested on something that moved or went away wakes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/physics_fixture.h"

using namespace platform;

class Sleep : public physicstest::PhysicsFixture {
protected:
    Rigidbody& body(SceneObject& o) { return *o.getComponent<Rigidbody>(); }

    // Steps until every listed body sleeps; the number of steps, or -1 after `limit`.
    int stepsUntilAsleep(std::initializer_list<Rigidbody*> bodies, int limit) {
        for (int i = 1; i <= limit; ++i) {
            physicsSteps(1);
            bool all = true;
            for (Rigidbody* b : bodies) all = all && b->isSleeping();
            if (all) return i;
        }
        return -1;
    }
};

TEST_F(Sleep, ABoxThatLandsSleepsSoonAfterItStopsAndThenCostsNothing) {
    scene();
    ground();
    Rigidbody& rb = body(box("Box", {0, 1.0f, 0}));
    // It lands after about 0.3 s and is still a moment later; asleep well within a second more.
    const int steps = stepsUntilAsleep({&rb}, 200);
    ASSERT_GT(steps, 0);
    EXPECT_LT(steps, 50);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
    physicsSteps(1);
    const PhysicsSystem::StepStats s = physics->lastStep();
    EXPECT_TRUE(s.skipped) << "a world with nothing awake and nothing moved does no step";
    EXPECT_EQ(s.simulatedBodies, 0u);
}

TEST_F(Sleep, NeighboursThatDoNotTouchSleepApart) {
    scene();
    ground();
    // 0.3 m apart: their bounds overlap, their shapes never touch.
    Rigidbody& still = body(box("Still", {0, 0.5f, 0}));
    Rigidbody& pushed = body(box("Pushed", {1.3f, 0.5f, 0}));
    for (int i = 0; i < 100; ++i) {
        pushed.setVelocity({0, 0, 1.0f});  // kept sliding along z, beside Still
        physicsSteps(1);
    }
    EXPECT_TRUE(still.isSleeping());
    EXPECT_FALSE(pushed.isSleeping());
}

TEST_F(Sleep, BoxesThatTouchSleepTogether) {
    scene();
    ground();
    Rigidbody& below = body(box("Below", {0, 0.5f, 0}));
    Rigidbody& above = body(box("Above", {0, 1.5f, 0}));
    const int steps = stepsUntilAsleep({&below, &above}, 200);
    ASSERT_GT(steps, 0);
    EXPECT_TRUE(below.isSleeping() && above.isSleeping());
    EXPECT_NEAR(above.transform().position().y, 1.5f, 0.03f);
}

TEST_F(Sleep, AStackOfCratesStandsAndSleepsWhole) {
    scene();
    ground();
    std::vector<Rigidbody*> stack;
    for (int i = 0; i < 6; ++i) stack.push_back(&body(box("Crate" + std::to_string(i), {0, 0.5f + 1.01f * static_cast<float>(i), 0})));
    ASSERT_GT(stepsUntilAsleep({stack[0], stack[1], stack[2], stack[3], stack[4], stack[5]}, 300), 0);
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 p = stack[static_cast<std::size_t>(i)]->transform().position();
        EXPECT_NEAR(p.y, 0.5f + static_cast<float>(i), 0.05f) << "crate " << i << " sank or fell";
        EXPECT_NEAR(p.x, 0.0f, 0.02f) << "crate " << i << " slid";
    }
}

TEST_F(Sleep, NothingSleepsInTheAir) {
    scene();
    ground();
    Rigidbody& rb = body(box("Thrown", {0, 0.5f, 0}));
    rb.setVelocity({0.05f, 3.0f, 0});  // slow at the top of its arc, 0.46 m up
    bool sleptAloft = false;
    for (int i = 0; i < 60; ++i) {
        physicsSteps(1);
        if (rb.isSleeping() && rb.transform().position().y > 0.55f) sleptAloft = true;
    }
    EXPECT_FALSE(sleptAloft);
    // Weightless and touching nothing, a slow body drifts on instead of freezing.
    Rigidbody& drifting = body(box("Drifting", {10, 5, 0}));
    drifting.setUseGravity(false);
    drifting.setVelocity({0.01f, 0, 0});
    physicsSteps(100);
    EXPECT_FALSE(drifting.isSleeping());
    EXPECT_GT(drifting.transform().position().x, 10.015f);
}

TEST_F(Sleep, ABoxTippingOverItsEdgeFallsFlatInsteadOfFreezing) {
    scene();
    ground();
    // Balanced just past its edge: it starts from rest and speeds up only slowly.
    SceneObject& o = box("Tipping", {0, std::sqrt(0.5f), 0});
    o.transform().setEulerAngles({0, 0, 45.5f});
    Rigidbody& rb = body(o);
    const int steps = stepsUntilAsleep({&rb}, 400);
    ASSERT_GT(steps, 0);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.03f) << "it fell onto a face";
}

TEST_F(Sleep, WhatRestsOnASupportThatGoesAwayFalls) {
    scene();
    ground();
    SceneObject& shelf = engine->scene().createObject("Shelf");  // static
    shelf.transform().setPosition({0, 2.0f, 0});
    shelf.addComponent<BoxCollider>().setSize({2, 0.2f, 2});
    Rigidbody& onShelf = body(box("OnShelf", {0, 2.6f, 0}));
    SceneObject& crate = box("Crate", {4, 0.5f, 0});
    Rigidbody& onCrate = body(box("OnCrate", {4, 1.5f, 0}));
    ASSERT_GT(stepsUntilAsleep({&onShelf, &onCrate}, 200), 0);

    shelf.transform().setPosition({5, -3.0f, 0});  // the static shelf moves out from under it
    engine->scene().destroy(crate);                 // the crate underneath goes
    physicsSteps(40);
    EXPECT_LT(onShelf.transform().position().y, 1.0f);
    EXPECT_LT(onCrate.transform().position().y, 0.6f);
}

TEST_F(Sleep, ABodyThatMayNotSleepStaysAwake) {
    scene();
    ground();
    Rigidbody& rb = body(box("Restless", {0, 0.5f, 0}));
    rb.setCanSleep(false);
    physicsSteps(150);
    EXPECT_FALSE(rb.isSleeping());
    rb.setCanSleep(true);
    EXPECT_GT(stepsUntilAsleep({&rb}, 100), 0);
}
