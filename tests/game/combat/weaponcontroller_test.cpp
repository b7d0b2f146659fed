// WeaponController: collection at creation, start, the selection every frame, switching,
// single shots, hold-to-fire with its animations and its pending hide, animated shots with
// their models, buttons and events, and the selections past the list that are skipped.
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "weapon_fixture.h"

using namespace combattest;
using platform::Animator;

namespace {

// A controller with "idle", "shoot" and "shoot1" (half-second clips whose events at their
// middle call Weaponanim / Weaponanim1 with "true"), and the wing's two states.
json unitAnimator() {
    // The event time is a fraction of the clip: 0.5 of a 0.5 s clip puts the call 0.25 s after the
    // state starts. An empty event name gives a clip that calls nothing.
    auto clip = [](const std::string& name, const std::string& event) {
        json c = {{"name", name}, {"length", 0.5}, {"loop", false}, {"tracks", json::array()}};
        if (!event.empty()) c["events"] = json::array({{{"time", 0.5}, {"function", event}, {"arg", "true"}}});
        return c;
    };
    // The default state plays the clip without events, so a unit left idle never fires through its
    // animation; only entering "shoot" or "shoot1" brings a call.
    json ctl = {{"name", "gunner"},
                {"defaultState", "idle"},
                {"clips", json::array({clip("still", ""), clip("fire0", "Weaponanim"), clip("fire1", "Weaponanim1")})},
                {"states", json::array({{{"name", "idle"}, {"clip", "still"}},
                                        {{"name", "shoot"}, {"clip", "fire0"}},
                                        {{"name", "shoot1"}, {"clip", "fire1"}}})}};
    return {{"type", "Animator"}, {"controller", ctl}};
}

// States with names but no clips, enough to check which one is current. The first name is the
// default state, so the list must not be empty.
json stateAnimator(std::initializer_list<const char*> states) {
    json list = json::array();
    for (const char* s : states) list.push_back({{"name", s}});
    return {{"type", "Animator"}, {"controller", {{"name", "parts"}, {"defaultState", *states.begin()}, {"states", list}}}};
}

// Needs a template called "bolt" in the scene. With a 0.1 s interval, continuous fire gives one
// shot for five steps of 0.02 s, the figure behind the shot counts below. The "typing" clip is
// what the animated shots look for in the sound trace.
json gun(const std::string& name, bool active = true) {
    return launcher(name, {{"projectile", "bolt"}, {"fireInterval", 0.1}, {"reloadSound", "typing"}}, {0, 1, 0}, active);
}

// What a test may vary in the unit: how many weapon models it has, and controller fields laid over
// the defaults of openUnit.
struct UnitOptions {
    int models = 3;
    json controller = json::object();
};

class Controller : public WeaponFixture {
protected:
    // Gunner: L0, Pod/L1, an inactive launcher, the weapon models, a barrel and a wing; two
    // on-screen fire buttons at the root.
    void openUnit(const UnitOptions& o = {}) {
        json u = at("Gunner");
        // The null entry beside the barrel puts a gap in guntorotate, so the tests that start and
        // stop the barrels also run over an empty reference.
        json ctl = {{"type", "WeaponController"}, {"TargetTag", {"Enemy", "Extra"}}, {"ShowCrosshair", true},
                    {"guntorotate", {"#Barrel", nullptr}}, {"mechwing", "#Wing"}};
        // Laid over the defaults last, so a field given by the test wins over the one above.
        for (auto& [k, v] : o.controller.items()) ctl[k] = v;
        json models = json::array();
        for (int i = 0; i < o.models; ++i) models.push_back("#G" + std::to_string(i));
        // The controller, the weapons holder and the animator share one object. The holder's
        // references name the G objects, which are added below in the same number, and the two
        // root buttons.
        u["components"] = json::array({ctl, {{"type", "weapons"}, {"guns", models}, {"firebuttons", {"#B0", "#B1"}}}, unitAnimator()});
        // L1 sits one level deeper than L0, so finding it shows that collection goes below the
        // direct children.
        json pod = at("Pod");
        pod["children"] = json::array({gun("L1")});
        // The order here is the order expected in WeaponLists: L0 is index 0 and L1 index 1. Spare
        // is inactive and gets no index, which makes 2 the first selection past the list.
        json children = json::array({gun("L0"), pod, gun("Spare", false)});
        for (int i = 0; i < o.models; ++i) children.push_back(at("G" + std::to_string(i)));
        json barrel = at("Barrel");
        barrel["components"] = json::array({stateAnimator({"spin"})});
        json wing = at("Wing");
        // Starts in "rest", so seeing "firewingson" or "firewingsoff" later means that the
        // controller changed the state.
        wing["components"] = json::array({stateAnimator({"rest", "firewingson", "firewingsoff"})});
        children.push_back(barrel);
        children.push_back(wing);
        u["children"] = children;
        open(sceneWith({u, at("B0"), at("B1")}, {{"bolt", projectile("Bolt")}}));
    }
    WeaponController& wc() { return comp<WeaponController>("Gunner"); }
    WeaponLauncher& l0() { return launcherAt("Gunner/L0"); }
    WeaponLauncher& l1() { return launcherAt("Gunner/Pod/L1"); }
};

// ---- creation and start ----

TEST_F(Controller, CollectsItsActiveLaunchersInHierarchyOrderAndHidesThemAtStart) {
    openUnit();
    ASSERT_EQ(wc().WeaponLists.size(), 2u) << "the inactive launcher is left out";
    EXPECT_EQ(wc().WeaponLists[0].get(), &l0());
    EXPECT_EQ(wc().WeaponLists[1].get(), &l1());
    for (WeaponLauncher* l : {&l0(), &l1()}) {
        EXPECT_EQ(l->targetTags, (std::vector<std::string>{"Enemy", "Extra"}));
        EXPECT_TRUE(l->showCrosshair);
        EXPECT_FALSE(l->object().activeSelf()) << "every launcher starts hidden";
    }
    // gun() authors no target tags, so Spare still has the launcher's own value, while the
    // collected two were given the controller's pair.
    EXPECT_EQ(launcherAt("Gunner/Spare").targetTags, (std::vector<std::string>{"Enemy"})) << "not collected, not told";
    EXPECT_EQ(wc().gunCount(), 3);
    EXPECT_EQ(wc().buttonCount(), 2);
}

// Lone has no children, so nothing is collected over its authored list, and the reference may
// point at a launcher under an unrelated object.
TEST_F(Controller, WithoutLaunchersBelowItTheAuthoredListStands) {
    json other = at("Other");
    other["children"] = json::array({gun("Far")});
    json lone = at("Lone");
    lone["components"] = json::array({{{"type", "WeaponController"}, {"WeaponLists", {"#Far"}}}});
    open(sceneWith({other, lone}, {{"bolt", projectile("Bolt")}}));
    const WeaponController& c = comp<WeaponController>("Lone");
    ASSERT_EQ(c.WeaponLists.size(), 1u);
    EXPECT_EQ(c.WeaponLists[0].get(), &launcherAt("Other/Far"));
    EXPECT_EQ(c.gunCount(), 0) << "no weapons holder";
}

// ---- selection ----

TEST_F(Controller, OnlyTheSelectedLauncherIsFlaggedEveryFrame) {
    openUnit();
    EXPECT_TRUE(l0().selected);
    EXPECT_FALSE(l1().selected);
    // Written straight to the field, so the flags still show the old choice until a frame runs;
    // the step is needed before they are checked.
    wc().CurrentWeapon = 1;
    step();
    EXPECT_FALSE(l0().selected);
    EXPECT_TRUE(l1().selected);
    EXPECT_EQ(wc().GetCurrentWeapon(), &l1());
}

TEST_F(Controller, SwitchWeaponGoesRoundTheList) {
    openUnit();
    // From index 0 in a list of two: 1, back to 0, then the same round again.
    const int expected[] = {1, 0, 1, 0};
    for (int e : expected) {
        wc().SwitchWeapon();
        EXPECT_EQ(wc().CurrentWeapon, e);
    }
}

TEST_F(Controller, ASelectionPastTheListSelectsAndFiresNothing) {
    openUnit();
    wc().weaponch(5);
    EXPECT_EQ(wc().CurrentWeapon, 5) << "stored as given";
    // Asks for continuous fire, so the zero shots below come from the selection and not from an
    // idle trigger. Thirty steps are 0.6 s, time for six shots at the 0.1 s interval.
    wc().shootchk = true;
    step(30, 0.02);
    EXPECT_FALSE(l0().selected || l1().selected);
    EXPECT_EQ(wc().GetCurrentWeapon(), nullptr);
    EXPECT_EQ(shots(), 0);
}

// ---- single shots ----

TEST_F(Controller, LaunchWeaponShowsTheSelectedLauncherForHalfASecondAroundOneShot) {
    openUnit();
    wc().CurrentWeapon = 1;
    wc().LaunchWeapon();
    EXPECT_TRUE(shown("Gunner/Pod/L1"));
    // Launcher paths in the trace begin with a slash, while the paths given to shown() and comp()
    // do not.
    EXPECT_EQ(shots("/Gunner/Pod/L1"), 1);
    // 24 steps are 0.48 s, just short of the half second; the two after them reach 0.52 s, just
    // past it.
    step(24, 0.02);
    EXPECT_TRUE(shown("Gunner/Pod/L1"));
    step(2, 0.02);
    EXPECT_FALSE(shown("Gunner/Pod/L1"));
}

TEST_F(Controller, LaunchWeaponAtAnIndexSelectsItAndFiresItWhenItExists) {
    openUnit();
    wc().LaunchWeapon(1);
    EXPECT_EQ(wc().CurrentWeapon, 1);
    EXPECT_EQ(shots("/Gunner/Pod/L1"), 1);
    // The list holds indices 0 and 1, so 2 is one past its end: it is stored as the selection but
    // nothing fires. The negative index fires nothing either, which leaves the total at one shot.
    wc().LaunchWeapon(2);
    EXPECT_EQ(wc().CurrentWeapon, 2);
    wc().LaunchWeapon(-1);
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(warningsTagged("weapons"), 0) << "a bounded request, not a fault";
}

TEST_F(Controller, LaunchWeaponByNameFromContentTakesTheOverloadOfItsArgument) {
    openUnit();
    // The int argument picks the indexed overload; the call without one further down picks the
    // overload that shows the launcher.
    ASSERT_TRUE(platform::callFirstAnswering(*any("Gunner"), "LaunchWeapon", 1));
    EXPECT_EQ(wc().CurrentWeapon, 1);
    EXPECT_TRUE(!shown("Gunner/Pod/L1")) << "the indexed shot does not show the launcher";
    // 0.2 s, twice the fire interval, so the second shot is well clear of the first.
    step(10, 0.02);
    ASSERT_TRUE(platform::callFirstAnswering(*any("Gunner"), "LaunchWeapon"));
    EXPECT_TRUE(shown("Gunner/Pod/L1"));
    EXPECT_EQ(shots("/Gunner/Pod/L1"), 2);
}

// ---- hold-to-fire ----

TEST_F(Controller, HoldToFireShowsFiresContinuouslyAndRunsTheWingsAndBarrels) {
    openUnit();
    Animator& barrel = comp<Animator>("Gunner/Barrel");
    Animator& wing = comp<Animator>("Gunner/Wing");
    // Both animators are switched off first; otherwise finding them enabled after WStart would
    // prove nothing.
    barrel.setEnabled(false);
    wing.setEnabled(false);
    wc().WStart(true);
    EXPECT_TRUE(wc().shootchk);
    EXPECT_TRUE(shown("Gunner/L0"));
    EXPECT_TRUE(barrel.enabled());
    EXPECT_TRUE(wing.enabled());
    EXPECT_EQ(wing.currentStateName(), "firewingson");
    // 50 steps of 0.02 s make one second, and at 0.1 s a shot that is 10.
    step(50, 0.02);
    EXPECT_EQ(shots("/Gunner/L0"), 10) << "one a tenth of a second for a second";
    wc().WExit(false);
    EXPECT_FALSE(wc().shootchk);
    // The barrel stops by being disabled, while the wing is sent to its closing state.
    EXPECT_FALSE(barrel.enabled());
    EXPECT_EQ(wing.currentStateName(), "firewingsoff");
    // A further second covers the half-second wait before the launcher is hidden, and the
    // unchanged count shows that firing ended with the release.
    step(50, 0.02);
    EXPECT_EQ(shots("/Gunner/L0"), 10);
    EXPECT_FALSE(shown("Gunner/L0"));
}

// A new press does not cancel the hide left over from the release before it. Counting from that
// release, the press comes at 0.2 s and the hide still arrives at 0.5 s.
TEST_F(Controller, TheOffdelayPendingFromAReleaseHidesTheLauncherEvenWhileFireGoesOn) {
    openUnit();
    wc().WStart(true);
    step(5, 0.02);
    wc().WExit(false);  // offdelay due 0.5 s from here
    step(10, 0.02);
    wc().WStart(true);
    EXPECT_TRUE(shown("Gunner/L0"));
    // With the 10 steps before the new press this makes 24 steps, 0.48 s after the release; the
    // next two pass the 0.5 s mark.
    step(14, 0.02);
    EXPECT_TRUE(shown("Gunner/L0")) << "0.48 s after the release";
    step(2, 0.02);
    EXPECT_FALSE(shown("Gunner/L0")) << "hidden 0.5 s after the release";
    EXPECT_TRUE(wc().shootchk);
    // Counted from here, so only shots made while the launcher is hidden enter the difference: 25
    // steps are 0.5 s, or five intervals.
    const int before = shots("/Gunner/L0");
    step(25, 0.02);
    EXPECT_EQ(shots("/Gunner/L0") - before, 5) << "the hidden launcher keeps firing";
    EXPECT_FALSE(shown("Gunner/L0"));
}

// ---- animated shots ----

struct AnimatedCase {
    const char* name;
    // The press as a pointer to member, so that one test body serves both weapons.
    void (WeaponController::*press)();
    // Index of the model the press must show, and the only one of the three.
    int n;
    const char* state;
    // Scene path without the leading slash; the test adds the slash when it looks in the trace.
    const char* launcher;
};

class AnimatedShot : public Controller, public ::testing::WithParamInterface<AnimatedCase> {};

TEST_P(AnimatedShot, ThePressShowsTheWeaponTheEventFiresItAndWeaponoffPutsEverythingBack) {
    const AnimatedCase& c = GetParam();
    openUnit();
    // Model 2 is made visible beforehand, so the loop below can tell that the press hides it.
    any("Gunner/G2")->setActive(true);
    (wc().*c.press)();
    const std::string model = "Gunner/G" + std::to_string(c.n);
    EXPECT_FALSE(shown("B0") || shown("B1")) << "fire buttons hidden";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown("Gunner/G" + std::to_string(i)), i == c.n) << i;
    EXPECT_TRUE(shown(c.launcher));
    EXPECT_EQ(sounds("typing"), 1) << "the reloading clip";
    EXPECT_EQ(comp<Animator>("Gunner").currentStateName(), c.state);
    // The press itself fires nothing; the shot has to wait for the clip's event.
    EXPECT_EQ(shots(), 0);
    step(15, 0.02);  // the event sits 0.25 s in
    EXPECT_EQ(shots(std::string("/") + c.launcher), 1);
    EXPECT_TRUE(shown(c.launcher));
    // Now 60 steps, 1.2 s after the press. The event came at about 0.25 s, so weaponoff is due
    // near 1.25 s; the last ten steps go on to 1.4 s.
    step(45, 0.02);
    EXPECT_TRUE(shown(c.launcher)) << "until weaponoff, 1 s after the event";
    step(10, 0.02);
    EXPECT_FALSE(shown(c.launcher));
    EXPECT_FALSE(shown(model));
    EXPECT_TRUE(shown("Gunner/G2")) << "model 2 is shown again";
    EXPECT_TRUE(shown("B0") && shown("B1"));
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, AnimatedShot,
    ::testing::Values(AnimatedCase{"first", &WeaponController::WeaponStart, 0, "shoot", "Gunner/L0"},
                      AnimatedCase{"second", &WeaponController::Weapon2Start, 1, "shoot1", "Gunner/Pod/L1"}),
    [](const auto& info) { return std::string(info.param.name); });

struct EventCase {
    const char* text;
    int current;     // CurrentWeapon when the event comes
    // Each event has a launcher of its own: Weaponanim fires L0 and Weaponanim1 fires L1,
    // whichever is selected.
    bool second;     // Weaponanim1 instead of Weaponanim
    const char* fires;  // the launcher that fires, "" none
};

class AnimationEvent : public Controller, public ::testing::WithParamInterface<EventCase> {};

// The events are called directly, without an animation, so the second until weaponoff counts from
// the call itself.
TEST_P(AnimationEvent, OnlyTrueFiresTheEventsOwnLauncherAndWeaponoffAlwaysFollows) {
    const EventCase& c = GetParam();
    openUnit();
    // Hidden by hand because no press did it; their return is the sign that weaponoff ran.
    any("B0")->setActive(false);
    any("B1")->setActive(false);
    wc().CurrentWeapon = c.current;
    if (c.second)
        wc().Weaponanim1(c.text);
    else
        wc().Weaponanim(c.text);
    if (std::string(c.fires).empty())
        EXPECT_EQ(shots(), 0);
    else
        EXPECT_EQ(shots(c.fires), 1) << "and no other launcher";
    // The total over all launchers, so a stray shot from the other one would be caught.
    EXPECT_EQ(shots(), std::string(c.fires).empty() ? 0 : 1);
    // 49 steps are 0.98 s, with the buttons still hidden; two more reach 1.02 s.
    step(49, 0.02);
    EXPECT_FALSE(shown("B0"));
    step(2, 0.02);
    EXPECT_TRUE(shown("B0") && shown("B1")) << "weaponoff 1 s later";
}

// The second case has launcher 1 selected, yet Weaponanim fires L0. The text must match exactly,
// so "True" does not fire. In the last case the text is right, but a selection of 7 is past the
// list and stops the shot.
INSTANTIATE_TEST_SUITE_P(
    Texts, AnimationEvent,
    ::testing::Values(EventCase{"true", 0, false, "/Gunner/L0"}, EventCase{"true", 1, false, "/Gunner/L0"},
                      EventCase{"true", 0, true, "/Gunner/Pod/L1"}, EventCase{"", 0, false, ""},
                      EventCase{"false", 0, false, ""}, EventCase{"True", 0, false, ""},
                      EventCase{"true", 7, false, ""}));

// ---- selections past the list, and too few models ----

struct SkippedCase {
    const char* name;
    // A plain function pointer, filled from lambdas without captures; they hide the differing
    // arguments and settle which LaunchWeapon overload is meant.
    void (*call)(WeaponController&);
};

class PastTheList : public Controller, public ::testing::WithParamInterface<SkippedCase> {};

TEST_P(PastTheList, TheSelectedLauncherIsSkippedWithOneLine) {
    openUnit();
    wc().weaponch(4);
    GetParam().call(wc());
    // Checked before any step, because LaunchWeapon schedules an offdelay that adds a second line
    // when it runs.
    EXPECT_EQ(warningsTagged("weapons"), 1);
    EXPECT_FALSE(shown("Gunner/L0") || shown("Gunner/Pod/L1"));
    step(30, 0.02);  // anything it scheduled runs, and skips again
    EXPECT_EQ(shots(), 0);
    EXPECT_FALSE(shown("Gunner/L0") || shown("Gunner/Pod/L1"));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, PastTheList,
    ::testing::Values(SkippedCase{"LaunchWeapon", [](WeaponController& c) { c.LaunchWeapon(); }},
                      SkippedCase{"WStart", [](WeaponController& c) { c.WStart(true); }},
                      SkippedCase{"offdelay", [](WeaponController& c) { c.offdelay(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controller, AfterLaunchWeaponPastTheListItsOffdelaySkipsToo) {
    openUnit();
    wc().weaponch(4);
    wc().LaunchWeapon();
    // 0.6 s, long enough for the offdelay due at half a second.
    step(30, 0.02);
    EXPECT_EQ(warningsTagged("weapons"), 2) << "LaunchWeapon, then its offdelay";
}

// Only showing the launcher depends on a valid selection; the fire flag, the barrels and the wing
// are set regardless.
TEST_F(Controller, WStartPastTheListStillStartsFireAndTheBarrels) {
    openUnit();
    comp<Animator>("Gunner/Barrel").setEnabled(false);
    wc().weaponch(3);
    wc().WStart(true);
    EXPECT_TRUE(wc().shootchk);
    EXPECT_TRUE(comp<Animator>("Gunner/Barrel").enabled());
    EXPECT_EQ(comp<Animator>("Gunner/Wing").currentStateName(), "firewingson");
}

TEST_F(Controller, WeaponoffWithTwoModelsSkipsModelTwoAndDoesTheRest) {
    UnitOptions o;
    // Leaves G0 and G1, so the model 2 that weaponoff would show again does not exist.
    o.models = 2;
    openUnit(o);
    wc().WeaponStart();
    EXPECT_TRUE(shown("Gunner/L0"));
    // Called straight after the press with no step between, so the single warning belongs to this
    // call and not to a scheduled one.
    wc().weaponoff();
    EXPECT_EQ(warningsTagged("weapons"), 1);
    EXPECT_FALSE(shown("Gunner/L0") || shown("Gunner/G0") || shown("Gunner/G1"));
    EXPECT_TRUE(shown("B0") && shown("B1"));
}

}  // namespace
