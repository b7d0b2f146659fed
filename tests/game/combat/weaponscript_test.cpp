// WeaponScript: the spin about its own forward axis while activated, and the impact steps on
// every collision (asleep, speculative detection, explosion shown, a breakable building broken).
#include <gtest/gtest.h>

#include <cmath>

#include "combat/WeaponScript.h"
#include "platform/physics/rigidbody.h"
#include "weapon_fixture.h"

using namespace combattest;

namespace {

// Flies without gravity, so its path stays straight. Boom starts inactive, which makes its showing
// a sign of an impact.
json rocket(glm::vec3 p, glm::vec3 v, bool activated, float spin) {
    json r = at("Rocket", p);
    r["tag"] = "Projectile";
    r["components"] = json::array({{{"type", "Rigidbody"}, {"useGravity", false}, {"velocity", {v.x, v.y, v.z}}},
                                   {{"type", "CapsuleCollider"}, {"radius", 0.2}, {"height", 1.2}, {"direction", 2}},
                                   {{"type", "WeaponScript"}, {"activated", activated}, {"rotationSpeed", spin},
                                    {"explosion", "#Boom"}}});
    r["children"] = json::array({at("Boom", {0, 0, 0}, false)});
    return r;
}

class SpinningRocket : public WeaponFixture {
protected:
    // Adds the debris template to each scene, since a breakable building() refers to it by name.
    void openWith(std::initializer_list<json> objects) { open(sceneWith(objects, {{"debris", debrisTemplate()}})); }
    // The roll about the rocket's own z axis, in degrees.
    float roll() {
        // Turning by an angle a about z moves up to (-sin a, cos a, 0), so atan2(-x, y) gives a
        // back: up = (-1, 0, 0) reads as 90 degrees. This holds while the nose points along +z,
        // and the result wraps at 180.
        const glm::vec3 up = comp<WeaponScript>("Rocket").transform().up();
        return glm::degrees(std::atan2(-up.x, up.y));
    }
};

TEST_F(SpinningRocket, WhileActivatedItRollsAtItsRateAboutItsOwnForward) {
    openWith({rocket({0, 50, 0}, {0, 0, 5}, true, 90)});
    const float start = roll();
    stepSeconds(0.5);
    // 90 degrees a second for half a second is 45, far enough from the wrap at 180 for a plain
    // difference.
    EXPECT_NEAR(roll() - start, 45.0f, 1.0f);
    EXPECT_NEAR(glm::length(comp<WeaponScript>("Rocket").transform().forward() - glm::vec3(0, 0, 1)), 0.0f, 1e-3f)
        << "the nose keeps its heading";
}

TEST_F(SpinningRocket, NotActivatedItDoesNotSpin) {
    openWith({rocket({0, 50, 0}, {0, 0, 5}, false, 90)});
    const float start = roll();
    stepSeconds(0.5);
    EXPECT_NEAR(roll(), start, 1e-3f);
}

// Breaking takes both the "building" tag and a BuildingDamage component; the second and third
// cases each lack one of them.
struct ImpactCase {
    const char* name;
    const char* tag;
    bool breakable;
    bool breaks;
};

class RocketImpact : public SpinningRocket, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(RocketImpact, ItStopsSleepsShowsItsExplosionAndBreaksOnlyABreakableBuilding) {
    const ImpactCase& c = GetParam();
    // The 4 m block centred at z = 8 has its near face at z = 6, so at 20 m/s the rocket strikes
    // within 0.3 s, inside the half second stepped below.
    openWith({rocket({0, 2, 0}, {0, 0, 20}, true, 360), building("Block", c.tag, {0, 2, 8}, c.breakable)});
    stepSeconds(0.5);
    const WeaponScript& w = comp<WeaponScript>("Rocket");
    EXPECT_FALSE(w.activated);
    EXPECT_TRUE(shown("Rocket/Boom"));
    const platform::Rigidbody& rb = comp<platform::Rigidbody>("Rocket");
    EXPECT_EQ(rb.collisionDetection(), platform::CollisionDetection::ContinuousSpeculative);
    EXPECT_LT(glm::length(rb.velocity()), 1e-3f) << "put to sleep where it struck";
    EXPECT_TRUE(any("Rocket")) << "it does not remove itself";
    EXPECT_EQ(any("Block")->activeSelf(), !c.breaks);
    EXPECT_EQ(countNamed("Debris"), c.breaks ? 1 : 0);
    // At 360 degrees a second, another half second of spin would turn it by 180, so a roll that
    // stays put shows the spin has ended.
    const float rolled = roll();
    stepSeconds(0.5);
    EXPECT_NEAR(roll(), rolled, 1e-3f) << "no more spin";
}

INSTANTIATE_TEST_SUITE_P(Targets, RocketImpact,
                         ::testing::Values(ImpactCase{"breakable", "building", true, true},
                                           ImpactCase{"buildingWithoutBuildingDamage", "building", false, false},
                                           ImpactCase{"wall", "Untagged", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpinningRocket, EveryCollisionRepeatsTheImpact) {
    // The tower stands 20 m to the side, so the first flight meets only the wall and leaves the
    // tower whole for the second.
    openWith({rocket({0, 2, 0}, {0, 0, 20}, true, 0), building("Wall", "Untagged", {0, 2, 8}, false),
              building("Tower", "building", {20, 2, 8})});
    stepSeconds(0.5);
    ASSERT_TRUE(shown("Rocket/Boom"));
    // Hidden again, so its next showing can only come from the second impact.
    any("Rocket/Boom")->setActive(false);
    // Thrown again, at a building: no longer activated, it still goes through every step.
    platform::SceneObject* r = any("Rocket");
    r->transform().setPosition({20, 2, 0});
    // The first impact left the body asleep; the new velocity sets it moving again, over the same
    // distance as before.
    r->getComponent<platform::Rigidbody>()->setVelocity({0, 0, 20});
    stepSeconds(0.5);
    EXPECT_TRUE(shown("Rocket/Boom"));
    EXPECT_FALSE(any("Tower")->activeSelf());
}

}  // namespace
