// PathFollower on a WaypointPath: speed along the path, facing, pause / resume, shared paths.
#include <gtest/gtest.h>

#include "platform/paths/path_follower.h"
#include "platform/physics/physics_fixture.h"

using namespace platform;

// Drives followers along a path and compares the distance they report and the place they reach
// with values worked out from the path's geometry. Most tests call scene() first, build the path
// with square() and a mover with follower(), then run frames with step() or physicsSteps(). The
// last one gets the same components from JSON content instead. Expected positions follow from
// speed times time, measured along the corners in the order square() creates them.
class PathFollowing : public physicstest::PhysicsFixture {
protected:
    // A 10 x 10 square, closed, corners as child objects.
    WaypointPath* square() {
        SceneObject& p = engine->scene().createObject("Path");
        // The order sets the direction of travel: distance 0 to 10 runs along +z, 10 to 20 along
        // +x, 20 to 30 back along -z, and 30 to 40 is the closing edge along -x.
        const glm::vec3 corners[] = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
        int i = 0;
        for (glm::vec3 c : corners) engine->scene().createObject("P" + std::to_string(i++), &p).transform().setPosition(c);
        auto& path = p.addComponent<WaypointPath>();
        path.closed = true;
        return &path;
    }
    PathFollower& follower(const std::string& name, WaypointPath* path, float speed, float start = 0) {
        SceneObject& o = engine->scene().createObject(name);
        auto& f = o.addComponent<PathFollower>();
        f.path = path;
        f.speed = speed;
        f.startDistance = start;
        return f;
    }
    // Projects the position to a distance along the path and back to a point, so the result is 0
    // for a position exactly on the line.
    static float offPath(const WaypointPath& p, glm::vec3 pos) { return glm::length(p.positionAt(p.nearestDistance(pos)) - pos); }
};

TEST_F(PathFollowing, SamplesTheSquareByDistance) {
    scene();
    WaypointPath* p = square();
    EXPECT_FLOAT_EQ(p->length(), 40.0f);
    // The last two cases wrap round the closed 40 m loop: 45 becomes 5, and -5 becomes 35, on the
    // closing edge.
    struct Case {
        float d;
        glm::vec3 at;
    } cases[] = {{0, {0, 0, 0}}, {5, {0, 0, 5}}, {15, {5, 0, 10}}, {35, {5, 0, 0}}, {45, {0, 0, 5}}, {-5, {5, 0, 0}}};
    for (const Case& c : cases) {
        const glm::vec3 got = p->positionAt(c.d);
        EXPECT_NEAR(glm::length(got - c.at), 0.0f, 1e-4f) << "at " << c.d;
    }
    // The point lies 1 m outside the second edge; its nearest point is (5, 0, 10), which is 10 + 5
    // = 15 m along.
    EXPECT_NEAR(p->nearestDistance({5, 0, 11}), 15.0f, 1e-4f);
    p->closed = false;
    EXPECT_FLOAT_EQ(p->length(), 30.0f);
    // An open path clamps instead of wrapping: 100 is past its 30 m, so it gives the last corner.
    EXPECT_NEAR(glm::length(p->positionAt(100) - glm::vec3(10, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(PathFollowing, MovesBySpeedTimesTimeFacingAlongThePath) {
    scene();
    WaypointPath* p = square();
    PathFollower& f = follower("Bus", p, 2.0f);
    step(60, 1.0 / 60.0);  // 1 s
    EXPECT_NEAR(f.distance(), 2.0f, 0.05f);
    const glm::vec3 pos = f.transform().position();
    EXPECT_NEAR(pos.z, 2.0f, 0.05f);
    EXPECT_NEAR(pos.x, 0.0f, 1e-4f);
    EXPECT_GT(f.transform().forward().z, 0.99f);
}

TEST_F(PathFollowing, PausedStaysPutAndResumesOnThePath) {
    scene();
    WaypointPath* p = square();
    PathFollower& f = follower("Bus", p, 4.0f);
    step(60, 1.0 / 60.0);
    f.pause();
    const glm::vec3 held = f.transform().position();
    step(120, 1.0 / 60.0);
    EXPECT_TRUE(f.isPaused()) << "nothing resumes it by itself";
    EXPECT_EQ(f.transform().position(), held);
    f.resume();
    // Those 14 m are the 10 m first edge plus 4 m along +x, hence x = 4 below. Had the 2 s pause
    // counted, there would be 8 m more.
    step(150, 1.0 / 60.0);  // 2.5 s more: 14 m along, round the first corner
    EXPECT_NEAR(f.distance(), 14.0f, 0.1f);
    EXPECT_LT(offPath(*p, f.transform().position()), 1e-3f);
    EXPECT_NEAR(f.transform().position().x, 4.0f, 0.1f);
}

TEST_F(PathFollowing, FollowersShareAPathIndependently) {
    scene();
    WaypointPath* p = square();
    PathFollower& a = follower("A", p, 2.0f, 0.0f);
    PathFollower& b = follower("B", p, 5.0f, 20.0f);
    // Two seconds: a goes from 0 to 4 m, b from 20 to 30 m, which is the corner (10, 0, 0).
    step(120, 1.0 / 60.0);
    EXPECT_NEAR(a.distance(), 4.0f, 0.1f);
    EXPECT_NEAR(b.distance(), 30.0f, 0.1f);
    EXPECT_NEAR(glm::length(b.transform().position() - glm::vec3(10, 0, 0)), 0.0f, 0.1f);
}

TEST_F(PathFollowing, OpenPathWithoutLoopStopsAtTheEnd) {
    scene();
    WaypointPath* p = square();
    p->closed = false;
    PathFollower& f = follower("Bus", p, 10.0f);
    f.loop = false;
    // Five seconds at 10 m/s would cover 50 m, well past the 30 m end.
    step(300, 1.0 / 60.0);
    EXPECT_TRUE(f.finished());
    EXPECT_NEAR(glm::length(f.transform().position() - glm::vec3(10, 0, 0)), 0.0f, 1e-3f);
}

TEST_F(PathFollowing, KinematicBodyIsMovedThroughThePhysicsStep) {
    scene();
    WaypointPath* p = square();
    PathFollower& f = follower("Tram", p, 5.0f);
    f.object().addComponent<BoxCollider>();
    f.object().addComponent<Rigidbody>().setKinematic(true);
    physicsSteps(50);  // 1 s
    EXPECT_NEAR(f.transform().position().z, 5.0f, 0.05f);
    EXPECT_NEAR(f.object().getComponent<Rigidbody>()->velocity().z, 5.0f, 0.1f);
}

TEST_F(PathFollowing, AuthoredPointsAndOperationsFromContent) {
    scene(R"({"objects":[
        {"name":"Route","id":"route","position":[0,0,100],"components":[{"type":"WaypointPath","points":[[0,0,0],[0,0,20]]}]},
        {"name":"Car","components":[{"type":"PathFollower","path":"#route","speed":10,"loop":false}]}]})");
    step(60, 1.0 / 60.0);
    SceneObject* car = obj("Car");
    ASSERT_NE(car, nullptr);
    // The points are relative to the Route object at z = 100, so 10 m along is z = 110.
    EXPECT_NEAR(car->transform().position().z, 110.0f, 0.2f);
    auto* f = car->getComponent<PathFollower>();
    callOperation(*findOperation(f->typeInfo(), "pause"), *f, {});
    EXPECT_TRUE(f->isPaused());
}
