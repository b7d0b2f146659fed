// CollisionDamage: ramming hurts what it strikes at or above its speed, flat or by speed,
// names the rammer as killer and never strikes its own unit.
#include <gtest/gtest.h>

#include "combat/CollisionDamage.h"
#include "damage_fixture.h"

using namespace combattest;

namespace {

struct RamCase {
    float speed;
    float perSpeed;
    int damage;  // what the struck unit loses
};

class Ramming : public DamageFixture, public ::testing::WithParamInterface<RamCase> {};

TEST_P(Ramming, AStrikeAtOrAboveTheSpeedDealsItsDamage) {
    const RamCase c = GetParam();
    json scene = baseScene(false);
    json car = at("Car", {0, 1, 0});
    car["components"] = json::array({{{"type", "Rigidbody"}, {"mass", 1200}, {"useGravity", false}, {"velocity", {c.speed, 0, 0}}},
                                     {{"type", "BoxCollider"}, {"size", {2, 1, 1}}},
                                     {{"type", "CollisionDamage"}, {"MinSpeed", 8.0}, {"Damage", 200}, {"DamagePerSpeed", c.perSpeed}}});
    // The traffic car's collider is on a child; its hit points on the root.
    json traffic = unit("Traffic", "TrafficCar", {{"HP", 1000}}, {6, 1, 0});
    json shell = at("Shell");
    shell["components"] = json::array({{{"type", "BoxCollider"}, {"size", {2, 1, 2}}}});
    traffic["children"] = json::array({shell});
    scene["objects"].push_back(car);
    scene["objects"].push_back(traffic);
    open(scene);
    stepSeconds(1.0);
    EXPECT_EQ(dm("Traffic").HP, 1000 - c.damage);
    const auto hits = combatLines("hit");
    ASSERT_EQ(hits.size(), c.damage > 0 ? 1u : 0u);
    if (!hits.empty()) {
        EXPECT_EQ(hits[0]["killer"], "/Car");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Ramming,
                         ::testing::Values(RamCase{6.0f, 0.0f, 0}, RamCase{8.0f, 0.0f, 200}, RamCase{15.0f, 0.0f, 200},
                                           RamCase{15.0f, 10.0f, 270}));

TEST(CollisionDamageRule, FlatAtTheSpeedAndMoreAboveIt) {
    CollisionDamage c;
    c.MinSpeed = 10.0f;
    c.Damage = 50;
    EXPECT_EQ(c.damageAt(9.99f), 0);
    EXPECT_EQ(c.damageAt(10.0f), 50);
    EXPECT_EQ(c.damageAt(40.0f), 50);
    c.DamagePerSpeed = 4.0f;
    EXPECT_EQ(c.damageAt(12.5f), 60);
}

class OwnUnit : public DamageFixture {};

TEST_F(OwnUnit, ARammerNeverStrikesItsOwnUnit) {
    json scene = baseScene(false);
    json car = unit("Car", "Enemy", {{"HP", 500}});
    car["components"].push_back({{"type", "CollisionDamage"}});
    car["children"] = json::array({at("Bumper")});
    json rider = unit("Rider", "Enemy", {{"HP", 500}});
    rider["children"] = json::array({at("Seat")});
    json ridden = at("Carrier");
    ridden["components"] = json::array({{{"type", "CollisionDamage"}}});
    rider["children"].push_back(ridden);
    scene["objects"].push_back(car);
    scene["objects"].push_back(rider);
    open(scene);
    platform::Collision hit;
    hit.relativeVelocity = {30, 0, 0};
    auto& ram = comp<CollisionDamage>("Car");
    hit.otherObject = any("Car/Bumper");  // a part of its own unit
    ram.onCollisionEnter(hit);
    EXPECT_EQ(dm("Car").HP, 500);
    // A rammer inside a unit (a carrier part) spares the unit around it too.
    auto& carrier = comp<CollisionDamage>("Rider/Carrier");
    hit.otherObject = any("Rider/Seat");
    carrier.onCollisionEnter(hit);
    EXPECT_EQ(dm("Rider").HP, 500);
    // Another unit is struck.
    hit.otherObject = any("Rider/Seat");
    ram.onCollisionEnter(hit);
    EXPECT_EQ(dm("Rider").HP, 300);
}

}  // namespace
