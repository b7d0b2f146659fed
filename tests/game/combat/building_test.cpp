// Breakable buildings: the break-building procedure, debris placed by the building and gone
// after 10 s, the building standing again at 25 s, the tiger's smash through the physics
// world, and DeadTime.
#include <gtest/gtest.h>

#include "combat/BuildingDamage.h"
#include "combat/breakbuilding.h"
#include "damage_fixture.h"

using namespace combattest;

namespace {

// A building at `pos` (tag, with or without BuildingDamage) with a box collider.
json building(const std::string& name, const std::string& tag, bool breakable, glm::vec3 pos = {10, 5, 0}) {
    json b = at(name, pos);
    b["tag"] = tag;
    // The quarter turn and the uneven scale make it show if debris ignores the building's rotation
    // or scale.
    b["rotation"] = {0, 90, 0};
    b["scale"] = {4, 10, 6};
    b["components"] = json::array({{{"type", "BoxCollider"}}});
    // Names the template that openWith puts into the scene.
    if (breakable) b["components"].push_back({{"type", "BuildingDamage"}, {"BuildingParts", "debris"}});
    return b;
}

// Debris: two falling pieces under a root that clears itself away.
json debris() {
    json piece = {{"name", "Piece"},
                  {"position", {0.2, 0.1, 0}},
                  {"scale", {0.4, 0.2, 0.4}},
                  {"components", json::array({{{"type", "Rigidbody"}, {"mass", 50}}, {{"type", "BoxCollider"}}})}};
    json piece2 = piece;
    piece2["name"] = "Piece2";
    piece2["position"] = {-0.2, 0.3, 0};
    // The root has no body of its own, so the pieces fall while it stays. Its offset is in the
    // building's space: 0.25 becomes 2.5 at a height scale of 10.
    return {{"name", "Debris"}, {"position", {0, 0.25, 0}}, {"components", json::array({{{"type", "BuildingDisable"}}})},
            {"children", json::array({piece, piece2})}};
}

class BuildingTest : public DamageFixture {
protected:
    void openWith(std::initializer_list<json> objects) {
        json scene = baseScene();
        for (const json& o : objects) scene["objects"].push_back(o);
        // Added before the scene is opened, so the building can find its debris by name.
        scene["templates"]["debris"] = debris();
        open(scene);
    }
    // Looks through the top level alone, so debris still hanging under the building is not found.
    platform::SceneObject* root(const std::string& name) {
        for (platform::SceneObject* r : engine->scene().roots())
            if (r->name() == name) return r;
        return nullptr;
    }
    int rootsNamed(const std::string& name) {
        int n = 0;
        for (platform::SceneObject* r : engine->scene().roots()) n += r->name() == name;
        return n;
    }
};

struct BreakCase {
    const char* tag;
    bool breakable;
    bool broken;
};

// The parameter comes in through the interface because the base is already a fixture.
class BreakBuilding : public BuildingTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreakBuilding, OnlyAStandingBuildingWithBuildingDamageBreaks) {
    const BreakCase c = GetParam();
    openWith({building("Tower", c.tag, c.breakable)});
    EXPECT_EQ(combat::breakBuilding(*any("Tower")), c.broken);
    // A broken building is switched off and not destroyed, so it can still be looked up and can
    // stand up again later.
    EXPECT_EQ(any("Tower")->activeSelf(), !c.broken);
    EXPECT_EQ(rootsNamed("Debris"), c.broken ? 1 : 0);
    EXPECT_EQ(combatLines("building_broken").size(), c.broken ? 1u : 0u);
}

// The tag must match exactly, capitals included, and the component must be there as well; either
// one alone leaves the building standing.
INSTANTIATE_TEST_SUITE_P(Cases, BreakBuilding,
                         ::testing::Values(BreakCase{"building", true, true}, BreakCase{"building", false, false},
                                           BreakCase{"Untagged", true, false}, BreakCase{"Building", true, false}));

TEST_F(BuildingTest, DebrisIsPlacedByTheBuildingThenLetGoToTheRoot) {
    openWith({building("Tower", "building", true)});
    platform::SceneObject& tower = *any("Tower");
    // Half way up the upper half: {10, 5, 0} plus 2.5 in height gives {10, 7.5, 0}.
    const glm::vec3 expected = tower.transform().transformPoint({0, 0.25, 0});
    ASSERT_TRUE(combat::breakBuilding(tower));
    platform::SceneObject* d = root("Debris");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->parent(), nullptr);
    EXPECT_TRUE(d->activeInHierarchy());  // under the switched-off building it would not be
    const glm::vec3 p = d->transform().position();
    EXPECT_NEAR(glm::distance(p, expected), 0.0f, 1e-4f);
    // The debris has no scale of its own, so after being let go it must still carry the
    // building's.
    EXPECT_NEAR(glm::distance(d->transform().lossyScale(), glm::vec3(4, 10, 6)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(d->transform().rotation(), tower.transform().rotation()), 1.0f, 1e-5f);
}

TEST_F(BuildingTest, TwoStrikesInOneStepBreakItOnce) {
    openWith({building("Tower", "building", true)});
    EXPECT_TRUE(combat::breakBuilding(*any("Tower")));
    // No step runs between the two calls, so the first must switch the building off at once.
    EXPECT_FALSE(combat::breakBuilding(*any("Tower")));  // already down
    EXPECT_EQ(rootsNamed("Debris"), 1);
}

TEST_F(BuildingTest, DebrisFallsAndIsGoneAtTenSecondsAndTheBuildingStandsAgainAtTwentyFive) {
    openWith({building("Tower", "building", true)});
    ASSERT_TRUE(combat::breakBuilding(*any("Tower")));
    const float startY = root("Debris")->find("Piece")->transform().position().y;
    stepSeconds(1.0);
    ASSERT_NE(root("Debris"), nullptr);
    EXPECT_LT(root("Debris")->find("Piece")->transform().position().y, startY - 1.0f);  // it falls
    // Together with the first second this makes 9.9 s, and the next 0.2 s passes the tenth second.
    stepSeconds(8.9);
    EXPECT_NE(root("Debris"), nullptr);
    stepSeconds(0.2);
    EXPECT_EQ(root("Debris"), nullptr);
    const auto gone = combatLines("debris_gone");
    ASSERT_EQ(gone.size(), 1u);
    // Allows for one step of 0.02 s and a little rounding.
    EXPECT_NEAR(gone[0]["game_time"].get<double>() - combatLines("building_broken")[0]["game_time"].get<double>(), 10.0, 0.021);
    // Brings the total to 24.9 s, just short of the return; the next 0.2 s ends at 25.1 s.
    stepSeconds(14.8);
    EXPECT_FALSE(any("Tower")->activeSelf());
    stepSeconds(0.2);
    EXPECT_TRUE(any("Tower")->activeSelf());
    // Standing again, it can be broken again.
    EXPECT_TRUE(combat::breakBuilding(*any("Tower")));
    // The first debris is long gone, so the one found belongs to the second break.
    EXPECT_EQ(rootsNamed("Debris"), 1);
}

// Standing again round a form or a unit would shut it inside (and push it through the ground):
// the building waits, a second at a time, until its place is clear.
TEST_F(BuildingTest, ItStandsAgainOnlyOnceNothingWithHitPointsStandsInItsPlace) {
    // The turned building covers x from 7 to 13 and z from -2 to 2, so {11, 0.5, 1} is inside and
    // x = 20 is well outside.
    json inside = unit("Walker", "Player", {{"HP", 100}}, {11, 0.5f, 1});
    // Kinematic, so neither gravity nor a contact moves the walker out of the way.
    inside["components"].push_back({{"type", "Rigidbody"}, {"isKinematic", true}});
    inside["components"].push_back({{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 1.8}});
    openWith({building("Tower", "building", true), inside});
    ASSERT_TRUE(combat::breakBuilding(*any("Tower")));
    // Two seconds past the usual return, so the building has been held back more than once.
    stepSeconds(27.0);
    EXPECT_FALSE(any("Tower")->activeSelf()) << "not round the walker";
    any("Walker")->transform().setPosition({20, 0.5f, 1});  // it steps out
    // A little over the one second between two tries.
    stepSeconds(1.1);
    EXPECT_TRUE(any("Tower")->activeSelf()) << "up within a second of its place clearing";
}

TEST_F(BuildingTest, AnyWayABuildingGoesDownItComesBack) {
    openWith({building("Tower", "building", true)});
    // No break takes place, so there is no debris, yet the 25 s run all the same.
    any("Tower")->setActive(false);  // switched off by something else: still stands again
    stepSeconds(25.1);
    EXPECT_TRUE(any("Tower")->activeSelf());
    EXPECT_EQ(rootsNamed("Debris"), 0);
}

// A heavy ball dropped onto a building.
json smasher(bool driller) {
    // The ball's underside is at 12 and the roof at 10. Falling 2 m takes about 0.64 s, well
    // within the 1.5 s the test runs.
    json s = at("Smasher", {10, 13, 0});
    s["components"] = json::array({{{"type", "Rigidbody"}, {"mass", 200}}, {{"type", "SphereCollider"}, {"radius", 1.0}}});
    if (driller) s["components"].push_back({{"type", "DrillerDamage"}});
    return s;
}

struct SmashCase {
    bool driller;
    const char* tag;
    bool breakable;
    bool broken;
};

class Smash : public BuildingTest, public ::testing::WithParamInterface<SmashCase> {};

TEST_P(Smash, TheSmashBreaksWhatItStrikes) {
    const SmashCase c = GetParam();
    openWith({building("Tower", c.tag, c.breakable), smasher(c.driller)});
    stepSeconds(1.5);
    EXPECT_EQ(any("Tower")->activeSelf(), !c.broken);
    EXPECT_EQ(rootsNamed("Debris"), c.broken ? 1 : 0);
}

// The last case drops the same ball without DrillerDamage: weight and impact alone do not break a
// building.
INSTANTIATE_TEST_SUITE_P(Cases, Smash,
                         ::testing::Values(SmashCase{true, "building", true, true}, SmashCase{true, "building", false, false},
                                           SmashCase{true, "Untagged", true, false}, SmashCase{false, "building", true, false}));

// ---- DeadTime ----

struct LifeCase {
    json lifeTime;  // null: the default
    double seconds;
};

class DeadTimeTest : public BuildingTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(DeadTimeTest, OffAfterLifeTimeAndGoneLifeTimeLater) {
    const LifeCase c = GetParam();
    json wreck = at("Wreck");
    json dt = {{"type", "DeadTime"}};
    // With no value given the field is left out altogether, so the component's own 3 s applies.
    if (!c.lifeTime.is_null()) dt["LifeTime"] = c.lifeTime;
    wreck["components"] = json::array({dt});
    openWith({wreck});
    const double started = engine->time().time();
    // Steps up to a time counted from the start, so small overruns of earlier calls do not add up.
    auto until = [&](double t) { stepSeconds(started + t - engine->time().time()); };
    until(c.seconds - 0.05);
    EXPECT_TRUE(any("Wreck")->activeSelf());
    until(c.seconds + 0.05);
    // Switched off but still in the scene: a LifeTime of 1.5 turns the object off at 1.5 s and
    // removes it at 3 s.
    ASSERT_NE(any("Wreck"), nullptr);
    EXPECT_FALSE(any("Wreck")->activeSelf());
    until(2 * c.seconds - 0.05);
    EXPECT_NE(any("Wreck"), nullptr);
    until(2 * c.seconds + 0.05);
    EXPECT_EQ(any("Wreck"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeadTimeTest, ::testing::Values(LifeCase{nullptr, 3.0}, LifeCase{1.5, 1.5}));

}  // namespace
