// Damage and Damage1: defaults, the direct hit, the explosion (the player hit by Damage,
// spared by Damage1), the collisions that do not count, the building break, the self-timer and
// its random draw, the owner's immunity, effects and trails, and the faults mended: going off
// once, one hit and one push per unit in a blast, every collider of the firing unit ignored.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/Damage1.h"
#include "combat/DamageManager.h"
#include "platform/core/random.h"
#include "platform/physics/rigidbody.h"
#include "weapon_fixture.h"

using namespace combattest;
using platform::SceneObject;

namespace {

// Scene fixture for both projectile components. Tests mostly compare health before and after: a
// unit here starts at 1000, the player at 3000, and a default hit takes 20.
class ProjectileDamage : public WeaponFixture {
protected:
    // Registers the debris, spark and bolt templates for each scene, so a test can name them as
    // strings. A test that needs another template calls open() itself.
    void openWith(std::initializer_list<json> objects) {
        open(sceneWith(objects, {{"debris", debrisTemplate()}, {"spark", sparkTemplate()}, {"bolt", projectile("Bolt")}}));
    }
    int hp(const std::string& path) { return dm(path).currentHP(); }
    // An object waiting to be destroyed can still be found by path, so it has to be counted as
    // gone here.
    bool exists(const std::string& path) { return any(path) && !any(path)->destroyPending(); }
    // One "projectile_off" line stands for one going off, which lets tests count the event itself
    // and not just its effects.
    std::vector<json> wentOff() { return combatLines("projectile_off"); }
};

// ---- defaults ----

TEST(ProjectileDefaults, DamageAndDamage1StartAsAuthoredByDefault) {
    // Both are built bare, with no scene or JSON, so the values read are the ones the constructors
    // leave.
    const Damage d;
    const Damage1 d1;
    for (const DamageBase* b : {static_cast<const DamageBase*>(&d), static_cast<const DamageBase*>(&d1)}) {
        EXPECT_FALSE(b->Effect);
        EXPECT_EQ(b->LifeTimeEffect, 3.0f);
        EXPECT_FALSE(b->Owner);
        EXPECT_EQ(b->Damage, 20);
        EXPECT_EQ(b->TargetTag, (std::vector<std::string>{"Enemy"}));
    }
    // The remaining fields are read from each type on its own, not through DamageBase, so they are
    // copied into a common row and one loop can compare both types.
    struct Row {
        bool explosive;
        float radius, force;
        bool hitedActive;
        float timeActive;
        bool random;
        float destroyAfter;
    };
    const Row damage{d.Explosive, d.ExplosionRadius, d.ExplosionForce, d.HitedActive, d.TimeActive, d.RandomTimeActive,
                     d.DestryAfterDuration};
    const Row damage1{d1.Explosive, d1.ExplosionRadius, d1.ExplosionForce, d1.HitedActive, d1.TimeActive,
                      d1.RandomTimeActive, d1.DestryAfterDuration};
    const Row want[] = {{false, 20.0f, 1000.0f, true, 0.0f, false, 10.0f}, {false, 0.0f, 0.0f, false, 0.0f, false, 0.0f}};
    int i = 0;
    for (const Row& r : {damage, damage1}) {
        // The index moves on as the row is read, so a failure message ending in 1 means Damage and
        // 2 means Damage1.
        const Row& w = want[i++];
        EXPECT_EQ(r.explosive, w.explosive) << i;
        EXPECT_EQ(r.radius, w.radius) << i;
        EXPECT_EQ(r.force, w.force) << i;
        EXPECT_EQ(r.hitedActive, w.hitedActive) << i;
        EXPECT_EQ(r.timeActive, w.timeActive) << i;
        EXPECT_EQ(r.random, w.random) << i;
        EXPECT_EQ(r.destroyAfter, w.destroyAfter) << i;
    }
    EXPECT_FALSE(d.DestroyAfterObject || d1.DestroyAfterObject);
}

// ---- the direct hit ----

TEST_F(ProjectileDamage, ADirectHitTakesItsDamageNamesItsOwnerAndRemovesTheShot) {
    // At 30 m/s the 10 m to the enemy take about a third of a second, so the 0.5 s step covers the
    // hit while the 1 s effect is still showing.
    json s = shot("Shot", {{"Owner", "#Hero"}, {"Effect", "spark"}, {"LifeTimeEffect", 1.0}}, {0, 1, 0}, {0, 0, 30});
    openWith({s, target("Enemy", "Enemy", {0, 1, 10}), unit("Hero", "Player", json::object(), {0, 0, -30})});
    stepSeconds(0.5);
    EXPECT_EQ(hp("Enemy"), 980);
    EXPECT_FALSE(exists("Shot"));
    ASSERT_EQ(combatLines("hit").size(), 1u);
    EXPECT_EQ(combatLines("hit")[0].value("killer", ""), "/Hero");
    EXPECT_EQ(countNamed("Spark"), 1);
    stepSeconds(1.0);
    EXPECT_EQ(countNamed("Spark"), 0) << "the effect lasts LifeTimeEffect";
}

TEST_F(ProjectileDamage, AFiredCopyFindsTheImpactEffectItsTemplateNames) {
    // The effect is named inside a template here, not on a scene object, so the name must still
    // resolve in the copy the launcher makes.
    json gun = launcher("Gun", {{"projectile", "sparkbolt"}, {"muzzleSpeed", 30}});
    open(sceneWith({gun, target("Enemy", "Enemy", {0, 0, 10})},
                   {{"spark", sparkTemplate()}, {"sparkbolt", projectile("Bolt", {{"Effect", "spark"}})}}));
    ASSERT_TRUE(launcherAt("Gun").Fire());
    stepSeconds(0.5);
    EXPECT_EQ(hp("Enemy"), 980);
    EXPECT_EQ(countNamed("Spark"), 1);
}

TEST_F(ProjectileDamage, ADirectHitOnABuildingBreaksIt) {
    openWith({shot("Shot", json::object(), {0, 2, 0}, {0, 0, 30}), building("Tower", "building", {0, 2, 10})});
    stepSeconds(0.5);
    // The building is switched off and not destroyed: it can still be looked up after the break,
    // while the debris appears as a new object.
    EXPECT_FALSE(any("Tower")->activeSelf());
    EXPECT_EQ(countNamed("Debris"), 1);
    EXPECT_FALSE(exists("Shot"));
}

// ---- the explosion ----

TEST_F(ProjectileDamage, AnExplosionNextToThePlayerHitsThePlayerAndEveryUnitWithinItsRadius) {
    // No radius is given, so Damage's default of 20 applies. The wall's near face is at z 7.5, so
    // the blast is centred near z 7: Hero is about 5 m away, Near and Car about 12 m, and Far
    // about 33 m.
    json s = shot("Shot", {{"Explosive", true}}, {0, 1, 0}, {0, 0, 30});
    json wall = at("Wall", {0, 1, 8});
    wall["components"] = json::array({{{"type", "BoxCollider"}, {"size", {4, 4, 1}}}});
    openWith({s, wall, target("Hero", "Player", {5, 1, 6}), target("Near", "Enemy", {-12, 1, 6}),
              target("Far", "Enemy", {0, 1, 40}), target("Car", "TrafficCar", {10, 1, 14})});
    stepSeconds(0.5);
    EXPECT_EQ(DamageManager::playerHP, 2980);
    EXPECT_EQ(hp("Near"), 980);
    EXPECT_EQ(hp("Car"), 980);
    EXPECT_EQ(hp("Far"), 1000) << "outside the 20 m";
    EXPECT_FALSE(exists("Shot"));
}

TEST_F(ProjectileDamage, Damage1sExplosionSparesThePlayerAndTheShotStays) {
    json s = shot("Shot", json::object(), {0, 1, 0}, {0, 0, 30});
    // Slot 2 of the shot's components holds its damage component, and this swaps in Damage1.
    // Radius and HitedActive must be written out because Damage1 defaults to 0 and false, which
    // would leave the shot without effect.
    s["components"][2] = {{"type", "Damage1"}, {"Explosive", true}, {"ExplosionRadius", 20}, {"HitedActive", true}};
    json wall = at("Wall", {0, 1, 8});
    wall["components"] = json::array({{{"type", "BoxCollider"}, {"size", {4, 4, 1}}}});
    openWith({s, wall, target("Hero", "Player", {5, 1, 6}), target("Near", "Enemy", {-12, 1, 6}),
              building("Tower", "building", {0, 1, 16})});
    stepSeconds(0.5);
    // The player's health is checked both through the static playerHP and through Hero's own
    // component, so a hit booked in either place would show.
    EXPECT_EQ(DamageManager::playerHP, 3000);
    EXPECT_EQ(hp("Hero"), 3000);
    EXPECT_EQ(hp("Near"), 980);
    EXPECT_TRUE(exists("Shot")) << "Damage1 never removes itself";
    // Tower stands about 9 m from the blast, well inside the radius of 20, so distance is not what
    // spares it.
    EXPECT_TRUE(any("Tower")->activeSelf()) << "nor breaks buildings";
}

TEST_F(ProjectileDamage, Damage1ExplodesEveryTimeItIsEnabledAndActiveExplodesAgain) {
    // The mine is loaded inactive so that its first explosion happens at the setActive call below
    // and not while the scene opens.
    json mine = at("Mine", {0, 1, 0}, false);
    mine["components"] = json::array({{{"type", "Damage1"}, {"Explosive", true}, {"ExplosionRadius", 10}}});
    openWith({mine, target("Near", "Enemy", {3, 1, 0}), target("Hero", "Player", {-3, 1, 0})});
    any("Mine")->setActive(true);
    EXPECT_EQ(hp("Near"), 980);
    any("Mine")->setActive(false);
    // Switching it off first is what makes this a fresh enable. Health is read straight after each
    // call with no step between, so the explosion has to happen inside the call: 1000, 980, 960,
    // then 940.
    any("Mine")->setActive(true);
    EXPECT_EQ(hp("Near"), 960);
    comp<Damage1>("Mine").Active();
    EXPECT_EQ(hp("Near"), 940);
    EXPECT_EQ(DamageManager::playerHP, 3000);
}

TEST_F(ProjectileDamage, ANonExplosiveDamage1HitsAgainOnEveryCollisionThatCounts) {
    json s = shot("Shot", json::object(), {0, 1, 0}, {0, 0, 30});
    s["components"][2] = {{"type", "Damage1"}, {"HitedActive", true}};
    openWith({s, target("Enemy", "Enemy", {0, 1, 10})});
    stepSeconds(0.5);
    EXPECT_EQ(hp("Enemy"), 980);
    // Back off and strike again.
    SceneObject* ball = any("Shot");
    // Damage1 leaves the shot alive after a hit, so the same object can be put back at its start
    // with its old speed and fly the 10 m again.
    ball->transform().setPosition({0, 1, 0});
    ball->getComponent<platform::Rigidbody>()->setVelocity({0, 0, 30});
    stepSeconds(0.5);
    EXPECT_EQ(hp("Enemy"), 960);
}

// ---- collisions that do not count ----

struct IgnoredHitCase {
    // One collision that must not set the shot off. struckIsBuilding picks the kind of object that
    // is struck and also whether it is expected to be broken afterwards.
    const char* name;
    const char* shotTag;
    const char* struckTag;
    bool hitedActive;
    bool struckIsBuilding;
};

class HitThatDoesNotCount : public ProjectileDamage, public ::testing::WithParamInterface<IgnoredHitCase> {};

// Going off and breaking a building are separate outcomes of a collision: the filters on tags and
// HitedActive stop the first but not the second.
TEST_P(HitThatDoesNotCount, NoDamageNoGoingOffButABuildingStillBreaks) {
    const IgnoredHitCase& c = GetParam();
    json s = shot("Shot", {{"HitedActive", c.hitedActive}, {"Effect", "spark"}}, {0, 1, 0}, {0, 0, 30}, c.shotTag);
    json struck = c.struckIsBuilding ? building("Struck", c.struckTag, {0, 1, 10}) : target("Struck", c.struckTag, {0, 1, 10});
    // The building gets a DamageManager so that its health can be read below; the check then shows
    // that it broke without taking damage.
    if (c.struckIsBuilding) struck["components"].push_back({{"type", "DamageManager"}});
    openWith({s, struck});
    stepSeconds(0.5);
    EXPECT_EQ(dm("Struck").currentHP(), std::string(c.struckTag) == "Player" ? 3000 : 1000);
    EXPECT_TRUE(exists("Shot")) << "it did not go off";
    EXPECT_TRUE(wentOff().empty());
    EXPECT_EQ(countNamed("Spark"), 0);
    EXPECT_EQ(any("Struck")->activeSelf(), !c.struckIsBuilding);
}

// The first three rows each use one reason to ignore a hit: equal tags, a "Particle" tag, or
// HitedActive off. The last two repeat the tag and flag reasons against a building.
INSTANTIATE_TEST_SUITE_P(Cases, HitThatDoesNotCount,
                         ::testing::Values(IgnoredHitCase{"sameTag", "Projectile", "Projectile", true, false},
                                           IgnoredHitCase{"particle", "Projectile", "Particle", true, false},
                                           IgnoredHitCase{"notHitedActive", "Projectile", "Enemy", false, false},
                                           IgnoredHitCase{"sameTagBuilding", "building", "building", true, true},
                                           IgnoredHitCase{"notHitedActiveBuilding", "Projectile", "building", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the self-timer ----

TEST_F(ProjectileDamage, ARandomSelfTimerOfFourGoesOffBetweenTwoAndFourSeconds) {
    // A fixed seed makes the 24 draws the same on each run, so the spread checks below cannot fail
    // by chance.
    platform::Random::seed(11);
    json objects = json::array();
    // The shots hang still, 5 m apart at a height of 50, which leaves the timer as the thing that
    // sets them off.
    for (int i = 0; i < 24; ++i)
        objects.push_back(shot("Shot" + std::to_string(i), {{"TimeActive", 4}, {"RandomTimeActive", true}},
                               {float(i) * 5.0f, 50, 0}, {0, 0, 0}));
    json s = sceneWith({}, {});
    for (const json& o : objects) s["objects"].push_back(o);
    open(s);
    const double started = comp<Damage>("Shot0").timetemp;
    std::vector<float> drawn;
    for (int i = 0; i < 24; ++i) {
        const Damage& d = comp<Damage>("Shot" + std::to_string(i));
        EXPECT_EQ(d.timetemp, static_cast<float>(started));
        // Once the scene has started, TimeActive holds the drawn time and no longer the authored
        // 4, so it can be kept as the expected moment for each shot.
        drawn.push_back(d.TimeActive);
    }
    const auto [lo, hi] = std::minmax_element(drawn.begin(), drawn.end());
    EXPECT_GE(*lo, 2.0f);
    EXPECT_LE(*hi, 4.0f);
    EXPECT_LT(*lo, 2.5f) << "the draw spreads over the range";
    EXPECT_GT(*hi, 3.5f);
    stepSeconds(1.98);
    EXPECT_TRUE(wentOff().empty()) << "nothing before 2 s";
    // Together with the 1.98 s before, this reaches 4.02 s, just past the longest possible timer.
    stepSeconds(2.04);
    const std::vector<json> off = wentOff();
    ASSERT_EQ(off.size(), 24u);
    for (const json& j : off) {
        // The logged path "/Shot7" loses its slash here, and the digits after "Shot" give index 7
        // into the drawn timers. This pairs each line with its own shot whatever order they went
        // off in.
        const std::string name = j.value("projectile", "").substr(1);
        const double at = j.value("game_time", 0.0) - started;
        const float timer = drawn[static_cast<std::size_t>(std::stoi(name.substr(4)))];
        EXPECT_GE(at, timer - 1e-4) << name;
        EXPECT_LT(at, timer + 0.021) << name << " within a frame of its timer";
    }
}

TEST_F(ProjectileDamage, AFixedSelfTimerIsExactAndZeroMeansNever) {
    open(sceneWith({shot("Timed", {{"TimeActive", 4}}, {0, 50, 0}, {0, 0, 0}), shot("Never", json::object(), {10, 50, 0}, {0, 0, 0})}));
    EXPECT_EQ(comp<Damage>("Timed").TimeActive, 4.0f);
    // The two steps bracket the timer: still there at 3.98 s, gone at 4.02 s.
    stepSeconds(3.98);
    EXPECT_TRUE(exists("Timed"));
    stepSeconds(0.04);
    EXPECT_FALSE(exists("Timed"));
    // The untimed shot has now lived for 24 s, which also outlasts the default DestryAfterDuration
    // of 10, so that value does not limit the shot's own life.
    stepSeconds(20);
    EXPECT_TRUE(exists("Never"));
}

// ---- effects and trails ----

TEST_F(ProjectileDamage, TheTrailIsLeftBehindForItsDurationAndTheEffectForItsLifetime) {
    json s = shot("Shot", {{"TimeActive", 0.1}, {"Effect", "spark"}, {"LifeTimeEffect", 1}, {"DestroyAfterObject", "#Trail"},
                           {"DestryAfterDuration", 2}},
                  {0, 50, 0}, {0, 0, 0});
    // The trail sits 1 m behind the shot in local space, so at a height of 50 its world position
    // is (0, 50, -1). Detaching must keep that position.
    s["children"] = json::array({at("Trail", {0, 0, -1})});
    openWith({s});
    stepSeconds(0.12);
    EXPECT_FALSE(exists("Shot"));
    SceneObject* trail = nullptr;
    // Just the root objects are searched, so a trail still parented to the shot would not be
    // found.
    for (SceneObject* r : engine->scene().roots())
        if (r->name() == "Trail") trail = r;
    ASSERT_TRUE(trail) << "detached to the root";
    EXPECT_NEAR(glm::length(trail->transform().position() - glm::vec3(0, 50, -1)), 0.0f, 0.05f);
    EXPECT_EQ(countNamed("Spark"), 1);
    stepSeconds(0.85);  // under 1 s since it went off
    EXPECT_EQ(countNamed("Spark"), 1);
    // About 1.07 s after going off, the 1 s effect is over while the trail, with its 2 s, must
    // still be there. The last step takes it to about 2.07 s, past the trail's end too.
    stepSeconds(0.2);
    EXPECT_EQ(countNamed("Spark"), 0);
    EXPECT_EQ(countNamed("Trail"), 1);
    stepSeconds(1.0);
    EXPECT_EQ(countNamed("Trail"), 0);
}

// ---- mended: it goes off once ----

TEST_F(ProjectileDamage, ATimerAndAHitInOneFrameGoOffOnce) {
    // One 0.1 s frame holds the hit (about 0.05 s in) and the timer (0.05 s).
    json s = shot("Shot", {{"Explosive", true}, {"ExplosionRadius", 5}, {"TimeActive", 0.05}, {"Effect", "spark"}},
                  {0, 1, 0}, {0, 0, 20});
    openWith({s, target("Enemy", "Enemy", {0, 1, 2.2f})});
    // A single long frame is used on purpose; shorter frames could separate the hit from the timer
    // and the test would no longer cover both at once.
    step(1, 0.1);
    EXPECT_EQ(hp("Enemy"), 980) << "one explosion";
    EXPECT_EQ(countNamed("Spark"), 1) << "one effect";
    EXPECT_EQ(wentOff().size(), 1u) << "one going off";
    EXPECT_FALSE(exists("Shot"));
}

TEST_F(ProjectileDamage, TwoHitsInOneStepGoOffOnce) {
    // A wide shot runs into the gap between two units and touches both in one step.
    json s = shot("Shot", {{"Explosive", true}, {"ExplosionRadius", 6}, {"Effect", "spark"}}, {0, 1, 0}, {0, 0, 20},
                  "Projectile", 0.6f);
    // The units stand mirrored about the flight line so that both contacts fall in the same step.
    // Both are also within the 6 m radius, so a second explosion would leave them at 960.
    openWith({s, target("Left", "Enemy", {-1.5f, 1, 5}), target("Right", "Enemy", {1.5f, 1, 5})});
    stepSeconds(0.5);
    ASSERT_FALSE(exists("Shot"));
    EXPECT_EQ(hp("Left"), 980);
    EXPECT_EQ(hp("Right"), 980);
    EXPECT_EQ(countNamed("Spark"), 1);
    EXPECT_EQ(wentOff().size(), 1u);
}

TEST_F(ProjectileDamage, AfterGoingOffFurtherCallsDoNothing) {
    openWith({shot("Shot", {{"Effect", "spark"}, {"Explosive", true}, {"ExplosionRadius", 5}}, {0, 50, 0}, {0, 0, 0}),
              target("Enemy", "Enemy", {0, 50, 3})});
    Damage& d = comp<Damage>("Shot");
    d.Active();
    // No step runs between the two calls, so the component still exists and it is its own wentOff
    // state that has to stop the second one.
    d.Active();
    EXPECT_TRUE(d.wentOff());
    EXPECT_EQ(hp("Enemy"), 980);
    EXPECT_EQ(countNamed("Spark"), 1);
}

// ---- mended: one hit and one push per unit in a blast ----

json multiPartUnit(const std::string& name, glm::vec3 p, bool body) {
    json u = unit(name, "Enemy", {{"HP", 1000}}, p);
    // With a body, three child boxes hang under one root Rigidbody. Without one, a box and a
    // sphere share the unit's own object. A blast therefore has to merge colliders in both
    // layouts.
    if (body) {
        u["components"].push_back({{"type", "Rigidbody"}, {"useGravity", false}, {"mass", 10}});
        json parts = json::array();
        for (float x : {-0.6f, 0.0f, 0.6f}) {
            // The name uses the count before the part is added, giving Part0, Part1 and Part2.
            json part = at(name + "Part" + std::to_string(parts.size()), {x, 0, 0});
            part["components"] = json::array({{{"type", "BoxCollider"}, {"size", {0.5, 1, 1}}}});
            parts.push_back(part);
        }
        u["children"] = parts;
    } else {
        u["components"].push_back({{"type", "BoxCollider"}, {"size", {2, 1, 1}}});
        u["components"].push_back({{"type", "SphereCollider"}, {"radius", 0.8}});
    }
    return u;
}

TEST_F(ProjectileDamage, AUnitWithSeveralCollidersInTheBlastTakesOneHitAndOnePush) {
    json blast = shot("Blast", {{"Explosive", true}, {"ExplosionRadius", 10}, {"ExplosionForce", 2000}, {"TimeActive", 0.05}},
                      {0, 50, 0}, {0, 0, 0});
    // The yardstick for the push: one box 1.7 wide, as wide as the Tank's three parts together
    // (-0.85 to 0.85), with the same mass and at the same distance on the other side.
    json single = at("Single", {-4, 50, 0});
    single["components"] = json::array({{{"type", "Rigidbody"}, {"useGravity", false}, {"mass", 10}},
                                        {{"type", "BoxCollider"}, {"size", {1.7, 1, 1}}}});
    openWith({blast, multiPartUnit("Tank", {4, 50, 0}, true), multiPartUnit("Bunker", {0, 50, 4}, false), single});
    stepSeconds(0.1);
    ASSERT_EQ(wentOff().size(), 1u);
    // Counting each collider would leave Tank at 940 after three hits and Bunker at 960 after two.
    EXPECT_EQ(hp("Tank"), 980) << "three parts, one hit";
    EXPECT_EQ(hp("Bunker"), 980) << "two colliders on one object, one hit";
    stepSeconds(0.04);
    // Same mass, nearest point 3.1 m away for both: the same push.
    const glm::vec3 tank = comp<platform::Rigidbody>("Tank").velocity();
    const glm::vec3 one = comp<platform::Rigidbody>("Single").velocity();
    // Makes sure there was a push at all; otherwise two bodies at rest would pass the comparison
    // below.
    EXPECT_GT(glm::length(one), 0.5f);
    EXPECT_NEAR(glm::length(tank), glm::length(one), 0.05f * glm::length(one));
}

// ---- mended: the firing unit is never struck ----

// A tank at the origin: a root body with a hull and a turret as separate colliders (or three
// static colliders when it has no body).
json tank(bool body) {
    json t = unit("Tank", "Player", {{"HP", 1000}}, {0, 1, 0});
    // A kinematic body is not moved by forces or contacts, so the tank stays where the shots'
    // paths expect it.
    if (body) t["components"].push_back({{"type", "Rigidbody"}, {"isKinematic", true}});
    json hull = at("Hull", {0, 0, 0});
    hull["components"] = json::array({{{"type", "BoxCollider"}, {"size", {3, 1, 5}}}});
    json turret = at("TurretPart", {0, 1, 0});
    turret["components"] = json::array({{{"type", "BoxCollider"}, {"size", {1.5, 1, 1.5}}}});
    json barrel = at("Barrel", {0, 1, 1.5f});
    barrel["components"] = json::array({{{"type", "BoxCollider"}, {"size", {0.3, 0.3, 3}}}});
    t["children"] = json::array({hull, turret, barrel});
    return t;
}

// The parameter chooses the tank's build: true for a kinematic root body, false for static
// colliders alone.
class OwnerImmunity : public ProjectileDamage, public ::testing::WithParamInterface<bool> {};

TEST_P(OwnerImmunity, AShotFromInsideItsUnitPassesEveryColliderOfItAndHitsWhatIsBeyond) {
    // At y 2 and z -1 the shot starts right behind the turret, whose box spans z -0.75 to 0.75,
    // and then runs along the barrel up to z 3 before it is clear of its unit.
    json s = shot("Shot", {{"Owner", "#Tank"}}, {0, 2, -1}, {0, 0, 30});
    openWith({tank(GetParam()), s, target("Enemy", "Enemy", {0, 2, 15})});
    stepSeconds(1.0);
    // The tank is tagged "Player", so its health is read from playerHP, which stands at 3000 and
    // not at the HP of 1000 written for the unit.
    EXPECT_EQ(DamageManager::playerHP, 3000);
    EXPECT_EQ(hp("Enemy"), 980) << "it flew through its own unit into the enemy";
}

TEST_P(OwnerImmunity, ALauncherInsideItsUnitNeverHitsIt) {
    json t = tank(GetParam());
    t["components"].push_back({{"type", "WeaponController"}});
    // The gun sits at the turret's centre, so each bolt is born inside a collider of its own unit.
    // No Owner is written here: the immunity has to come from the launch.
    t["children"].push_back(launcher("Gun", {{"projectile", "bolt"}, {"muzzleSpeed", 30}, {"fireInterval", 0.1}}, {0, 1, 0}));
    openWith({t, target("Enemy", "Enemy", {0, 2, 15})});
    WeaponController& c = comp<WeaponController>("Tank");
    for (int i = 0; i < 5; ++i) {
        c.LaunchWeapon(0);
        // The wait equals the fireInterval of 0.1, so all five launches are let through, and five
        // hits of 20 take the enemy from 1000 to 900.
        stepSeconds(0.1);
    }
    stepSeconds(1.0);
    EXPECT_EQ(shots(), 5);
    EXPECT_EQ(DamageManager::playerHP, 3000);
    EXPECT_EQ(hp("Enemy"), 900) << "five hits";
}

INSTANTIATE_TEST_SUITE_P(Units, OwnerImmunity, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? std::string("body") : std::string("static"); });

}  // namespace
