// Transform: Euler angles, world placement through parents, look-at, rotate, translate.
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "support/case_names.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace testsupport;

namespace {

// Compares each component with an absolute tolerance, so the tests use small coordinates where
// float error stays well below it.
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct EulerCase {
    const char* label;
    glm::vec3 angles;  // pitch, yaw, roll in degrees
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, QuaternionGivesTheSameRotationBack) {
    const glm::quat q = quatFromEuler(GetParam().angles);
    const glm::quat back = quatFromEuler(eulerFromQuat(q));
    // Compares rotations and not angles, since different angle triples can describe the same turn.
    // A quaternion and its negative are also the same rotation, with a dot product of -1, hence
    // the absolute value.
    EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5f);
}

// The 89 degree pitch sits next to the pole, where yaw and roll turn about nearly the same axis
// and are hardest to tell apart.
INSTANTIATE_TEST_SUITE_P(Transform, EulerRoundTrip,
                         ::testing::Values(EulerCase{"no rotation", {0, 0, 0}}, EulerCase{"pitch only", {30, 0, 0}},
                                           EulerCase{"yaw only", {0, 45, 0}}, EulerCase{"roll only", {0, 0, 60}},
                                           EulerCase{"all three axes", {10, 20, 30}},
                                           EulerCase{"pitched up and nearly turned round", {-40, 170, 5}},
                                           EulerCase{"pitched nearly straight down", {89, 10, 0}},
                                           EulerCase{"three quarter turn of yaw", {0, 270, 0}}),
                         NameFromLabel());

TEST(Euler, AxesFollowTheGameConvention) {
    // Yaw 90 turns forward (+z) to +x; pitch 90 turns forward down to -y; y is applied last.
    expectNear(quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    expectNear(quatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // The angles come back from 0 upwards, so -90 reads as 270. The tolerance is wider because
    // these values are degrees.
    expectNear(eulerFromQuat(quatFromEuler({0, -90, 0})), {0, 270, 0}, 1e-3f);
}

class Transforms : public EngineFixture {};

TEST_F(Transforms, WorldPlacementThroughParents) {
    load(R"({"objects":[{"name":"P","position":[10,0,0],"rotation":[0,90,0],"scale":[2,2,2],
                         "children":[{"name":"C","position":[0,0,1]}]}]})");
    Transform& c = obj("/P/C")->transform();
    // The child's local (0,0,1) is scaled to (0,0,2), turned by the yaw to (2,0,0) and moved by
    // the parent's 10 to x = 12.
    expectNear(c.position(), {12, 0, 0});
    expectNear(c.forward(), {1, 0, 0});
    c.setPosition({0, 0, 0});
    // The same path backwards: the offset from the parent is (-10,0,0), which turns back to
    // (0,0,-10) and is halved by the scale.
    expectNear(c.localPosition(), {0, 0, -5});
    obj("/P")->transform().setLocalPosition({0, 0, 0});
    expectNear(c.position(), {-10, 0, 0});  // children follow when the parent moves
}

TEST_F(Transforms, SetParentKeepsOrDropsWorldPlacement) {
    load(R"({"objects":[{"name":"P","position":[5,0,0],"rotation":[0,90,0]},{"name":"A","position":[1,1,1]},{"name":"B","position":[1,1,1]}]})");
    SceneObject* a = obj("/A");
    SceneObject* b = obj("/B");
    a->setParent(obj("/P"), true);
    expectNear(a->transform().position(), {1, 1, 1});
    b->setParent(obj("/P"), false);
    expectNear(b->transform().localPosition(), {1, 1, 1});
    // The local (1,1,1) is kept and now read in P's space: yaw 90 turns it to (1,1,-1), and P's x
    // of 5 is added.
    expectNear(b->transform().position(), {6, 1, -1});
    a->detach();
    EXPECT_EQ(a->parent(), nullptr);
    // Detaching keeps the world placement, as setParent does with true.
    expectNear(a->transform().position(), {1, 1, 1});
}

TEST_F(Transforms, LookAtRotateTranslate) {
    load(R"({"objects":[{"name":"T"}]})");
    Transform& t = obj("/T")->transform();
    t.lookAt({10, 0, 0});
    expectNear(t.forward(), {1, 0, 0});
    expectNear(t.up(), {0, 1, 0});
    // Self moves along the object's own axes. It faces +x after lookAt, so its local z of 2
    // becomes a world x of 2.
    t.translate({0, 0, 2}, Space::Self);
    expectNear(t.position(), {2, 0, 0});
    t.translate({0, 0, 2}, Space::World);
    expectNear(t.position(), {2, 0, 2});
    // This overload takes Euler angles in degrees, the one below an axis and an angle. Both turn a
    // quarter further about y, so forward goes from +x to -z and then to -x.
    t.rotate(glm::vec3(0, 90, 0), Space::Self);
    expectNear(t.forward(), {0, 0, -1});
    t.rotate(glm::vec3(0, 1, 0), 90.0f, Space::World);
    expectNear(t.forward(), {-1, 0, 0});
}

TEST(Handles, ReadEmptyOnceTheTargetDiesEvenIfTheSlotIsReused) {
    struct Thing : Tracked {};
    auto a = std::make_unique<Thing>();
    // The handle does not own its target, so resetting the unique_ptr below really ends the
    // object.
    Ref<Thing> ra(a.get());
    EXPECT_EQ(ra.get(), a.get());
    a.reset();
    // Checked once before the slot can be taken again and once after, as these can fail
    // separately.
    EXPECT_FALSE(ra);
    auto b = std::make_unique<Thing>();  // likely takes the same slot
    EXPECT_FALSE(ra) << "an old handle never reaches the new occupant";
    Ref<Thing> none;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);
}

}  // namespace
