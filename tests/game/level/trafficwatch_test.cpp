// trafficwatch: the turret watches robot, tiger and car only, aims 5 or 3 above the car,
// fires a second later, and the car drives on meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "game/level/enemy_fixture.h"
#include "level/trafficwatch.h"
#include "platform/paths/path_follower.h"
#include "support/case_names.h"

using namespace platform;
using enemytest::json;
using enemytest::kPost;

namespace {

// Drives an armed car along a road with target forms placed around it, and checks where its turret
// points and whether its gun fires. armedCar builds the car as JSON, with the turret as a child,
// so the turret moves with it. Each test starts the scene, clears the forms away, places the ones
// it needs by index and then steps frames. Aim is judged by comparing the turret's forward
// direction with the expected line to the target.
constexpr glm::vec3 kTurretMount{0, 2, 0};  // on the car's roof

// An armed traffic car driving the road at 6 m/s with its turret and gun.
json armedCar(json targets) {
    // The targets argument becomes the watch list unchanged, so a test can pass all forms or a
    // shorter list.
    json car = enemytest::at("ArmedCar", kPost);
    car["tag"] = "TrafficCar";
    car["components"] = json::array({{{"type", "trafficwatch"}, {"target", targets}, {"selectedgun", "#Turret"}},
                                     {{"type", "PathFollower"}, {"path", "#Road"}, {"speed", 6.0}}});
    car["children"] = json::array({enemytest::at("Turret", kTurretMount)});
    enemytest::arm(car, "ArmedCar");
    return car;
}
json allForms() {
    json t = json::array();
    for (const char* f : leveltest::kForms) t.push_back(leveltest::idRef(f));
    return t;
}

// A negative aimHeight marks a form that must be ignored, which switches the test from checking
// aim to checking that nothing moved.
struct TurretCase {
    std::string label;
    int form;
    float aimHeight;  // above the car; < 0: not a target
};

class TurretAim : public enemytest::EnemyFixture, public ::testing::WithParamInterface<TurretCase> {};

TEST_P(TurretAim, TheTurretTurnsTowardTheFormAtItsHeightAboveTheCarAndFires) {
    const TurretCase& c = GetParam();
    startWith({enemytest::patrolPath("Road", kPost), armedCar(allForms())});
    clearForms();
    SceneObject* car = o("ArmedCar");
    SceneObject* turret = o("Turret");
    // Taken before the first step, as the reference for a turret that must not turn.
    const glm::quat resting = turret->transform().rotation();
    // The form rides 8 above the car, unlike the expected 5 or 3, so a turret aiming at the form's
    // real height would miss the expected line.
    const glm::vec3 offset{25, 8, 20};
    for (int frame = 0; frame < 70; ++frame) {
        // Placed again every frame because the car moves; the aim below is worked out after the
        // step, and the tolerance absorbs that frame's drive.
        place(c.form, car->transform().position() + offset, true);  // rides along beside the car
        step(1);
        if (c.aimHeight < 0) continue;
        const glm::vec3 carAt = car->transform().position();
        const glm::vec3 aim{carAt.x + offset.x, carAt.y + c.aimHeight, carAt.z + offset.z};
        // The dot product of two unit vectors is 1 when they line up; 1e-3 allows about 2.6
        // degrees.
        EXPECT_NEAR(glm::dot(turret->transform().forward(), glm::normalize(aim - turret->transform().position())), 1.0f, 1e-3f)
            << "frame " << frame;
    }
    EXPECT_FALSE(car->getComponent<PathFollower>()->isPaused()) << "the car keeps driving";
    // At 6 m/s, more than 6 m means over a second of uninterrupted driving.
    EXPECT_GT(glm::distance(car->transform().position(), kPost), 6.0f);
    if (c.aimHeight < 0) {
        EXPECT_EQ(turret->transform().rotation(), resting);
        EXPECT_TRUE(shotTimes("ArmedCar").empty());
    } else {
        EXPECT_FALSE(shotTimes("ArmedCar").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Traffic, TurretAim,
                         ::testing::Values(TurretCase{"the robot is aimed at 5 above the car", 0, 5.0f},
                                           TurretCase{"the tiger is aimed at 3 above the car", 1, 3.0f},
                                           TurretCase{"the car is aimed at 3 above the car", 2, 3.0f},
                                           TurretCase{"the flying car is never a target", 3, -1.0f}),
                         testsupport::NameFromLabel{});

class Turret : public enemytest::EnemyFixture {};

TEST_F(Turret, AnInactiveRobotInRangeIsPassedOverForTheTiger) {
    startWith({enemytest::patrolPath("Road", kPost), armedCar(allForms())});
    clearForms();
    // Keeps the car at kPost, so the expected aim can be computed from that fixed point.
    o("ArmedCar")->getComponent<PathFollower>()->pause();
    // The robot is much nearer, 5 against 40, and off to the side, so choosing it would turn the
    // turret well away from the tiger.
    place(0, kPost + glm::vec3(5, 0, 0), false);
    place(1, kPost + glm::vec3(0, 0, 40), true);
    step(1);
    const glm::vec3 aim = kPost + glm::vec3(0, trafficwatch::kLowAimHeight, 40) - o("Turret")->transform().position();
    EXPECT_NEAR(glm::dot(o("Turret")->transform().forward(), glm::normalize(aim)), 1.0f, 1e-4f);
}

TEST_F(Turret, AShortTargetListIsReportedOnceAndTheEntriesItHasAreWatched) {
    // One entry instead of the full set of forms; the robot's entry must still work.
    startWith({enemytest::patrolPath("Road", kPost), armedCar(json::array({"#Robot"}))});
    clearForms();
    place(0, o("ArmedCar")->transform().position() + glm::vec3(0, 0, 30), true);
    step(70);
    // The list stays short for all 70 frames, but the report comes once.
    EXPECT_EQ(diagnosticsFrom("trafficwatch"), 1);
    EXPECT_FALSE(shotTimes("ArmedCar").empty());
}

}  // namespace
