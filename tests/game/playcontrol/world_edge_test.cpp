// The city's edge on the real gameplay scene: the ground ends at the quays, a form that goes
// over falls into the sea's fall zone and the level is lost for a fall, while a form standing
// on the quay's near side plays on.
#include <gtest/gtest.h>

#include "gameplay_scene_fixture.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/text.h"
#include "support/case_names.h"

namespace {

using gameplaytest::GameplaySceneFixture;
using Outcome = levelmanager::Outcome;
using FailReason = levelmanager::FailReason;

// The land's extent as the city generator lays it out (tools/content/gameplay_city.py).
constexpr float kWest = -236.0f, kEast = 236.0f, kSouth = -236.0f, kNorth = 354.0f;

struct EdgeCase {
    const char* label;
    int level;           // 1 starts as the robot, 2 the tiger, 3 the car
    glm::vec2 at;        // a point on the edge (x, z)
    glm::vec2 outwards;  // away from the land
};

const EdgeCase kEdges[] = {
    {"robot over the west quay", 1, {kWest, 0.0f}, {-1.0f, 0.0f}},
    {"robot over the north quay", 1, {-60.0f, kNorth}, {0.0f, 1.0f}},
    {"tiger over the east quay", 2, {kEast, 0.0f}, {1.0f, 0.0f}},
    {"car over the south quay", 3, {0.0f, kSouth}, {0.0f, -1.0f}},
    {"car over the east quay north of the river", 3, {kEast, 300.0f}, {1.0f, 0.0f}},
};

class WorldEdge : public GameplaySceneFixture, public ::testing::WithParamInterface<EdgeCase> {
protected:
    // Puts the current form `metres` out from the edge point (negative: inside), at its own height.
    void placeForm(const EdgeCase& c, float metres) {
        platform::SceneObject* f = form();
        ASSERT_NE(f, nullptr);
        const glm::vec2 p = c.at + c.outwards * metres;
        f->transform().setPosition({p.x, f->transform().position().y, p.y});
    }
};

TEST_P(WorldEdge, TheGroundEndsAtTheQuay) {
    const EdgeCase c = GetParam();
    open(c.level);
    platform::PhysicsSystem* physics = engine->system<platform::PhysicsSystem>();
    ASSERT_NE(physics, nullptr);
    auto groundAt = [&](float metresOut) {
        const glm::vec2 p = c.at + c.outwards * metresOut;
        platform::RaycastHit hit;
        const bool found = physics->raycast({p.x, 5.0f, p.y}, {0, -1, 0}, hit, 40.0f);
        return found ? hit.point.y : -1000.0f;
    };
    EXPECT_NEAR(groundAt(-1.0f), 0.0f, 0.01f) << "ground a metre inside the edge";
    EXPECT_LT(groundAt(1.0f), -10.0f) << "nothing to stand on a metre past it, down to the sea bed";
}

TEST_P(WorldEdge, GoingOverFailsTheLevelForAFall) {
    const EdgeCase c = GetParam();
    play(c.level);
    placeForm(c, 4.0f);
    stepSeconds(3.0);
    EXPECT_EQ(lm().outcome(), Outcome::Lost);
    EXPECT_EQ(lm().failReason(), FailReason::Fall);
    platform::SceneObject* panel = engine->scene().findPath("UI/FailPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    const platform::SceneObject* reason = engine->scene().findPath("UI/FailPanel/Window/Hint");
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->getComponent<platform::Text>()->text, mygamemanager::failureText(FailReason::Fall));
}

TEST_P(WorldEdge, StandingOnTheQuayPlaysOn) {
    const EdgeCase c = GetParam();
    play(c.level);
    placeForm(c, -3.0f);
    stepSeconds(3.0);
    EXPECT_EQ(lm().outcome(), Outcome::None);
    EXPECT_GT(form()->transform().position().y, -0.5f);
}

INSTANTIATE_TEST_SUITE_P(Playcontrol, WorldEdge, ::testing::ValuesIn(kEdges), testsupport::NameFromLabel{});

}  // namespace
