// WeaponLauncher: the fire interval, the clip and its reload, volleys with spread, muzzle and
// carrier speed, what each projectile is handed, aiming (nearest tagged target in range and
// cone, else forward), the turn rate, the crosshair and homing.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/Homing.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "weapon_fixture.h"

using namespace combattest;
using platform::SceneObject;

namespace {

// Opens a scene with one turret and gives the tests short access to its launcher and to angles
// between directions.
class Launcher : public WeaponFixture {
protected:
    // A turret unit at the origin facing +z, its launcher "Turret/Gun" and whatever else.
    void openTurret(json gun, std::initializer_list<json> others = {}, json unitFields = nullptr) {
        json turret = at("Turret");
        turret["tag"] = "Enemy";  // a unit never aims at itself, even wearing a target's tag
        turret["components"] = json::array();
        // unitFields is a whole component for the turret itself, not for the gun; null leaves the
        // turret with none.
        if (!unitFields.is_null()) turret["components"].push_back(unitFields);
        turret["children"] = json::array({launcher("Gun", gun)});
        // Guns name their projectile by the template key bolt, while the copies they fire are
        // found by the object name Bolt.
        json s = sceneWith({turret}, {{"bolt", projectile("Bolt")}});
        for (const json& o : others) s["objects"].push_back(o);
        open(s);
    }
    WeaponLauncher& gun() { return launcherAt("Turret/Gun"); }
    float degreesFrom(glm::vec3 a, glm::vec3 b) {
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
        // so it is clamped. Neither vector may be zero, as it could not be normalized.
        return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
    }
};

// ---- interval, clip, reload ----

struct IntervalCase {
    float interval;
    int shots;  // of 50 requests, one per 0.02 s frame
};

class FireInterval : public Launcher, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(FireInterval, RequestsEveryFrameFireAtTheIntervalsRate) {
    openTurret({{"projectile", "bolt"}, {"fireInterval", GetParam().interval}});
    int left = 0;
    for (int i = 0; i < 50; ++i) {
        // Fire returns whether a shot left, so a refused request adds 0.
        left += gun().Fire();
        step(1, 0.02);
    }
    EXPECT_EQ(left, GetParam().shots);
    // The trace must agree with the return values: a refused request writes no shot line.
    EXPECT_EQ(shots("/Turret/Gun"), GetParam().shots);
}

INSTANTIATE_TEST_SUITE_P(Rates, FireInterval,
                         ::testing::Values(IntervalCase{0.25f, 4}, IntervalCase{0.2f, 5}, IntervalCase{0.1f, 10},
                                           IntervalCase{0.0f, 50}));

TEST_F(Launcher, AnEmptyClipReloadsForItsTimeWithItsClipThenFiresAgain) {
    openTurret({{"projectile", "bolt"}, {"fireInterval", 0.1}, {"clipSize", 3}, {"reloadTime", 1.0},
                {"reloadSound", "typing"}, {"fireSound", "click"}});
    EXPECT_EQ(gun().ammo(), 3);
    std::vector<double> firedAt;
    const double t0 = engine->time().time();
    // The last request comes at 1.38 s, just before a sixth shot would be due at 1.4 s.
    for (int i = 0; i < 70; ++i) {
        if (gun().Fire()) firedAt.push_back(engine->time().time() - t0);
        step(1, 0.02);
    }
    // Stops the test on a wrong count, because the loop below indexes five entries.
    ASSERT_EQ(firedAt.size(), 5u);
    const double expected[] = {0.0, 0.1, 0.2, 1.2, 1.3};  // reload begins with the third shot
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(firedAt[i], expected[i], 1e-6) << i;
    EXPECT_EQ(sounds("typing"), 1) << "one reload so far";
    EXPECT_EQ(sounds("click"), 5) << "every shot sounds";
    // The second clip of 3 has fired twice, at 1.2 and 1.3 s, so one round is left and no new
    // reload has begun.
    EXPECT_EQ(gun().ammo(), 1);
    EXPECT_FALSE(gun().reloading());
}

TEST_F(Launcher, WithoutAProjectileItRefusesAndSaysSoOnce) {
    // An explicit null leaves the launcher with nothing to copy.
    openTurret({{"projectile", nullptr}});
    EXPECT_FALSE(gun().Fire());
    step(30, 0.02);
    EXPECT_FALSE(gun().Fire());
    // Two refusals 0.6 s apart leave one warning, so a held trigger does not flood the log.
    EXPECT_EQ(warningsTagged("weapon"), 1);
    EXPECT_EQ(shots(), 0);
}

// ---- the volley ----

TEST_F(Launcher, AVolleyLeavesTheMuzzleWithinItsSpreadAtMuzzleSpeedAndItsShotsIgnoreEachOther) {
    // A fixed seed makes the spread the same on each run.
    platform::Random::seed(7);
    json gunFields = {{"projectile", "bolt"}, {"volley", 6}, {"spread", 10}, {"muzzleSpeed", 50}, {"muzzle", "#Muzzle"}};
    json turret = at("Turret");
    json g = launcher("Gun", gunFields);
    json muzzle = at("Muzzle", {0, 1, 2});
    // The gun faces +z, so velocities around +x show that the direction comes from the muzzle and
    // not from the launcher.
    muzzle["rotation"] = {0, 90, 0};  // faces +x
    g["children"] = json::array({muzzle});
    turret["children"] = json::array({g});
    open(sceneWith({turret}, {{"bolt", projectile("Bolt")}}));
    ASSERT_TRUE(gun().Fire());
    const std::vector<SceneObject*> copies = named("Bolt");
    ASSERT_EQ(copies.size(), 6u);
    float widest = 0.0f;
    for (SceneObject* c : copies) {
        // No frame has passed since Fire, so the copies still sit exactly on the muzzle.
        EXPECT_NEAR(glm::length(c->transform().position() - glm::vec3(0, 1, 2)), 0.0f, 1e-4f);
        const glm::vec3 v = c->getComponent<platform::Rigidbody>()->velocity();
        EXPECT_NEAR(glm::length(v), 50.0f, 1e-3f);
        const float off = degreesFrom(v, {1, 0, 0});
        EXPECT_LE(off, 10.0f + 1e-3f);
        widest = std::max(widest, off);
        // Each copy is turned along its own spread direction, not along the muzzle's shared
        // forward.
        EXPECT_LT(degreesFrom(c->transform().forward(), v), 1e-2f) << "each faces where it flies";
    }
    // Without this, six shots flying dead straight would also satisfy the 10 degree limit.
    EXPECT_GT(widest, 0.5f) << "the shots do spread";
    auto* physics = platform::PhysicsSystem::current();
    // The first and last copies stand for the volley. All six start at one point, so they would
    // collide at once if they did not ignore each other.
    EXPECT_TRUE(physics->isCollisionIgnored(*copies[0]->getComponent<platform::Collider>(),
                                            *copies[5]->getComponent<platform::Collider>()));
    // The shot line carries the size of the volley; a missing field reads as 0 and fails.
    EXPECT_EQ(combatLines("shot").at(0).value("projectiles", 0), 6);
}

TEST_F(Launcher, ShotsCarryTheVelocityOfTheBodyTheLauncherRidesOn) {
    json car = at("Car");
    car["components"] = json::array({{{"type", "Rigidbody"}, {"useGravity", false}, {"velocity", {3, 0, 10}}},
                                     {{"type", "BoxCollider"}, {"size", {2, 1, 4}}}});
    car["children"] = json::array({launcher("Gun", {{"projectile", "bolt"}, {"muzzleSpeed", 40}}, {0, 2, 0})});
    open(sceneWith({car}, {{"bolt", projectile("Bolt")}}));
    // Read from the body just before firing, so the check holds even if the car's velocity has
    // changed since loading.
    const glm::vec3 carVelocity = comp<platform::Rigidbody>("Car").velocity();
    ASSERT_TRUE(comp<WeaponLauncher>("Car/Gun").Fire());
    const glm::vec3 v = named("Bolt").at(0)->getComponent<platform::Rigidbody>()->velocity();
    // The velocities add as vectors: (0, 0, 40) plus (3, 0, 10) gives (3, 0, 50), so the sideways
    // part is carried too.
    EXPECT_NEAR(glm::length(v - (glm::vec3(0, 0, 40) + carVelocity)), 0.0f, 1e-3f);
}

// ---- what each projectile is handed ----

struct OwnerCase {
    const char* name;
    json rootComponents;   // on "Unit"
    json middleComponents; // on "Unit/Mount"
    bool authoredOwner;    // the launcher names "Other"
    const char* owner;
};

class OwnerOfShots : public Launcher, public ::testing::WithParamInterface<OwnerCase> {};

// The gun sits two levels below the unit, so each rule can give a different object. An owner named
// on the launcher comes before all of them.
TEST_P(OwnerOfShots, TheUnitIsTheControllersObjectElseTheHitPointHolderElseTheTop) {
    const OwnerCase& c = GetParam();
    json u = at("Unit");
    u["components"] = c.rootComponents;
    json mount = at("Mount");
    mount["components"] = c.middleComponents;
    // The gun lists the same tags as the controller in the cases that have one, so the expected
    // tags are the same for every row.
    json gunFields = {{"projectile", "bolt"}, {"targetTags", {"Enemy", "Extra"}}};
    if (c.authoredOwner) gunFields["owner"] = "#Other";
    mount["children"] = json::array({launcher("Gun", gunFields)});
    u["children"] = json::array({mount});
    open(sceneWith({u, at("Other", {50, 0, 0})}, {{"bolt", projectile("Bolt")}}));
    WeaponLauncher& l = comp<WeaponLauncher>("Unit/Mount/Gun");
    ASSERT_TRUE(l.Fire());
    const Damage* d = named("Bolt").at(0)->getComponent<Damage>();
    // The owner must be set before its path is read.
    ASSERT_TRUE(d->Owner);
    EXPECT_EQ(d->Owner->path(), c.owner);
    EXPECT_EQ(d->TargetTag, (std::vector<std::string>{"Enemy", "Extra"})) << "the launcher's tags, from its controller when it has one";
}

// In the controller row the hit points sit on the mount, nearer to the gun, yet the controller's
// object wins. With no controller the mount wins, and with neither the top object does.
INSTANTIATE_TEST_SUITE_P(
    Units, OwnerOfShots,
    ::testing::Values(OwnerCase{"controller", json::array({{{"type", "WeaponController"}, {"TargetTag", {"Enemy", "Extra"}}}}),
                                json::array({{{"type", "DamageManager"}}}), false, "/Unit"},
                      OwnerCase{"hitpoints", json::array(), json::array({{{"type", "DamageManager"}}}), false, "/Unit/Mount"},
                      OwnerCase{"neither", json::array(), json::array(), false, "/Unit"},
                      OwnerCase{"authored", json::array({{{"type", "WeaponController"}, {"TargetTag", {"Enemy", "Extra"}}}}),
                                json::array(), true, "/Other"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- aiming ----

struct AimCase {
    const char* name;
    std::vector<json> targets;
    std::vector<std::string> tags;
    bool selected;
    const char* aimsAt;  // "" faces forward
};

class Aiming : public Launcher, public ::testing::WithParamInterface<AimCase> {};

// The gun may pick only targets within 50 m and 30 degrees of forward. With turnSpeed 0 the turn
// has no rate limit, so two frames are enough to face the target exactly.
TEST_P(Aiming, TheSelectedLauncherTurnsToTheNearestTaggedTargetInRangeAndConeElseFacesForward) {
    const AimCase& c = GetParam();
    json gunFields = {{"projectile", "bolt"}, {"range", 50}, {"aimCone", 30}, {"turnSpeed", 0}, {"targetTags", c.tags},
                      {"selected", c.selected}};
    json turret = at("Turret");
    turret["tag"] = "Enemy";
    // At 5 m it is nearer than every listed target and wears a wanted tag, so the gun would pick
    // it in each Enemy case if its own unit were not left out.
    json ownPart = target("OwnArmour", "Enemy", {0, 0, 5});  // its own unit's part, right ahead
    turret["children"] = json::array({launcher("Gun", gunFields, {0, 1, 0}), ownPart});
    json s = sceneWith({turret}, {{"bolt", projectile("Bolt")}});
    for (const json& t : c.targets) s["objects"].push_back(t);
    open(s);
    step(2);
    WeaponLauncher& l = gun();
    // An empty name means two things must hold: no target is kept, and the gun rests on its
    // forward.
    if (std::string(c.aimsAt).empty()) {
        EXPECT_EQ(l.target(), nullptr);
        EXPECT_LT(degreesFrom(l.transform().forward(), {0, 0, 1}), 1e-3f);
    } else {
        ASSERT_TRUE(l.target());
        EXPECT_EQ(l.target()->name(), c.aimsAt);
        // Measured to the launcher's own aim point for the target, which need not be the object's
        // position.
        const glm::vec3 to = WeaponLauncher::aimPointOf(*l.target()) - l.transform().position();
        EXPECT_LT(degreesFrom(l.transform().forward(), to), 1e-2f);
    }
}

// A target that can be authored inactive, for the row where a hidden object must be passed over.
json at2(const std::string& name, const std::string& tag, glm::vec3 p, bool active = true) {
    json t = target(name, tag, p);
    t["active"] = active;
    return t;
}

// Each failing row breaks one rule. Side is about 21 m away, well in range, but some 76 degrees
// off forward. In secondTag the Player at 20 m beats the Enemy at 40 m, so distance decides and
// the order of the tags does not.
INSTANTIATE_TEST_SUITE_P(
    Targets, Aiming,
    ::testing::Values(
        AimCase{"nearest", {at2("Far", "Enemy", {0, 0, 40}), at2("Near", "Enemy", {5, 0, 20})}, {"Enemy"}, true, "Near"},
        AimCase{"beyondRange", {at2("Far", "Enemy", {0, 0, 60})}, {"Enemy"}, true, ""},
        AimCase{"outsideCone", {at2("Side", "Enemy", {20, 0, 5})}, {"Enemy"}, true, ""},
        AimCase{"inactive", {at2("Hidden", "Enemy", {0, 0, 20}, false)}, {"Enemy"}, true, ""},
        AimCase{"otherTag", {at2("Hero", "Player", {0, 0, 20})}, {"Enemy"}, true, ""},
        AimCase{"secondTag", {at2("Hero", "Player", {0, 0, 20}), at2("Far", "Enemy", {0, 0, 40})}, {"Enemy", "Player"}, true, "Hero"},
        AimCase{"notSelected", {at2("Near", "Enemy", {0, 0, 20})}, {"Enemy"}, false, ""},
        AimCase{"nothing", {}, {"Enemy"}, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Launcher, ItTurnsAtItsTurnSpeedAndBackWhenTheTargetLeaves) {
    // 30 degrees off to the right, 20 m out.
    const glm::vec3 p(20.0f * std::sin(glm::radians(30.0f)), 1.0f, 20.0f * std::cos(glm::radians(30.0f)));
    // The target at 30 degrees is accepted with an aimCone of 45, so the cone is measured from
    // forward to one side; as a full width it would reach only 22.5 degrees.
    openTurret({{"projectile", "bolt"}, {"turnSpeed", 90}, {"aimCone", 45}, {"selected", true}}, {target("Mark", "Enemy", p)});
    // Opening the scene may already have turned the gun a little, so the next check measures the
    // change from here.
    const float before = degreesFrom(gun().transform().forward(), {0, 0, 1});
    step(1, 0.1);
    EXPECT_NEAR(degreesFrom(gun().transform().forward(), {0, 0, 1}) - before, 9.0f, 0.5f) << "90 degrees a second";
    // One more second allows up to 90 degrees, yet the gun must stop at 30, on the target, without
    // swinging past.
    step(10, 0.1);
    EXPECT_NEAR(degreesFrom(gun().transform().forward(), {0, 0, 1}), 30.0f, 0.5f);
    // An inactive target is dropped, and the second that follows is ample for the 30 degrees back.
    any("Mark")->setActive(false);
    step(10, 0.1);
    EXPECT_LT(degreesFrom(gun().transform().forward(), {0, 0, 1}), 1e-2f) << "back to its resting forward";
}

// ---- crosshair ----

struct CrosshairCase {
    bool show, selected, marked;
};

class Crosshair : public Launcher, public ::testing::WithParamInterface<CrosshairCase> {};

// Camera and target share x 0 and y 1 and the camera looks along +z, so the target projects to the
// middle of the screen, at 640 by 360.
TEST_P(Crosshair, TheAimedTargetIsMarkedWhereTheMainCameraSeesIt) {
    const CrosshairCase& c = GetParam();
    json cam = at("Cam", {0, 1, -10});
    cam["tag"] = "MainCamera";
    cam["components"] = json::array({{{"type", "Camera"}}});
    openTurret({{"projectile", "bolt"}, {"showCrosshair", c.show}, {"selected", c.selected}},
               {cam, target("Mark", "Enemy", {0, 1, 30})});
    step(1);
    platform::PlacedMarker m;
    // The marker is looked up by the launcher that owns it. The call returns whether one is placed
    // and fills m, so m is read only in the marked case.
    EXPECT_EQ(ui->screenMarkers().placedFor(gun(), ui->screenSize(), m), c.marked);
    if (c.marked) {
        EXPECT_NEAR(m.screen.x, 640.0f, 0.5f);
        EXPECT_NEAR(m.screen.y, 360.0f, 0.5f);
        any("Mark")->setActive(false);
        step(1);
        EXPECT_EQ(ui->screenMarkers().count(), 0u) << "no target, no crosshair";
    }
}

// Both flags are needed: a launcher that is not selected takes no target, so showCrosshair alone
// marks nothing.
INSTANTIATE_TEST_SUITE_P(Flags, Crosshair,
                         ::testing::Values(CrosshairCase{true, true, true}, CrosshairCase{false, true, false},
                                           CrosshairCase{true, false, false}));

// ---- homing ----

TEST_F(Launcher, HomingTurnsTheShotTowardTheTargetAtItsRateAndKeepsItsSpeed) {
    // The launcher itself barely turns, so the shot leaves straight ahead of a target 40 degrees off.
    const glm::vec3 p(30.0f * std::sin(glm::radians(40.0f)), 1.0f, 30.0f * std::cos(glm::radians(40.0f)));
    openTurret({{"projectile", "bolt"}, {"homingRate", 90}, {"turnSpeed", 0.001}, {"aimCone", 60}, {"selected", true},
                {"muzzleSpeed", 20}},
               {target("Mark", "Enemy", p)});
    // The launcher picks its target during a frame, so one must pass before Fire for the shot to
    // have something to home on.
    step(1, 0.02);
    ASSERT_TRUE(gun().target());
    ASSERT_TRUE(gun().Fire());
    SceneObject* shot = named("Bolt").at(0);
    // Homing is a component on the fired copy, present here because homingRate is set.
    ASSERT_TRUE(shot->getComponent<Homing>());
    auto heading = [&] { return shot->getComponent<platform::Rigidbody>()->velocity(); };
    const glm::vec3 first = heading();
    step(10, 0.02);  // 0.2 s at 90 degrees a second
    EXPECT_NEAR(degreesFrom(heading(), first), 18.0f, 0.5f);
    // Steering turns the velocity without changing its length, so the shot keeps its muzzle speed.
    EXPECT_NEAR(glm::length(heading()), 20.0f, 0.05f);
    // The 40 degrees need about 0.44 s at this rate; by 0.8 s the turn is finished and the shot
    // must point at the target.
    step(30, 0.02);  // 16 m flown of the 30 to the target
    EXPECT_LT(degreesFrom(heading(), p - shot->transform().position()), 1.0f) << "on course";
    EXPECT_LT(degreesFrom(shot->transform().forward(), heading()), 0.1f) << "facing its flight";
}

TEST_F(Launcher, WithoutHomingTheShotFliesStraight) {
    const glm::vec3 p(30.0f * std::sin(glm::radians(40.0f)), 1.0f, 30.0f * std::cos(glm::radians(40.0f)));
    // The same target and a nearly fixed gun as in the homing test, with only homingRate left out.
    openTurret({{"projectile", "bolt"}, {"turnSpeed", 0.001}, {"aimCone", 60}, {"selected", true}, {"muzzleSpeed", 20}},
               {target("Mark", "Enemy", p)});
    step(1, 0.02);
    ASSERT_TRUE(gun().Fire());
    SceneObject* shot = named("Bolt").at(0);
    EXPECT_FALSE(shot->getComponent<Homing>());
    step(20, 0.02);
    // After 0.4 s a homing shot at 90 degrees a second would have turned 36 degrees, so half a
    // degree tells the two apart.
    EXPECT_LT(degreesFrom(shot->getComponent<platform::Rigidbody>()->velocity(), {0, 0, 1}), 0.5f);
}

}  // namespace
