// The physics world: resting bodies, rays, sweeps, overlaps, explosions, locks, filtering.
#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"
#include "platform/physics/recorder.h"
#include "support/case_names.h"

using namespace platform;
using physicstest::EventRecorder;

// Checks the physics system through its public calls. A test loads a scene, adds bodies with the
// fixture's helpers or from JSON, usually runs steps of 0.02 s, then compares transforms,
// velocities, query hits or recorded events with values worked out by hand. The scene is loaded
// first because the helpers create their objects in it. A box given mass 0 gets no Rigidbody and
// so stands as fixed geometry. The sweep, overlap and heightfield tests query without running a
// step, so they also require new colliders to be found at once.
class PhysicsWorld : public physicstest::PhysicsFixture {};

TEST_F(PhysicsWorld, DroppedBoxComesToRestAndRaysFindWhatIsBelow) {
    scene();
    SceneObject& g = ground();
    SceneObject& b = box("Box", {0, 5, 0});
    // 250 steps are 5 s, while the 4.5 m drop takes about 1 s, so the rest is time to settle. A
    // unit box lying flat has its centre at 0.5.
    physicsSteps(250);
    Rigidbody* rb = b.getComponent<Rigidbody>();
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);

    // The ray goes down at x = z = 5, clear of the box, so the ground is the first thing it can
    // meet, 10 m below.
    RaycastHit hit;
    ASSERT_TRUE(physics->raycast({5, 10, 5}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, g.getComponent<TerrainCollider>());
    EXPECT_NEAR(hit.distance, 10.0f, 0.01f);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    // Straight down onto the box: the box first, then the ground.
    std::vector<RaycastHit> all = physics->raycastAll({0, 10, 0}, {0, -1, 0}, 20.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, b.getComponent<BoxCollider>());
    EXPECT_EQ(all[0].rigidbody, rb);
    // The resting box's top is at y = 1, so from y = 10 the distance is 9. The tolerance is a
    // little wider than the one on the resting height, because any settling error carries over.
    EXPECT_NEAR(all[0].distance, 9.0f, 0.06f);
    EXPECT_EQ(all[1].collider, g.getComponent<TerrainCollider>());
    EXPECT_FALSE(physics->raycast({5, 10, 5}, {0, -1, 0}, hit, 5.0f)) << "ground is beyond maxDistance";
}

TEST_F(PhysicsWorld, CollisionEnterOnceWithNormalsPointingAtEachSide) {
    scene();
    SceneObject& g = ground();
    auto& groundLog = g.addComponent<EventRecorder>();
    SceneObject& b = box("Box", {0, 3, 0});
    auto& boxLog = b.addComponent<EventRecorder>();
    physicsSteps(150);
    // Both counts are asserted before collisions[0] is read, as the index would be out of range on
    // an empty list. Exactly one event in 3 s also means that lying in contact does not report an
    // enter again.
    ASSERT_EQ(boxLog.count("collide:Ground"), 1);
    ASSERT_EQ(groundLog.count("collide:Box"), 1);
    const Collision& c = boxLog.collisions[0];
    EXPECT_EQ(c.otherObject, &g);
    EXPECT_NEAR(c.normal.y, 1.0f, 0.05f);
    EXPECT_LT(c.relativeVelocity.y, -5.0f) << "the box was falling at ~7 m/s";
    // The two sides get opposite normals for the same contact: up for the box, down for the
    // ground. Code that reacts to an impact can thus use its own normal without knowing which side
    // it is on.
    EXPECT_NEAR(groundLog.collisions[0].normal.y, -1.0f, 0.05f);
    EXPECT_NEAR(c.point.y, 0.0f, 0.1f);  // within the first step's penetration
}

TEST_F(PhysicsWorld, SweptSphereMeetsTheNearFace) {
    scene();
    box("Wall", {0, 0, 10}, {4, 4, 1}, 0.0f);
    RaycastHit hit;
    ASSERT_TRUE(physics->sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 50.0f));
    EXPECT_EQ(hit.collider->object().name(), "Wall");
    EXPECT_NEAR(hit.distance, 9.0f, 0.05f);  // face at 9.5, less the radius
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.05f);
    // Nothing stands behind the start, so a hit here would mean that the sign of the direction was
    // lost.
    EXPECT_FALSE(physics->sphereCast({0, 0, 0}, 0.5f, {0, 0, -1}, hit, 50.0f));
}

TEST_F(PhysicsWorld, ASweepStartingInsideABodyIgnoresItAndMeetsWhatIsBeyond) {
    scene();
    // The crate reaches 1 m from the origin on each axis, so the 0.5 m sphere starts wholly inside
    // it. Both sweeps also pass out through a crate face, and leaving must not count as a hit
    // either.
    box("Crate", {0, 0, 0}, {2, 2, 2}, 0.0f);
    box("Wall", {0, 0, 10}, {4, 4, 1}, 0.0f);
    RaycastHit hit;
    ASSERT_TRUE(physics->sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 50.0f));
    EXPECT_EQ(hit.collider->object().name(), "Wall") << "the crate it starts in is not a hit";
    EXPECT_FALSE(physics->sphereCast({0, 0, 0}, 0.5f, {0, 0, -1}, hit, 50.0f));
}

TEST_F(PhysicsWorld, OverlapSphereReturnsExactlyTheCollidersItTouches) {
    scene();
    struct Case {
        const char* name;
        glm::vec3 pos;
        bool inside;
    };
    // Radius 2 at the origin; unit boxes, near faces or corners at the given reach.
    const Case cases[] = {
        {"Near", {2.0f, 0, 0}, true},         // face at 1.5
        {"Grazing", {2.4f, 0, 0}, true},      // face at 1.9
        {"JustOut", {2.6f, 0, 0}, false},     // face at 2.1
        {"Far", {6.0f, 0, 0}, false},
        {"CornerIn", {1.8f, 1.8f, 0}, true},  // corner at 1.84
        {"CornerOut", {2.0f, 2.0f, 0}, false},  // bounds overlap, the corner is at 2.12
    };
    // Mass 0 keeps the boxes without a Rigidbody, and no step runs in this test, so the positions
    // in the table stay exact.
    for (const Case& c : cases) box(c.name, c.pos, glm::vec3(1.0f), 0.0f);
    SceneObject& ball = engine->scene().createObject("Ball");
    ball.transform().setPosition({0, 0, -2.9f});
    ball.addComponent<SphereCollider>().setRadius(1.0f);  // surface at 1.9

    std::vector<Collider*> found = physics->overlapSphere({0, 0, 0}, 2.0f);
    // Captures found by reference, so after found is assigned again below, the same lambda
    // searches the new result.
    auto has = [&](const std::string& n) {
        for (Collider* c : found)
            if (c->object().name() == n) return true;
        return false;
    };
    for (const Case& c : cases) EXPECT_EQ(has(c.name), c.inside) << c.name;
    EXPECT_TRUE(has("Ball"));
    // Near, Grazing, CornerIn and Ball make four. The size also catches what the name checks
    // can't: a collider listed twice or one that is not in the table.
    EXPECT_EQ(found.size(), 4u);

    // Layer masks leave other layers out.
    engine->scene().find("Near")->setLayer(3);
    // The layer is set on the object, not through the physics system, so the system is told of the
    // change before the masked query. The mask then has every bit set except bit 3.
    physics->colliderChanged(*engine->scene().find("Near")->getComponent<Collider>());
    found = physics->overlapSphere({0, 0, 0}, 2.0f, ~(1u << 3));
    EXPECT_FALSE(has("Near"));
    EXPECT_TRUE(has("Grazing"));
}

TEST_F(PhysicsWorld, ExplosionPushesBodiesInsideTheRadiusAwayAndLeavesOthers) {
    scene();
    struct Case {
        const char* name;
        glm::vec3 pos;
    };
    const Case cases[] = {{"Close", {2, 0, 0}}, {"Mid", {0, 0, -4}}, {"Outside", {-8, 0, 0}}};
    // Without gravity the blast is the only source of speed, which lets the untouched body be
    // compared with exactly zero below.
    for (const Case& c : cases) box(c.name, c.pos).getComponent<Rigidbody>()->setUseGravity(false);
    physicsSteps(1);
    for (const Case& c : cases)
        physics->addExplosionForce(*engine->scene().find(c.name)->getComponent<Rigidbody>(), 20.0f, {0, 0, 0}, 6.0f, 0.0f,
                                   ForceMode::Impulse);
    // The velocities are read only after a step has taken up the impulses.
    physicsSteps(1);
    auto vel = [&](const char* n) { return engine->scene().find(n)->getComponent<Rigidbody>()->velocity(); };
    EXPECT_GT(vel("Close").x, 1.0f);
    EXPECT_LT(vel("Mid").z, -0.5f);
    // Linear fall-off from the closest point: 1.5 m of 6 -> 0.75, 3.5 m of 6 -> 0.42.
    EXPECT_NEAR(glm::length(vel("Close")) / glm::length(vel("Mid")), 0.75f / (1.0f - 3.5f / 6.0f), 0.15f);
    // The nearest face of this box is 7.5 m from the blast, beyond the 6 m radius, so it must get
    // nothing at all rather than a small push.
    EXPECT_EQ(vel("Outside"), glm::vec3(0.0f));
    EXPECT_EQ(engine->scene().find("Outside")->transform().position(), glm::vec3(-8, 0, 0));

    // The upwards modifier lifts what sits level with the blast.
    SceneObject& level = box("Level", {0, 0, 3});
    level.getComponent<Rigidbody>()->setUseGravity(false);
    // The box's centre is at the height of the blast, so a plain outward push would have no upward
    // part. The y speed checked below has to come from the modifier of 2.
    physics->addExplosionForce(*level.getComponent<Rigidbody>(), 20.0f, {0, 0, 0}, 6.0f, 2.0f, ForceMode::Impulse);
    physicsSteps(1);
    EXPECT_GT(level.getComponent<Rigidbody>()->velocity().y, 1.0f);
}

TEST_F(PhysicsWorld, FrozenRotationHoldsUnderTorque) {
    scene();
    struct Case {
        bool x, y, z;
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, false, true}};
    int i = 0;
    for (const Case& c : cases) {
        // The boxes stand 5 m apart so that they can't touch while spinning. The number in the
        // name is the index into cases, which the later loops use to find each body again.
        SceneObject& b = box("B" + std::to_string(i), {i * 5.0f, 0, 0});
        auto* rb = b.getComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setFreezeRotation(c.x, c.y, c.z);
        ++i;
    }
    for (int s = 0; s < 30; ++s) {
        // The torque is added anew before each step and has the same size on all three axes, so a
        // difference between axes can only come from the freeze flags.
        for (int k = 0; k < 3; ++k)
            engine->scene().find("B" + std::to_string(k))->getComponent<Rigidbody>()->addTorque({5, 5, 5});
        physicsSteps(1);
    }
    for (int k = 0; k < 3; ++k) {
        const Case& c = cases[k];
        const glm::vec3 w = engine->scene().find("B" + std::to_string(k))->getComponent<Rigidbody>()->angularVelocity();
        for (int axis = 0; axis < 3; ++axis) {
            // Picks the flag that matches the vector index, 0 for x, 1 for y and 2 for z. Free
            // axes must really spin, so a freeze that stopped the whole body would fail too.
            const bool frozen = axis == 0 ? c.x : axis == 1 ? c.y : c.z;
            if (frozen)
                EXPECT_NEAR(w[axis], 0.0f, 1e-5f) << "case " << k << " axis " << axis;
            else
                EXPECT_GT(std::abs(w[axis]), 1.0f) << "case " << k << " axis " << axis;
        }
    }
    EXPECT_NEAR(glm::angle(engine->scene().find("B0")->transform().rotation()), 0.0f, 1e-4f);
}

TEST_F(PhysicsWorld, TimeScaleZeroRunsNoPhysicsStep) {
    scene();
    SceneObject& b = box("Box", {0, 5, 0});
    physicsSteps(5);
    const std::uint64_t before = physics->stepCount();
    const glm::vec3 pos = b.transform().position();
    engine->setTimeScale(0.0);
    // Half a second of frames, which would be 25 steps at normal speed.
    step(30, 1.0 / 60.0);
    EXPECT_EQ(physics->stepCount(), before);
    EXPECT_EQ(b.transform().position(), pos);
    engine->setTimeScale(1.0);
    physicsSteps(3);
    // Exactly three more steps: the time spent paused must not be saved up and run afterwards.
    EXPECT_EQ(physics->stepCount(), before + 3);
    EXPECT_LT(b.transform().position().y, pos.y);
}

TEST_F(PhysicsWorld, CapsuleHeightChangeAtRunTimeTakesEffect) {
    scene();
    ground();
    SceneObject& p = engine->scene().createObject("Player");
    p.transform().setPosition({0, 1.2f, 0});
    auto& cap = p.addComponent<CapsuleCollider>();
    cap.setRadius(0.4f);
    cap.setHeight(2.0f);
    auto& rb = p.addComponent<Rigidbody>();
    rb.setMass(70);
    // Keeps the capsule upright. If it could topple, neither the resting height nor the top found
    // by the ray would follow from its height.
    rb.setFreezeRotation(true, true, true);
    physicsSteps(100);
    EXPECT_NEAR(p.transform().position().y, 1.0f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(physics->raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 0.05f);

    // Crouch: half the height, centre lowered so the feet stay put.
    cap.setHeight(1.0f);
    // With height 1 and the centre at -0.5, the capsule spans -1 to 0 around the object. The feet
    // stay on the ground, the object stays at y = 1 and the top drops from 2 to 1. Without the
    // lowered centre the feet would hang 0.5 m up.
    cap.setCenter({0, -0.5f, 0});
    physicsSteps(5);
    ASSERT_TRUE(physics->raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
    EXPECT_NEAR(p.transform().position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsWorld, IgnoredPairsAndTheLayerMatrixLetBodiesPass) {
    scene();
    SceneObject& g = ground();
    g.setLayer(6);
    physics->colliderChanged(*g.getComponent<Collider>());
    SceneObject& shelf = box("Shelf", {0, 2, 0}, {3, 0.2f, 3}, 0.0f);
    SceneObject& a = box("A", {0, 4, 0});
    SceneObject& b = box("B", {5, 4, 0});
    b.setLayer(5);
    physics->ignoreCollision(*a.getComponent<Collider>(), *shelf.getComponent<Collider>());
    // Asked with the pair swround, as is the layer query below: both settings must hold in either
    // order.
    EXPECT_TRUE(physics->isCollisionIgnored(*shelf.getComponent<Collider>(), *a.getComponent<Collider>()));
    physics->setLayerCollision(5, 6, false);
    EXPECT_FALSE(physics->layersCollide(6, 5));
    physicsSteps(100);
    // Resting on the shelf, whose top is at 2.1, would leave A at 2.6. A is not on layer 5, so the
    // ground still stops it.
    EXPECT_NEAR(a.transform().position().y, 0.5f, 0.06f) << "fell through the shelf onto the ground";
    EXPECT_LT(b.transform().position().y, -5.0f) << "layer 5 passes through layer 6";
}

TEST_F(PhysicsWorld, PartsUnderABodyFormOneCompoundAndMoveWithIt) {
    scene();
    ground();
    SceneObject& root = engine->scene().createObject("Cart");
    root.transform().setPosition({0, 2, 0});
    // The root has a Rigidbody but no collider of its own. Its shape comes wholly from the two
    // children, whose equal boxes at -1 and 1 put the centre of mass at x = 0.
    auto& rb = root.addComponent<Rigidbody>();
    rb.setMass(10);
    SceneObject& left = engine->scene().createObject("Left", &root);
    left.transform().setLocalPosition({-1, 0, 0});
    left.addComponent<BoxCollider>();
    SceneObject& right = engine->scene().createObject("Right", &root);
    right.transform().setLocalPosition({1, 0, 0});
    right.addComponent<BoxCollider>();
    physicsSteps(150);
    EXPECT_NEAR(root.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(left.getComponent<Collider>()->attachedRigidbody(), &rb);
    RaycastHit hit;
    ASSERT_TRUE(physics->raycast({1, 5, 0}, {0, -1, 0}, hit));
    // A hit names the child's collider that was struck but the root's body, so the two can belong
    // to different objects.
    EXPECT_EQ(hit.collider, right.getComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_NEAR(rb.centerOfMass().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsWorld, KinematicMovesArriveThroughTheStepAndCarryVelocity) {
    scene();
    SceneObject& k = box("Lift", {0, 0, 0});
    auto* rb = k.getComponent<Rigidbody>();
    rb->setKinematic(true);
    physicsSteps(1);
    rb->movePosition({0, 0.1f, 0});
    // movePosition only sets a target; the transform must not change until the next step carries
    // the body there.
    EXPECT_EQ(k.transform().position().y, 0.0f);
    physicsSteps(1);
    EXPECT_NEAR(k.transform().position().y, 0.1f, 1e-5f);
    EXPECT_NEAR(rb->velocity().y, 5.0f, 0.01f);  // 0.1 m in one 0.02 s step
}

TEST_F(PhysicsWorld, AKinematicBodySetSomewhereElseIsNoMotionAndStrikesNothingThere) {
    scene(R"({"objects":[{"name":"Ground","components":[{"type":"TerrainCollider","size":400}]}]})");
    SceneObject& k = box("Car", {0, 0.5f, 0});
    auto* rb = k.getComponent<Rigidbody>();
    rb->setKinematic(true);
    // At its new place the car overlaps this crate by 0.2 m in z (0.5 + 0.5 - 0.8), so some push
    // is expected and only its strength is limited.
    SceneObject& other = box("Crate", {100.0f, 0.5f, 0.8f});
    physicsSteps(30);  // the crate at rest on the ground
    k.transform().setPosition({100.0f, 0.5f, 0});  // as a path follower places a car on its path
    physicsSteps(1);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-3f) << "no 5000 m/s from 100 m in one step";
    physicsSteps(10);
    const glm::vec3 v = other.getComponent<Rigidbody>()->velocity();
    EXPECT_LT(glm::length(v), 10.0f) << "pushed apart, not thrown";
}

// A kinematic car put somewhere else by game code (a path follower placing it at its path's
// start, and perhaps moving on from there in the same frame) arrives with no more speed than
// its move: the jump is not a speed, and a crate beside where it lands is nudged apart at
// most, never thrown.
struct PutElsewhere {
    const char* label;
    float moveOn;  // metres moved on from the new place in the same frame (0: no move)
};

// Joins the engine fixture with the parameter interface, so one test body can use both the physics
// helpers and GetParam().
class KinematicPutElsewhere : public physicstest::PhysicsFixture, public ::testing::WithParamInterface<PutElsewhere> {};

TEST_P(KinematicPutElsewhere, ArrivesWithOnlyItsMovesSpeed) {
    scene();
    ground();
    SceneObject& crate = box("Crate", {0, 0.5f, 0});
    SceneObject& car = box("Car", {130, 0.5f, 0}, {2, 1, 4});
    auto* rb = car.getComponent<Rigidbody>();
    rb->setKinematic(true);
    physicsSteps(5);
    const float move = GetParam().moveOn;
    // The 2 m wide car has its near face at 0.4 and the crate's is at 0.5, an overlap of 0.1 m.
    // The position is set before the move, so the move counts from the new place.
    car.transform().setPosition({1.4f, 0.5f, 0});  // overlapping the crate a little
    if (move > 0) rb->movePosition({1.4f + move, 0.5f, 0});
    physicsSteps(1);
    // Expects 0 without a move, and 0.05 / 0.02 = 2.5 m/s with one.
    EXPECT_NEAR(rb->velocity().x, move / 0.02f, 1e-3f) << "130 m in one step is not a speed";
    physicsSteps(25);
    EXPECT_LT(glm::length(crate.getComponent<Rigidbody>()->velocity()), 5.0f);
    EXPECT_GT(crate.transform().position().y, 0.3f) << "not pushed into the ground";
    EXPECT_LT(glm::length(crate.transform().position()), 5.0f) << "not thrown";
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, KinematicPutElsewhere,
                         ::testing::Values(PutElsewhere{"put there", 0.0f}, PutElsewhere{"put there and moved on", 0.05f}),
                         testsupport::NameFromLabel());

TEST_F(PhysicsWorld, SleepAndWake) {
    scene();
    SceneObject& b = box("Box", {0, 5, 0});
    auto* rb = b.getComponent<Rigidbody>();
    rb->sleep();
    EXPECT_TRUE(rb->isSleeping());
    physicsSteps(10);
    // Compared exactly: a sleeping body is left out of gravity even in mid-air, so not even
    // rounding may shift it.
    EXPECT_EQ(b.transform().position().y, 5.0f);
    rb->wakeUp();
    EXPECT_FALSE(rb->isSleeping());
    physicsSteps(10);
    EXPECT_LT(b.transform().position().y, 5.0f);
}

TEST_F(PhysicsWorld, ContentBuildsBodiesFromAuthoredFields) {
    scene(R"({"objects":[
        {"name":"Ground","components":[{"type":"TerrainCollider","size":100}]},
        {"name":"Crate","position":[0,3,0],"components":[
            {"type":"BoxCollider","size":[1,2,1]},
            {"type":"Rigidbody","mass":5,"drag":0.5,"freezeRotationY":true,"collisionDetection":1}]}]})");
    SceneObject* crate = obj("Crate");
    ASSERT_NE(crate, nullptr);
    auto* rb = crate->getComponent<Rigidbody>();
    EXPECT_EQ(rb->mass(), 5.0f);
    EXPECT_TRUE(rb->freezeRotationY());
    EXPECT_EQ(rb->collisionDetection(), CollisionDetection::Continuous);
    physicsSteps(200);
    // The authored box is 2 m high, so it rests with its centre at 1. A box left at unit size
    // would come to rest at 0.5.
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsWorld, HeightfieldAndMeshGroundAreWhereTheirDataSays) {
    scene();
    SceneObject& hill = engine->scene().createObject("Hill");
    auto& terrain = hill.addComponent<TerrainCollider>();
    // 3 x 3 samples, 10 m apart, rising 1 m per column.
    terrain.setHeights(3, 3, {0, 1, 2, 0, 1, 2, 0, 1, 2}, 10.0f);
    SceneObject& ramp = engine->scene().createObject("Ramp");
    ramp.transform().setPosition({100, 0, 0});
    // Two triangles in one plane rising 3 m over 10 m. At x = 104, 4 m from the ramp's middle, the
    // height is 1.5 + 4 * 0.3 = 2.7.
    ramp.addComponent<MeshCollider>().setMesh({{-5, 0, -5}, {5, 3, -5}, {5, 3, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    struct Case {
        glm::vec3 from;
        float groundY;
        const char* what;
    } cases[] = {{{-10, 20, 0}, 0.0f, "Hill"}, {{5, 20, 3}, 1.5f, "Hill"}, {{9, 20, -9}, 1.9f, "Hill"},
                 {{100, 20, 0}, 1.5f, "Ramp"}, {{104, 20, 2}, 2.7f, "Ramp"}};
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(physics->raycast(c.from, {0, -1, 0}, hit)) << c.from.x;
        EXPECT_NEAR(hit.point.y, c.groundY, 0.01f) << c.from.x;
        EXPECT_EQ(hit.collider->object().name(), c.what);
        if (std::string(c.what) == "Hill") {
            EXPECT_NEAR(terrain.heightAt(c.from.x, c.from.z), c.groundY, 1e-4f);
        }
    }
}
