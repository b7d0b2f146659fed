// The bot's map: ways around walls, the bridge over a fall zone, roofs only for the flying
// car, and the right-hand lane.
#include <gtest/gtest.h>

#include <vector>

#include "autoplay/Autoplay.h"
#include "autoplay/navgraph.h"
#include "support/case_names.h"

using autoplay::Hazard;
using autoplay::Mover;
using autoplay::NavGraph;

namespace {

struct Box {
    glm::vec2 min, max;  // x, z
};

// The straight way a-b is clear when it meets none of the boxes (a flat segment test).
NavGraph::ClearWay clearOf(std::vector<Box> walls) {
    return [walls](glm::vec3 a, glm::vec3 b) {
        for (const Box& w : walls) {
            for (int i = 0; i <= 200; ++i) {
                const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / 200.0f);
                if (p.x > w.min.x && p.x < w.max.x && p.z > w.min.y && p.z < w.max.y) return false;
            }
        }
        return true;
    };
}

bool passesThrough(const autoplay::Route& r, glm::vec3 from, const Hazard& h) {
    glm::vec3 a = from;
    for (const glm::vec3& b : r.points) {
        for (int i = 0; i <= 100; ++i) {
            const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / 100.0f);
            if (p.x > h.min.x && p.x < h.max.x && p.z > h.min.z && p.z < h.max.z) return true;
        }
        a = b;
    }
    return false;
}

// A block with a building in the middle and a road round it (corners A south-west,
// B north-west, C south-east, D north-east), a river east of the road with a bridge of two
// nodes to a far bank point E, and a roof R on the building reached from A.
struct Block {
    NavGraph g;
    int a, b, c, d, bridgeIn, bridgeOut, e, roof;
    std::vector<Box> walls{{{-10, -10}, {10, 10}}};
    Block() {
        a = g.addNode({-15, 0, -15});
        b = g.addNode({-15, 0, 15});
        c = g.addNode({15, 0, -15});
        d = g.addNode({15, 0, 15});
        bridgeIn = g.addNode({25, 0, 0});
        bridgeOut = g.addNode({65, 0, 0});
        e = g.addNode({80, 0, 0});
        roof = g.addNode({0, 20, 0}, true);
        g.addEdge(a, b);
        g.addEdge(b, d);
        g.addEdge(a, c);
        g.addEdge(c, d);
        g.addEdge(d, bridgeIn);
        g.addEdge(c, bridgeIn);
        g.addEdge(bridgeIn, bridgeOut);
        g.addEdge(bridgeOut, e);
        g.addEdge(a, roof, true);
        // The river north and south of the bridge, its deck kept clear as the scene's zones are.
        g.addHazard({{30, -2, -100}, {60, 1.2f, -6}});
        g.addHazard({{30, -2, 6}, {60, 1.2f, 100}});
    }
};

struct Trip {
    const char* label;
    glm::vec3 from, to;
    Mover mover;
    bool found;
    int minPoints;  // points of the way, the goal included
};

class BotRoutes : public ::testing::TestWithParam<Trip> {};

TEST_P(BotRoutes, GoRoundWallsAndNeverOverAFallZone) {
    const Trip& t = GetParam();
    Block block;
    const autoplay::Route r = block.g.route(t.from, t.to, t.mover, clearOf(block.walls));
    ASSERT_EQ(r.found, t.found);
    if (!r.found) return;
    EXPECT_GE(static_cast<int>(r.points.size()), t.minPoints);
    EXPECT_EQ(r.points.back(), t.to) << "a way ends at its goal";
    if (t.mover == Mover::Ground) {
        for (const Hazard& h : block.g.hazards()) EXPECT_FALSE(passesThrough(r, t.from, h)) << "over a fall zone";
        glm::vec3 at = t.from;
        for (const glm::vec3& p : r.points) {
            EXPECT_TRUE(clearOf(block.walls)(at, p)) << "through the building";
            at = p;
        }
    }
    EXPECT_GE(r.length, glm::length(t.to - t.from) - 1e-3f) << "no way is shorter than the straight line";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BotRoutes,
    ::testing::Values(
        Trip{"straight along an open side", {-15, 0, -12}, {-15, 0, 12}, Mover::Ground, true, 1},
        Trip{"round the building to the far side", {0, 0, -13}, {0, 0, 13}, Mover::Ground, true, 3},
        Trip{"corner to opposite corner", {-13, 0, -13}, {13, 0, 13}, Mover::Ground, true, 2},
        Trip{"over the bridge, not the water", {15, 0, -12}, {80, 0, -20}, Mover::Ground, true, 3},
        Trip{"the flying car straight over the river", {20, 3, -30}, {70, 3, -30}, Mover::Air, true, 1},
        Trip{"the flying car up to the roof", {-20, 3, -20}, {0, 20, 0}, Mover::Air, true, 1}),
    testsupport::NameFromLabel());

TEST(BotRoutes, ARoofIsNoPlaceForAGroundForm) {
    Block block;
    const auto clear = clearOf(block.walls);
    // The roof point sits inside the building's walls for a ground form.
    const autoplay::Route walk = block.g.route({-20, 0, -20}, {0, 20, 0}, Mover::Ground, clear);
    ASSERT_TRUE(walk.found);
    for (std::size_t i = 0; i + 1 < walk.points.size(); ++i)
        EXPECT_LT(walk.points[i].y, 1.0f) << "a ground way never steps onto a roof node";
    const autoplay::Route fly = block.g.route({-20, 3, -20}, {0, 20, 0}, Mover::Air, [](glm::vec3, glm::vec3) { return false; });
    ASSERT_TRUE(fly.found);
    ASSERT_GE(fly.points.size(), 2u);
    EXPECT_EQ(fly.points[fly.points.size() - 2], block.g.node(block.roof)) << "the hop up from A";
    EXPECT_EQ(block.g.nearestNode({0, 19, 1}, Mover::Ground), block.b) << "B and D are as near: the first listed";
    EXPECT_EQ(block.g.nearestNode({0, 19, 1}, Mover::Air), block.roof);
}

TEST(BotRoutes, AFallZoneIsSeenFromAbove) {
    NavGraph g;
    g.addHazard({{0, -2, 0}, {10, 1, 10}});
    EXPECT_TRUE(g.inHazard({5, 0, 5}));
    EXPECT_TRUE(g.inHazard({5, 30, 5})) << "a landing there falls in";
    EXPECT_FALSE(g.inHazard({11, 0, 5}));
    EXPECT_TRUE(g.crossesHazard({-5, 0, 5}, {15, 0, 5}));
    EXPECT_TRUE(g.crossesHazard({-5, 0, -1}, {15, 0, -1})) << "an edge grazed within the margin";
    EXPECT_FALSE(g.crossesHazard({-5, 0, -3}, {15, 0, -3}));
}

TEST(BotRoutes, NoGraphOnlyTheStraightWay) {
    NavGraph g;
    EXPECT_TRUE(g.route({0, 0, 0}, {10, 0, 0}, Mover::Ground, nullptr).found);
    EXPECT_FALSE(g.route({0, 0, 0}, {10, 0, 0}, Mover::Ground, [](glm::vec3, glm::vec3) { return false; }).found);
}

struct Lane {
    const char* label;
    glm::vec3 start;
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> expected;
};

class KeepRight : public ::testing::TestWithParam<Lane> {};

TEST_P(KeepRight, CornersMoveIntoTheRightHandLane) {
    const Lane& l = GetParam();
    const std::vector<glm::vec3> out = autoplay::keepRight(l.start, l.points, 3.0f);
    ASSERT_EQ(out.size(), l.expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_NEAR(out[i].x, l.expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(out[i].z, l.expected[i].z, 1e-4f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeepRight,
    ::testing::Values(
        // North, then east at the junction (a right turn: the corner comes in).
        Lane{"right turn", {0, 0, -50}, {{0, 0, 0}, {50, 0, 0}}, {{3, 0, -3}, {50, 0, 0}}},
        // North, then west (a left turn: the corner goes out across the junction).
        Lane{"left turn", {0, 0, -50}, {{0, 0, 0}, {-50, 0, 0}}, {{3, 0, 3}, {-50, 0, 0}}},
        Lane{"straight on", {0, 0, -50}, {{0, 0, 0}, {0, 0, 50}}, {{3, 0, 0}, {0, 0, 50}}},
        Lane{"the goal alone stays put", {0, 0, -50}, {{0, 0, 0}}, {{0, 0, 0}}}),
    testsupport::NameFromLabel());

}  // namespace

namespace {

TEST(PassBeside, AStretchIntoARampGoesByInTheNextLane) {
    // North along x = 3 with a ramp box across the lane at z 40..47.
    const std::vector<Hazard> ramps{{{-0.5f, 0, 40}, {6.5f, 1.6f, 47}}};
    const std::vector<glm::vec3> out = autoplay::passBeside({3, 0, 0}, {{3, 0, 100}}, ramps, 6.0f, 10.0f);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NEAR(out[0].x, -3.0f, 1e-4f) << "6 m to the left of a way going north";
    EXPECT_NEAR(out[0].z, 30.0f, 1e-4f) << "10 m before the first metre mark in the box";
    EXPECT_NEAR(out[1].x, -3.0f, 1e-4f);
    EXPECT_NEAR(out[1].z, 57.0f, 1e-4f) << "10 m after the last";
    EXPECT_EQ(out[2], glm::vec3(3, 0, 100));
    // A way that misses every box is left as it is.
    const std::vector<glm::vec3> clear = autoplay::passBeside({-3, 0, 100}, {{-9, 0, 0}}, ramps, 6.0f, 10.0f);
    EXPECT_EQ(clear, (std::vector<glm::vec3>{{-9, 0, 0}}));
}

}  // namespace
