// Form switching: the 2-second transformations, the instant car / flying car change,
// the poses carried over, the dummy car, a paused game holding a transformation, and a level
// decided during one holding it behind its panel.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "level_fixture.h"
#include "platform/ui/minimap.h"
#include "support/case_names.h"

using namespace leveltest;
using platform::SceneObject;

namespace {

struct SwitchCase {
    const char* label;
    int level;       // picks the starting form
    // The number start gets as gun. In the car-to-robot rows it also decides the dummy car: 0, 1
    // and 2 show Dummy0, Dummy1 and Dummy2.
    int gun;
    const char* op;  // the button's operation
    // from and to index kForms and the numbered Controls and Camera objects; trans numbers the
    // Trans object shown in between.
    int from, to, trans;
    // With the old form at y = 1, robot to car ends at 3 and car to robot at -0.8. The two don't
    // cancel: a round trip leaves the form 0.2 higher.
    float lift;      // vertical change of the new form against the old one
    int dummy;       // dummy car shown with it (-1: none)
};

// googletest prints the parameter with this when a case fails, in place of its raw bytes.
std::ostream& operator<<(std::ostream& os, const SwitchCase& c) { return os << c.label; }

class SwitchFixture : public LevelFixture {
protected:
    // Calls the operation by its name through the type info, so a renamed or unregistered one
    // fails here. The ASSERT leaves only this helper; the calling test runs on.
    void press(levelmanager& lm, const char* op) {
        const platform::Operation* o = platform::findOperation(lm.typeInfo(), op);
        ASSERT_NE(o, nullptr) << op;
        platform::callOperation(*o, lm, {});
    }
    // A form, its controls and its camera go on and off together, so they are checked as one set
    // under the same index.
    void expectForm(int form, bool on) {
        EXPECT_EQ(active(kForms[form]), on) << kForms[form];
        EXPECT_EQ(active("Controls" + std::to_string(form)), on) << form;
        EXPECT_EQ(active("Camera" + std::to_string(form)), on) << form;
    }
};

class DelayedSwitch : public SwitchFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(DelayedSwitch, PlaysItsTransformationForTwoSecondsThenShowsTheNewForm) {
    const SwitchCase& c = GetParam();
    levelmanager& lm = start(c.level, c.gun);
    ASSERT_EQ(lm.currentplayer.get(), any(kForms[c.from]));
    // Move the old form somewhere of its own first, as play would.
    SceneObject* from = any(kForms[c.from]);
    from->transform().setLocalPosition({11, 1, -6});
    from->transform().setLocalEulerAngles({0, 135, 0});
    const glm::vec3 fromPos = from->transform().localPosition();
    const glm::quat fromRot = from->transform().localRotation();
    const std::string trans = "Trans" + std::to_string(c.trans);

    press(lm, c.op);
    // At once: no form, controls or camera; the transformation at the old pose.
    for (int i = 0; i < 4; ++i) expectForm(i, false);
    EXPECT_TRUE(active(trans));
    EXPECT_EQ(any(trans)->transform().localPosition(), fromPos);
    // The dot of two unit quaternions is 1 for the same rotation; the negated quaternion, though
    // the same turn, would give -1 and fail.
    EXPECT_NEAR(glm::dot(any(trans)->transform().localRotation(), fromRot), 1.0f, 1e-5f);
    for (int d = 0; d < 3; ++d) EXPECT_EQ(active("Dummy" + std::to_string(d)), d == c.dummy) << d;
    // The current player changes only when the new form appears, so during the transformation it
    // is still the old, now hidden, one.
    EXPECT_EQ(lm.currentplayer.get(), from);

    // 1.9 s and then 0.2 s bracket the two seconds without depending on the exact frame of the
    // change.
    stepSeconds(1.9);
    EXPECT_TRUE(active(trans));
    EXPECT_FALSE(active(kForms[c.to]));

    stepSeconds(0.2);
    expectForm(c.to, true);
    expectForm(c.from, false);
    EXPECT_FALSE(active(trans));
    SceneObject* to = any(kForms[c.to]);
    EXPECT_EQ(to->transform().localPosition(), fromPos + glm::vec3(0, c.lift, 0));
    EXPECT_NEAR(glm::dot(to->transform().localRotation(), fromRot), 1.0f, 1e-5f);
    EXPECT_EQ(lm.currentplayer.get(), to);
    EXPECT_EQ(any("Minimap")->getComponent<platform::Minimap>()->player.get(), to);
    // The dummy car stays where the transformation left it.
    for (int d = 0; d < 3; ++d) EXPECT_EQ(active("Dummy" + std::to_string(d)), d == c.dummy) << d;
    EXPECT_TRUE(warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DelayedSwitch,
    ::testing::Values(SwitchCase{"RobotToTiger", 1, 0, "RobotoTiger", 0, 1, 0, 0.0f, -1},
                      SwitchCase{"TigerToRobot", 2, 0, "TigertoRobot", 1, 0, 1, 0.0f, -1},
                      SwitchCase{"RobotToCar", 1, 0, "RobotoCar", 0, 2, 2, 2.0f, -1},
                      SwitchCase{"CarToRobotChar0", 3, 0, "CartoRobot", 2, 0, 3, -1.8f, 0},
                      SwitchCase{"CarToRobotChar1", 3, 1, "CartoRobot", 2, 0, 3, -1.8f, 1},
                      SwitchCase{"CarToRobotChar2", 3, 2, "CartoRobot", 2, 0, 3, -1.8f, 2}),
    testsupport::NameFromLabel());

class FormSwitch : public SwitchFixture {};

TEST_F(FormSwitch, CarAndFlyingCarChangeInOneFrameAtTheSamePose) {
    levelmanager& lm = start(3, 0);
    SceneObject* car = any("Car");
    SceneObject* fly = any("FlyingCar");

    press(lm, "CartoFlyingCar");
    expectForm(3, true);
    expectForm(2, false);
    EXPECT_EQ(fly->transform().localPosition(), kCarPos);
    EXPECT_NEAR(fly->transform().localEulerAngles().y, kCarYaw, 1e-3f);
    for (int t = 0; t < 4; ++t) EXPECT_FALSE(active("Trans" + std::to_string(t)));
    EXPECT_EQ(lm.currentplayer.get(), fly);
    EXPECT_EQ(any("Minimap")->getComponent<platform::Minimap>()->player.get(), fly);

    // Moved before changing back, so the car must take the flying car's pose and not reappear at
    // its own old place.
    fly->transform().setLocalPosition({-4, 6, 9});
    press(lm, "FlyingCartoCar");
    expectForm(2, true);
    expectForm(3, false);
    EXPECT_EQ(car->transform().localPosition(), glm::vec3(-4, 6, 9));
    EXPECT_EQ(lm.currentplayer.get(), car);
    EXPECT_EQ(any("Minimap")->getComponent<platform::Minimap>()->player.get(), car);

    // Nothing was left scheduled.
    stepSeconds(3.0);
    // Three seconds would outlast a two-second transformation, so a late switch would show here.
    expectForm(2, true);
    expectForm(3, false);
}

TEST_F(FormSwitch, PausedGameHoldsATransformationUntilPlayResumes) {
    levelmanager& lm = start(1, 0);
    press(lm, "RobotoTiger");
    stepSeconds(1.0);
    engine->setTimeScale(0.0);
    // At time scale 0 these five seconds add nothing: the transformation stands at 1.0 s of its
    // two, reaches 1.9 with the next 0.9 and ends within the last 0.2.
    stepSeconds(5.0);
    EXPECT_TRUE(active("Trans0"));
    EXPECT_FALSE(active("Tiger"));
    engine->setTimeScale(1.0);
    stepSeconds(0.9);
    EXPECT_FALSE(active("Tiger"));
    stepSeconds(0.2);
    expectForm(1, true);
    EXPECT_FALSE(active("Trans0"));
}

TEST_F(FormSwitch, CarToRobotWithAnEditedCharacterShowsNoDummyCar) {
    levelmanager& lm = start(3, 1);
    // Stored after start, which used 1: no dummy at all shows that the number is read when the
    // button is pressed. 7 matches none of the three dummies, and the switch still completes
    // without a warning.
    store.setInt(savedkeys::Gun, 7);
    press(lm, "CartoRobot");
    for (int d = 0; d < 3; ++d) EXPECT_FALSE(active("Dummy" + std::to_string(d)));
    stepSeconds(2.1);
    expectForm(0, true);
    EXPECT_TRUE(warnings.empty());
}

// A transformation under way when the level is decided stays where it is: no new form,
// controls or camera come up behind the success or failure panel.
struct HeldSwitch {
    const char* label;
    int level;
    const char* op;
    int to, trans;
    levelmanager::Outcome outcome;
};

class SwitchBehindAnOutcome : public SwitchFixture, public ::testing::WithParamInterface<HeldSwitch> {};

TEST_P(SwitchBehindAnOutcome, IsHeldWhereItWas) {
    const HeldSwitch& c = GetParam();
    levelmanager& lm = start(c.level, 0);
    press(lm, c.op);
    // Halfway through the two seconds, so the switch is still pending when the outcome lands; the
    // three seconds after it would be ample for it to finish.
    stepSeconds(1.0);
    ASSERT_TRUE(lm.decideOutcome(c.outcome));
    stepSeconds(3.0);
    EXPECT_TRUE(active("Trans" + std::to_string(c.trans))) << c.label;
    for (int i = 0; i < 4; ++i) expectForm(i, false);
    EXPECT_NE(lm.currentplayer.get(), any(kForms[c.to])) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SwitchBehindAnOutcome,
    ::testing::Values(HeldSwitch{"robot to tiger at time up", 1, "RobotoTiger", 1, 0, levelmanager::Outcome::Lost},
                      HeldSwitch{"tiger to robot after a win", 2, "TigertoRobot", 0, 1, levelmanager::Outcome::Won},
                      HeldSwitch{"robot to car at time up", 1, "RobotoCar", 2, 2, levelmanager::Outcome::Lost},
                      HeldSwitch{"car to robot after a win", 3, "CartoRobot", 0, 3, levelmanager::Outcome::Won}),
    testsupport::NameFromLabel());

}  // namespace
