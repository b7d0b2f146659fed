// The player's controls on the real gameplay scene: a rebound key switches the form and its
// button's hint says so, a pad lost in play pauses the level behind the pause panel, and the
// pad rumbles when the player is hit or a blast goes off near.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "combat/DamageManager.h"
#include "combat/pad_rumble.h"
#include "gameplay_scene_fixture.h"
#include "platform/ui/button.h"
#include "playcontrol/mygamemanager.h"
#include "support/case_names.h"

namespace {

using gameplaytest::GameplaySceneFixture;
using platform::BindOutcome;

// Tests queue raw key, pointer and pad events on input and then step, since the game sees them in
// a frame. The outcome is read from the scene: the current form, the pause panel, the camera or
// the last rumble.
class PlayControls : public GameplaySceneFixture {
protected:
    // Press and release each get their own frame, so the game sees the key down for one step and
    // up again before the next key arrives.
    void key(const char* name) {
        input->queueKey(name, true);
        step();
        input->queueKey(name, false);
        step();
    }
    mygamemanager& gm() { return *manager().getComponent<mygamemanager>(); }
    // A missing panel counts as not paused. activeInHierarchy also takes the parents into account,
    // so a panel under a hidden parent does not count either.
    bool paused() { return gm().pausedpanel && gm().pausedpanel->activeInHierarchy(); }
};

TEST_F(PlayControls, AReboundKeySwitchesTheFormAndItsButtonShowsIt) {
    play(1);
    platform::SceneObject* robot = form();
    // A null form would make the later comparison with robot meaningless, so the test stops here.
    ASSERT_NE(robot, nullptr);
    platform::Button& toCar = *engine->scene().findPath("UI/GameplayControls/RobotControls/ToCar")->getComponent<platform::Button>();
    EXPECT_EQ(toCar.hintLabel(), "[V]");
    ASSERT_EQ(input->bindKey("ToCar", "l").result, BindOutcome::Result::Bound);
    // The hint is read with no step in between, so it must follow the binding at once.
    EXPECT_EQ(toCar.hintLabel(), "[L]");

    key("v");
    // The old key gets the same 2.5 s as the new one below, so an unchanged form means the key was
    // ignored and not that the change was still under way.
    stepSeconds(2.5);
    EXPECT_EQ(form(), robot) << "V is no longer the car";
    key("l");
    stepSeconds(2.5);
    EXPECT_EQ(form(), lm().players[2].get()) << "L is: the robot turned into the car";
}

TEST_F(PlayControls, AReboundJumpLiftsTheRobotOffItsOldKey) {
    play(1);
    ASSERT_EQ(input->bindKey("Jump", "l").result, BindOutcome::Result::Bound);
    stepSeconds(1.0);  // settled on the ground
    const float ground = form()->transform().position().y;
    key("space");
    stepSeconds(0.4);
    EXPECT_NEAR(form()->transform().position().y, ground, 0.05f) << "space no longer jumps";
    // L is held down through the wait instead of tapped. The 0.3 rise required below is well clear
    // of the 0.05 tolerance allowed for standing still.
    input->queueKey("l", true);
    stepSeconds(0.4);
    EXPECT_GT(form()->transform().position().y, ground + 0.3f) << "L does";
}

// The camera's heading on the ground, radians.
float headingOf(const platform::SceneObject& camera) {
    const glm::vec3 f = camera.transform().forward();
    // Zero points along +z and the angle grows towards +x, so a forward of (1, 0, 0) gives half
    // pi. Leaving out y keeps the camera's pitch out of the result.
    return std::atan2(f.x, f.z);
}

TEST_F(PlayControls, MouseLookTurnsTheWalkersCameraAndTheRobotWalksWhereItLooks) {
    play(1);
    stepSeconds(1.0);
    platform::SceneObject& camera = *lm().cameras[0].get();
    auto sweep = [&](float pixels) {  // the mouse moved across the view over 20 frames, no button held
        for (int i = 1; i <= 20; ++i) {
            // Positions are absolute: a 360-pixel sweep goes 318, 336 and so on up to 660, that is
            // 18 pixels a frame at constant height.
            input->queuePointer(0, platform::PointerSample::Kind::Move, {300.0f + pixels * i / 20.0f, 300.0f});
            step();
        }
    };
    // The pointer is parked at the sweep's starting point first, so the first step of the sweep is
    // a small move and not a jump from wherever it was.
    input->queuePointer(0, platform::PointerSample::Kind::Move, {300.0f, 300.0f});
    step();
    const float before = headingOf(camera);
    // With mouse look on, 360 pixels at 0.3 degrees each would be 108 degrees, far outside the
    // 0.02 radian tolerance.
    sweep(360.0f);
    EXPECT_NEAR(headingOf(camera), before, 0.02f) << "mouse look off: the mouse does not turn it";

    input->setMouseLook(true);
    // The last sweep ended at x = 660. The jump back to 300 gets its own frame before start is
    // read, so it is not counted as part of the measured turn.
    input->queuePointer(0, platform::PointerSample::Kind::Move, {300.0f, 300.0f});
    step();
    const float start = headingOf(camera);
    sweep(300.0f);  // 0.3 degrees a pixel: a quarter turn
    // Headings wrap at pi, so the plain difference can be off by a full circle. From 3.0 to -1.71
    // it is -4.71, which remainder brings back to about 1.57.
    const float turned = std::remainder(headingOf(camera) - start, 2.0f * glm::pi<float>());
    EXPECT_NEAR(turned, glm::half_pi<float>(), 0.1f);

    const glm::vec3 from = form()->transform().position();
    input->queueKey("w", true);
    stepSeconds(1.5);
    input->queueKey("w", false);
    step();
    glm::vec3 went = form()->transform().position() - from;
    went.y = 0.0f;
    // This must come before the normalize below, because a zero vector has no direction and would
    // yield NaN.
    ASSERT_GT(glm::length(went), 0.5f);
    const glm::vec3 look = glm::normalize(glm::vec3(camera.transform().forward().x, 0.0f, camera.transform().forward().z));
    // A dot product of 0.8 allows about 37 degrees between the walk and the camera's flattened
    // view.
    EXPECT_GT(glm::dot(glm::normalize(went), look), 0.8f) << "forward is where the camera looks";
}

// Where the pad goes away, and whether that pauses the level.
struct LostPadCase {
    const char* label;
    // True starts play, while false only opens the level and leaves it at the briefing.
    bool startMission;
    bool pauseFirst;
    bool wantPausedByIt;  // the pause was this disconnect's (an event logged now)
};

class LostPad : public PlayControls, public ::testing::WithParamInterface<LostPadCase> {};

TEST_P(LostPad, PausesALevelInPlayOnly) {
    const LostPadCase& c = GetParam();
    if (c.startMission) {
        play(1);
    } else {
        open(1);
    }
    // The pad is connected in an earlier frame, so the later event is the loss of a pad the game
    // already knew.
    input->queuePadConnected(true);
    step();
    if (c.pauseFirst) gm().Paused();
    step();
    const bool before = paused();
    input->queuePadConnected(false);
    step();
    // In play this expects true because of the disconnect, when already paused it expects true
    // because of before, and in the briefing both are false.
    EXPECT_EQ(paused(), c.wantPausedByIt || before) << "the pause panel";
    if (c.wantPausedByIt) {
        EXPECT_FALSE(before);
        EXPECT_EQ(engine->time().timeScale(), 0.0) << "the level waits for the player";
    }
    // The check above would accept a briefing that was paused before the pad went, so this one
    // tests the panel without regard to before.
    if (!c.startMission) {
        EXPECT_FALSE(paused()) << "the briefing stays as it was";
    }
}

// The labels name the cases, so they must stay distinct: gtest rejects duplicate test names.
INSTANTIATE_TEST_SUITE_P(Playcontrol, LostPad,
                         ::testing::Values(LostPadCase{"in play", true, false, true},
                                           LostPadCase{"during the briefing", false, false, false},
                                           LostPadCase{"already paused", true, true, false}),
                         testsupport::NameFromLabel());

TEST_F(PlayControls, APadLostWhileAnotherStaysStillPauses) {
    play(1);
    // Two connects and one disconnect leave one pad, so a pause that waited for the last pad to go
    // would fail here.
    input->queuePadConnected(true);
    input->queuePadConnected(true);
    step();
    input->queuePadConnected(false);
    step();
    // Which pad the player holds is not known: any pad lost in play pauses.
    EXPECT_TRUE(paused());
}

TEST_F(PlayControls, ThePadRumblesForTheHitsAndBlastsOfThePlayer) {
    play(1);
    DamageManager* dm = form()->getComponent<DamageManager>();
    ASSERT_NE(dm, nullptr);
    dm->ApplyDamage(100, {});
    EXPECT_EQ(input->lastRumble().count, 0) << "no pad, no rumble";

    input->queuePadConnected(true);
    step();
    dm->ApplyDamage(100, {});
    EXPECT_EQ(input->lastRumble().count, 1);
    const float small = input->lastRumble().strength;
    dm->ApplyDamage(400, {});
    EXPECT_GT(input->lastRumble().strength, small) << "a harder hit, a harder kick";

    const glm::vec3 at = form()->transform().position();
    // The count is a running total, so the blasts are measured against its value at this point.
    const int hits = input->lastRumble().count;
    combat::rumbleForBlast(*engine, at + glm::vec3(100, 0, 0), 10.0f);
    EXPECT_EQ(input->lastRumble().count, hits) << "a blast far away is not felt";
    // A distance of 20 is still felt although the blast was given 10, while 100 was not. The
    // effect reaches beyond that number but has an end.
    combat::rumbleForBlast(*engine, at + glm::vec3(20, 0, 0), 10.0f);
    ASSERT_EQ(input->lastRumble().count, hits + 1);
    const float farther = input->lastRumble().strength;
    combat::rumbleForBlast(*engine, at + glm::vec3(3, 0, 0), 10.0f);
    EXPECT_GT(input->lastRumble().strength, farther) << "nearer is stronger";

    input->setRumble(false);
    dm->ApplyDamage(100, {});
    // The two are the blasts at 20 and at 3. This last hit must add nothing.
    EXPECT_EQ(input->lastRumble().count, hits + 2) << "switched off in the controls";
}

}  // namespace
