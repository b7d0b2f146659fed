// The physics development scene: the car laps its waypoints beside a fallen stack, traced.
#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"
#include "platform/physics/vehicle/car_controller.h"
#include "platform/physics/vehicle/chase_camera.h"

using namespace platform;

// Loads the physics-demo scene and runs it for ten seconds, letting the car drive itself while the
// stack falls. Top speed and the largest distance from the path are gathered every frame, because
// the end state alone would not show them; progress, crates and camera are judged from where
// things stand at the end.
class PhysicsDemoScene : public physicstest::PhysicsFixture {};

TEST_F(PhysicsDemoScene, CarLapsTheLoopAndTheStackFalls) {
    std::string error;
    ASSERT_TRUE(engine->startWith("physics-demo", &error)) << error;
    SceneObject* car = engine->scene().find("Car");
    ASSERT_NE(car, nullptr);
    auto* ctl = car->getComponent<CarController>();
    auto* path = engine->scene().find("Loop")->getComponent<WaypointPath>();
    float maxSpeed = 0, maxOff = 0;
    std::vector<float> startY;
    // Heights are stored in child order, and the check at the end walks the children in the same
    // order, so the stack must keep its crates and their order meanwhile.
    for (SceneObject* crate : engine->scene().find("Stack")->children()) startY.push_back(crate->transform().position().y);
    const float startAlong = path->nearestDistance(car->transform().position());
    for (int frame = 0; frame < 600; ++frame) {
        step(1, 1.0 / 60.0);
        maxSpeed = std::max(maxSpeed, ctl->speedKmh());
        const glm::vec3 p = car->transform().position();
        // The car's height is replaced by 0, so on a path lying at y = 0 only sideways distance
        // counts.
        maxOff = std::max(maxOff, glm::length(path->positionAt(path->nearestDistance(p)) - glm::vec3(p.x, 0, p.z)));
    }
    const float along = path->nearestDistance(car->transform().position());
    std::printf("[ figures  ] demo: top %.1f km/h, furthest off the line %.2f m, %.0f m along the loop\n", maxSpeed, maxOff, along - startAlong);
    EXPECT_GT(maxSpeed, 30.0f);
    EXPECT_LT(maxOff, 4.0f) << "keeps to its waypoints";
    EXPECT_GT(along - startAlong, 40.0f) << "got round at least one corner";
    // An up.y of 0.95 allows a tilt of about 18 degrees, so the car has to end upright.
    EXPECT_GT(car->transform().up().y, 0.95f);
    // The stack was dropped from 2.5 m up: every crate came down about that far and lies still.
    std::size_t i = 0;
    for (SceneObject* crate : engine->scene().find("Stack")->children()) {
        EXPECT_LT(crate->transform().position().y, startY[i++] - 2.0f) << crate->name();
        EXPECT_LT(glm::length(crate->getComponent<Rigidbody>()->velocity()), 0.5f) << crate->name();
    }
    auto* cam = engine->scene().find("Camera")->getComponent<ChaseCamera>();
    EXPECT_LT(glm::length(cam->transform().position() - car->transform().position()), 12.0f) << "the camera keeps up";
}
