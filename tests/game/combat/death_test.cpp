// Death effects and the death hook: the effect copy takes the unit's place, velocity and a
// random tumble; the hook names victim and killer before the death path runs.
#include <gtest/gtest.h>

#include "damage_fixture.h"
#include "platform/core/random.h"
#include "platform/physics/rigidbody.h"

using namespace combattest;
using platform::ObjectRef;

namespace {

// With a body, the wreck is a sphere, which has the same inertia about every axis, so its spin
// axis can be compared with the torque axis. Gravity is off and angular drag is 0, so nothing else
// changes its velocity or slows its turn.
json wreckTemplate(bool withBody) {
    json w = {{"name", "Wreck"}, {"components", json::array()}};
    if (withBody) {
        w["components"].push_back({{"type", "Rigidbody"}, {"mass", 10}, {"useGravity", false}, {"angularDrag", 0.0}});
        w["components"].push_back({{"type", "SphereCollider"}, {"radius", 1.0}});
    }
    return w;
}

// 100 hit points let a single hit of 100 kill. The 40 degree yaw and the off-origin place make a
// wreck left at its template's defaults fail the comparisons, and Effect holds the key under which
// openWith stores the template.
json tank(bool withBody) {
    json t = unit("Tank", "Enemy", {{"HP", 100}, {"Effect", "wreck"}}, {5, 2, -7});
    t["rotation"] = {0, 40, 0};
    if (withBody) {
        t["components"].push_back({{"type", "Rigidbody"}, {"useGravity", false}, {"velocity", {3, 0, 1}}});
        t["components"].push_back({{"type", "BoxCollider"}});
    }
    return t;
}

class DeathTest : public DamageFixture {
protected:
    // Stores the wreck under the key that the tank's Effect names, and adds a Gunner that tests
    // can pass as the killer.
    void openWith(const json& victim, bool wreckBody) {
        json scene = baseScene(false);
        scene["objects"].push_back(victim);
        scene["objects"].push_back(at("Gunner", {0, 0, 30}));
        scene["templates"]["wreck"] = wreckTemplate(wreckBody);
        open(scene);
    }
    // Looks only among the scene's roots and gives null while no wreck exists, so callers assert
    // before they dereference.
    platform::SceneObject* wreck() {
        for (platform::SceneObject* r : engine->scene().roots())
            if (r->name() == "Wreck") return r;
        return nullptr;
    }
};

TEST_F(DeathTest, TheWreckTakesTheUnitsPlaceVelocityAndARandomTumble) {
    openWith(tank(true), true);
    const glm::quat rotation = any("Tank")->transform().rotation();
    platform::Random::seed(77);
    dm("Tank").ApplyDamage(100, {});
    // The same draws as the death made: the angles of a random rotation times a whole 100..1999.
    platform::Random::seed(77);
    // The replay must draw in the same order as the death, rotation first and whole number second;
    // swapped draws would give another torque.
    const glm::vec3 angles = platform::eulerFromQuat(platform::Random::rotationUniform());
    const glm::vec3 torque = angles * static_cast<float>(platform::Random::range(100, 2000));

    platform::SceneObject* w = wreck();
    ASSERT_NE(w, nullptr);
    // Checked before any step: at (3, 0, 1) the wreck drifts about 0.19 m in three 0.02 s steps,
    // far beyond this tolerance.
    EXPECT_NEAR(glm::distance(w->transform().position(), glm::vec3(5, 2, -7)), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(w->transform().rotation(), rotation)), 1.0f, 1e-5f);
    step(3, 0.02);
    auto* rb = w->getComponent<platform::Rigidbody>();
    EXPECT_NEAR(glm::distance(rb->velocity(), glm::vec3(3, 0, 1)), 0.0f, 1e-3f);
    const glm::vec3 spin = rb->angularVelocity();
    // The direction of a spin near zero means nothing, so a clear turn is required before
    // normalizing.
    ASSERT_GT(glm::length(spin), 1.0f);
    // A sphere turns about the axis it is twisted about.
    EXPECT_GT(glm::dot(glm::normalize(spin), glm::normalize(torque)), 0.999f);
}

struct BodyCase {
    bool unitBody;
    bool wreckBody;
};

class WreckWithoutTwoBodies : public DeathTest, public ::testing::WithParamInterface<BodyCase> {};

// With a body on just one side there is no velocity to hand over and no tumble. Position is
// compared after the steps, so a pushed wreck would have drifted away.
TEST_P(WreckWithoutTwoBodies, IsPlacedButNotPushed) {
    const BodyCase c = GetParam();
    openWith(tank(c.unitBody), c.wreckBody);
    dm("Tank").ApplyDamage(100, {});
    step(3, 0.02);
    ASSERT_NE(wreck(), nullptr);
    EXPECT_NEAR(glm::distance(wreck()->transform().position(), glm::vec3(5, 2, -7)), 0.0f, 1e-4f);
    // The case whose wreck has no body skips these checks and rests on the position alone.
    if (auto* rb = wreck()->getComponent<platform::Rigidbody>()) {
        EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
        EXPECT_EQ(rb->angularVelocity(), glm::vec3(0.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WreckWithoutTwoBodies, ::testing::Values(BodyCase{false, true}, BodyCase{true, false}));

TEST_F(DeathTest, TheHookNamesVictimAndKillerBeforeTheDeathPath) {
    json t = tank(false);
    t["components"].push_back({{"type", "DeathHook"}});
    openWith(t, false);
    // The first 60 leaves 40 of the 100 hit points, the second kills, and the third reaches a unit
    // already dead.
    dm("Tank").ApplyDamage(60, ObjectRef(any("Gunner")));
    EXPECT_TRUE(combatLines("killed").empty());  // not dead yet
    dm("Tank").ApplyDamage(60, ObjectRef(any("Gunner")));
    dm("Tank").ApplyDamage(60, ObjectRef(any("Gunner")));  // dropped: no second word
    const auto lines = combatLines();
    std::vector<std::string> events;
    for (const json& l : lines) events.push_back(l["event"]);
    // Comparing the whole list pins the order as well as the counts: killed must come before dead,
    // and the late hit adds only hit_dropped.
    EXPECT_EQ(events, (std::vector<std::string>{"hit", "hit", "killed", "dead", "reward", "removed", "hit_dropped"}));
    const auto killed = combatLines("killed");
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0]["victim"], "/Tank");
    EXPECT_EQ(killed[0]["killer"], "/Gunner");
}

TEST_F(DeathTest, AKillWithoutAnOwnerIsTracedWithNoKiller) {
    json t = tank(false);
    t["components"].push_back({{"type", "DeathHook"}});
    openWith(t, false);
    dm("Tank").ApplyDamage(100, {});
    const auto killed = combatLines("killed");
    ASSERT_EQ(killed.size(), 1u);
    // The kill is still written; its killer field holds null.
    EXPECT_TRUE(killed[0]["killer"].is_null());
}

TEST_F(DeathTest, WithoutAHookADeathWritesNoKillLine) {
    openWith(tank(false), false);
    dm("Tank").ApplyDamage(100, ObjectRef(any("Gunner")));
    EXPECT_TRUE(combatLines("killed").empty());
    // Shows that the unit did die, so the empty list above is not just a hit that failed to kill.
    EXPECT_EQ(combatLines("dead").size(), 1u);
}

}  // namespace
