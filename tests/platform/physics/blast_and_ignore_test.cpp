// Explosion pushes counted per body, and ignored pairs that end with their colliders.
#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"

using namespace platform;

// Builds small scenes of boxes and checks two parts of the physics system: how an explosion
// spreads over a list of colliders, and how long an ignored pair lasts. For blasts, colliders go
// in and the number of bodies pushed comes back, with the velocities read after a further step.
// For pairs, the tests ignore, re-enable or destroy colliders and then ask whether a pair still
// counts as ignored.
class BlastAndIgnore : public physicstest::PhysicsFixture {};

TEST_F(BlastAndIgnore, ABodyWithSeveralCollidersInTheBlastIsPushedOnce) {
    scene();
    // A two-part cart and a plain box, both 3 m from the blast, weightless and still.
    SceneObject& cart = engine->scene().createObject("Cart");
    cart.transform().setPosition({3, 0, 0});
    auto& rb = cart.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    // Each part is 0.5 deep, so they cover z from -0.55 to -0.05 and from 0.05 to 0.55: two
    // separate colliders belonging to the one body on the cart.
    for (float z : {-0.3f, 0.3f}) {
        SceneObject& part = engine->scene().createObject("Part", &cart);
        part.transform().setLocalPosition({0, 0, z});
        part.addComponent<BoxCollider>().setSize({1, 1, 0.5f});
    }
    SceneObject& single = box("Single", {-3, 0, 0});
    single.getComponent<Rigidbody>()->setUseGravity(false);
    physicsSteps(1);

    std::vector<Collider*> inside = physics->overlapSphere({0, 0, 0}, 6.0f);
    ASSERT_EQ(inside.size(), 3u) << "both parts of the cart and the box";
    // Three colliders go in but only two bodies are behind them, so the count is 2. A push per
    // collider would give the cart a double impulse.
    EXPECT_EQ(physics->addExplosionForce(inside, 20.0f, {0, 0, 0}, 6.0f, 0.0f, ForceMode::Impulse), 2);
    physicsSteps(1);
    // Same mass, same distance to the nearest point: the same push, not twice as much.
    EXPECT_NEAR(glm::length(rb.velocity()), glm::length(single.getComponent<Rigidbody>()->velocity()), 0.05f);
    // The blast is at the origin between them, so the cart at +x and the box at -x must fly apart.
    EXPECT_GT(rb.velocity().x, 0.5f);
    EXPECT_LT(single.getComponent<Rigidbody>()->velocity().x, -0.5f);
}

TEST_F(BlastAndIgnore, StaticAndKinematicCollidersAreNotPushed) {
    scene();
    SceneObject& wall = box("Wall", {2, 0, 0}, glm::vec3(1.0f), 0.0f);
    SceneObject& lift = box("Lift", {-2, 0, 0});
    lift.getComponent<Rigidbody>()->setKinematic(true);
    physicsSteps(1);
    // The list is made by hand rather than with overlapSphere, so the 0 below comes from
    // addExplosionForce itself and not from a query that left them out.
    const std::vector<Collider*> both{wall.getComponent<Collider>(), lift.getComponent<Collider>()};
    EXPECT_EQ(physics->addExplosionForce(both, 50.0f, {0, 0, 0}, 6.0f), 0);
}

TEST_F(BlastAndIgnore, AnIgnoredPairEndsWithItsColliderAndIsNotHandedToTheNextInItsSlot) {
    scene();
    SceneObject& keeper = box("Keeper", {0, 0, 0}, glm::vec3(1.0f), 0.0f);
    Collider& kc = *keeper.getComponent<Collider>();
    SceneObject& gone = box("Gone", {0, 5, 0});
    Collider& gc = *gone.getComponent<Collider>();
    // Kept as a number because gc must not be used once its object is destroyed.
    const std::uint32_t slot = gc.slotIndex();
    physics->ignoreCollision(kc, gc);
    gone.setActive(false);
    gone.setActive(true);
    EXPECT_TRUE(physics->isCollisionIgnored(kc, gc)) << "disabling keeps the pair";
    SceneObject& holder = engine->scene().createObject("Holder");
    holder.transform().setPosition({10, 0, 0});
    engine->scene().destroy(gone);
    physicsSteps(1);

    // New colliders until one takes the freed slot (freed slots are handed out again).
    Collider* heir = nullptr;
    // Colliders that miss the slot stay on the holder, so each further one has to take a different
    // slot. The loop ends at the first match or after eight tries.
    for (int i = 0; i < 8 && !heir; ++i) {
        Collider& c = holder.addComponent<BoxCollider>();
        if (c.slotIndex() == slot) heir = &c;
    }
    ASSERT_TRUE(heir) << "no collider reused slot " << slot;
    // The heir was never paired with kc; a pair left behind under the old slot number would show
    // up here as ignored.
    EXPECT_FALSE(physics->isCollisionIgnored(kc, *heir));
}

TEST_F(BlastAndIgnore, UnignoringOnePairKeepsTheOthers) {
    scene();
    Collider& a = *box("A", {0, 0, 0}).getComponent<Collider>();
    Collider& b = *box("B", {3, 0, 0}).getComponent<Collider>();
    Collider& c = *box("C", {6, 0, 0}).getComponent<Collider>();
    physics->ignoreCollision(a, b);
    physics->ignoreCollision(a, c);
    // Passing false takes the pair back, and must leave a's pair with c alone.
    physics->ignoreCollision(a, b, false);
    EXPECT_FALSE(physics->isCollisionIgnored(a, b));
    EXPECT_TRUE(physics->isCollisionIgnored(a, c));
    engine->scene().destroy(b.object());
    physicsSteps(1);
    EXPECT_TRUE(physics->isCollisionIgnored(a, c)) << "b's end does not touch a's other pairs";
}
