// The small behaviours on the forms: the attack and its body effect, the spinning
// wheel part and the wing animators.
#include <gtest/gtest.h>

#include "level/neweffects.h"
#include "combat/weapons.h"
#include "level/wheelmove.h"
#include "level/wings.h"
#include "level_fixture.h"
#include "platform/ui/tweens.h"

using namespace leveltest;

namespace {

// A whole Animator component as JSON text, spliced into the raw scene strings below; the commas
// around it belong to those strings.
std::string animatorJson() { return R"({"type":"Animator","controller":)" + controller("form").dump() + "}"; }

class FormParts : public LevelFixture {};

TEST_F(FormParts, SmashHidesTheFireButtonsUntilTheBodyEffectHasRunForTwoSeconds) {
    load(R"({"objects":[
      {"name":"Fire0","id":"f0"},{"name":"Fire1","id":"f1"},{"name":"Fire2","id":"f2"},
      {"name":"Effect","id":"fx"},
      {"name":"Robot","components":[)" + animatorJson() + R"(,
         {"type":"weapons","guns":[],"firebuttons":["#f0","#f1"]},
         {"type":"neweffects","effect1":"#fx"}]}]})");
    step(1);
    auto* fx = any("Robot")->getComponent<neweffects>();
    ASSERT_NE(fx, nullptr);
    // Taken from the two entries of firebuttons on the weapons component beside it, which is why
    // Fire2 is left alone later.
    EXPECT_EQ(fx->totalbtns, 2);
    EXPECT_FALSE(active("Effect"));
    ASSERT_NE(fx->robo.get(), nullptr);

    fx->Smash();
    EXPECT_EQ(fx->robo->currentStateName(), "attack");
    EXPECT_FALSE(active("Fire0"));
    EXPECT_FALSE(active("Fire1"));
    EXPECT_TRUE(active("Fire2"));  // not one of the form's buttons

    // Smash alone starts no timer: five seconds pass and nothing returns. The two seconds count
    // from GetBodyEffect.
    stepSeconds(5.0);  // no body effect yet: the buttons stay hidden
    EXPECT_FALSE(active("Fire0"));

    fx->GetBodyEffect();
    EXPECT_TRUE(active("Effect"));
    // 1.9 and then 0.2 more bracket the two seconds: still hidden at 1.9, back by 2.1, with the
    // effect off again by then too.
    stepSeconds(1.9);
    EXPECT_FALSE(active("Fire0"));
    EXPECT_TRUE(active("Effect"));
    stepSeconds(0.2);
    EXPECT_TRUE(active("Fire0"));
    EXPECT_TRUE(active("Fire1"));
    EXPECT_FALSE(active("Effect"));
}

TEST_F(FormParts, WheelSpinsOnlyWhileItsFormRuns) {
    load(R"({"objects":[
      {"name":"Body","id":"body","components":[)" + animatorJson() + R"(]},
      {"name":"Wheel","components":[{"type":"RotationTween"},{"type":"wheelmove","player":"#body"}]}]})");
    step(1);
    auto* body = any("Body")->getComponent<platform::Animator>();
    auto* spin = any("Wheel")->getComponent<platform::RotationTween>();
    struct Row {
        const char* state;
        bool spins;
    };
    // The second run shows the spin coming back after idle; attack shows that it isn't just idle
    // that stops it. Each change gets one frame to be picked up before the check.
    for (Row r : {Row{"run", true}, Row{"idle", false}, Row{"run", true}, Row{"attack", false}}) {
        body->play(r.state);
        step(1);
        EXPECT_EQ(spin->enabled(), r.spins) << r.state;
    }
}

TEST_F(FormParts, WingAnimatorsFollowTheWingsEnabledState) {
    load(R"({"objects":[
      {"name":"WingL","id":"wl","components":[)" + animatorJson() + R"(]},
      {"name":"WingR","id":"wr","components":[)" + animatorJson() + R"(]},
      {"name":"Flyer","components":[{"type":"wings","wing":["#wl","#wr"]}]}]})");
    step(1);
    auto* w = any("Flyer")->getComponent<wings>();
    auto* left = any("WingL")->getComponent<platform::Animator>();
    auto* right = any("WingR")->getComponent<platform::Animator>();
    struct Row {
        const char* change;
        bool on;
    };
    // The rows build on each other: the component is switched back on before the object goes off,
    // so the last two rows test the object's own switch with the component enabled.
    for (Row r : {Row{"component off", false}, Row{"component on", true}, Row{"object off", false}, Row{"object on", true}}) {
        if (std::string(r.change).rfind("component", 0) == 0)
            w->setEnabled(r.on);
        else
            any("Flyer")->setActive(r.on);
        // No step in between: both wings must change within the setEnabled or setActive call
        // itself.
        EXPECT_EQ(left->enabled(), r.on) << r.change;
        EXPECT_EQ(right->enabled(), r.on) << r.change;
    }
}

}  // namespace
