// The player's car as the gameplay scene authors it (taken from content/scenes/gameplay.json)
// on flat ground: its 0-100 km/h and top speed, that boosting at full steer does not roll it
// over, and that a crash leaving it nose-up against a wall does not let the boost lever it
// up the wall onto its back (steeper than about 25 degrees the boost itself outclimbs
// gravity, and the reset is the way out).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "combat/aircontrol.h"
#include "game/level/motor_fixture.h"
#include "platform/core/scene.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/vehicle/car_controller.h"
#include "platform/physics/vehicle/wheel_collider.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

using namespace platform;
using json = nlohmann::json;

namespace {

json gameplayScene() {
    std::ifstream in(testsupport::contentDir() + "/scenes/gameplay.json");
    return json::parse(in);
}

// The generated gameplay scene's own templates, among them what the car's launchers copy (its
// shots and their effects); the template files they name come from the content folder.
json shotTemplates() { return gameplayScene()["templates"]; }

// The scene object named `name` anywhere in the generated gameplay scene.
json sceneObject(const std::string& name) {
    const json scene = gameplayScene();
    std::function<const json*(const json&)> find = [&](const json& list) -> const json* {
        for (const json& o : list) {
            if (o.value("name", "") == name) return &o;
            if (o.contains("children"))
                if (const json* f = find(o["children"])) return f;
        }
        return nullptr;
    };
    const json* car = find(scene["objects"]);
    return car ? *car : json();
}

void collectIds(const json& o, std::set<std::string>& ids) {
    if (o.contains("id")) ids.insert("#" + o["id"].get<std::string>());
    for (const json& c : o.value("children", json::array())) collectIds(c, ids);
}

bool refersOutside(const json& v, const std::set<std::string>& ids) {
    if (v.is_string()) return v.get<std::string>().rfind("#", 0) == 0 && !ids.count(v.get<std::string>());
    if (v.is_array() || v.is_object())
        for (const json& e : v)
            if (refersOutside(e, ids)) return true;
    return false;
}

// Leaves out what ties the car to the rest of the level (the HUD's pickup read-outs):
// every component naming an object outside the car.
void keepSelfContained(json& o, const std::set<std::string>& ids) {
    json kept = json::array();
    for (const json& c : o.value("components", json::array()))
        if (!refersOutside(c, ids)) kept.push_back(c);
    if (o.contains("components")) o["components"] = kept;
    if (o.contains("children"))
        for (json& c : o["children"]) keepSelfContained(c, ids);
}

class GameCar : public motortest::MotorFixture {
protected:
    SceneObject* car = nullptr;
    CarController* ctl = nullptr;
    aircontrol* assist = nullptr;

    void SetUp() override {
        MotorFixture::SetUp();
        json c = sceneObject("car");
        ASSERT_FALSE(c.is_null()) << "no car in the gameplay scene";
        std::set<std::string> ids;
        collectIds(c, ids);
        keepSelfContained(c, ids);
        c["active"] = true;
        c["position"] = {0, 1.8, 0};
        const json scene = {{"objects", json::array({{{"name", "Ground"}, {"components", json::array({{{"type", "TerrainCollider"}, {"size", 20000}}})}}, c})},
                            {"templates", shotTemplates()}};
        load(scene.dump());
        car = obj("car");
        ctl = car->getComponent<CarController>();
        assist = car->getComponent<aircontrol>();
        ASSERT_TRUE(ctl && assist);
        ctl->readInput = false;  // the test drives
        physicsSteps(100);       // settle on the springs
    }
    void drive(float throttle, float steer, int steps) {
        for (int i = 0; i < steps; ++i) {
            ctl->setInput({steer, throttle, 0.0f});
            physicsSteps(1);
        }
    }
    int wheelsDown() {
        int n = 0;
        for (WheelCollider* w : car->getComponentsInChildren<WheelCollider>()) n += w->isGrounded();
        return n;
    }
};

TEST_F(GameCar, ReachesAHundredInAboutSixSecondsAndTopsOutNear180) {
    int to100 = -1;
    for (int step = 0; step < 3000; ++step) {
        drive(1, 0, 1);
        if (to100 < 0 && ctl->speedKmh() >= 100.0f) to100 = step + 1;
    }
    ASSERT_GT(to100, 0);
    std::printf("[ figures  ] game car 0-100 km/h: %.2f s, top speed %.1f km/h\n", to100 * 0.02, ctl->speedKmh());
    EXPECT_GT(to100 * 0.02, 4.5);
    EXPECT_LT(to100 * 0.02, 8.0);
    EXPECT_GT(ctl->speedKmh(), 165.0f);
    EXPECT_LT(ctl->speedKmh(), 190.0f);
}

struct BoostTurn {
    const char* label;
    float entryKmh;  // speed when the wheel goes to full lock
    float steer;
};

class BoostAtFullSteer : public GameCar, public ::testing::WithParamInterface<BoostTurn> {};

TEST_P(BoostAtFullSteer, StaysOnItsWheels) {
    const BoostTurn& c = GetParam();
    while (ctl->speedKmh() < c.entryKmh) drive(1, 0, 1);
    assist->Spdup();
    float lowestUp = 1.0f;
    for (int i = 0; i < 200; ++i) {  // four seconds boosting at full lock
        drive(1, c.steer, 1);
        lowestUp = std::min(lowestUp, car->transform().up().y);
    }
    assist->Spdup1();
    drive(0, 0, 150);
    std::printf("[ figures  ] %s: lowest up.y %.3f (roll %.0f deg)\n", c.label, lowestUp,
                glm::degrees(std::acos(std::clamp(lowestUp, -1.0f, 1.0f))));
    EXPECT_GT(lowestUp, 0.7f) << c.label << ": leaned over but never onto its side";
    EXPECT_GT(car->transform().up().y, 0.95f) << c.label;
    EXPECT_EQ(wheelsDown(), 4) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Turns, BoostAtFullSteer,
                         ::testing::Values(BoostTurn{"from 40 km/h, right", 40.0f, 1.0f},
                                           BoostTurn{"from 40 km/h, left", 40.0f, -1.0f},
                                           BoostTurn{"from 90 km/h, right", 90.0f, 1.0f},
                                           BoostTurn{"from 140 km/h, left", 140.0f, -1.0f}),
                         testsupport::NameFromLabel());

// Pinned nose-up against a wall under boost, as a crash leaves it: the boost must not lever
// it further up the wall and onto its back.
struct Pinned {
    const char* label;
    float noseUp;  // degrees
    float steer;
};

class PinnedAgainstAWall : public GameCar, public ::testing::WithParamInterface<Pinned> {};

TEST_P(PinnedAgainstAWall, SettlesBackOntoItsWheels) {
    const Pinned& c = GetParam();
    SceneObject& wall = engine->scene().createObject("Wall");
    wall.transform().setPosition({0, 10, 2.3f + 10.0f});  // its face just ahead of the front bumper
    wall.addComponent<BoxCollider>().setSize({40, 20, 20});
    car->transform().setPosition({0, 1.8f + 2.1f * std::sin(glm::radians(c.noseUp)), 0});
    car->transform().setRotation(quatFromEuler({-c.noseUp, 0, 0}));
    car->getComponent<Rigidbody>()->setVelocity(glm::vec3(0.0f));
    assist->Spdup();
    float lowestUp = 1.0f, highest = 0.0f, steepest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        drive(1, c.steer, 1);
        lowestUp = std::min(lowestUp, car->transform().up().y);
        highest = std::max(highest, car->transform().position().y);
        steepest = std::max(steepest, car->transform().forward().y);
    }
    std::printf("[ figures  ] %s: steepest nose %.0f deg, lowest up.y %.2f, highest %.1f m\n", c.label,
                glm::degrees(std::asin(std::clamp(steepest, -1.0f, 1.0f))), lowestUp, highest);
    EXPECT_GT(lowestUp, 0.7f) << c.label;
    EXPECT_LT(highest, 3.0f) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Crashes, PinnedAgainstAWall,
                         ::testing::Values(Pinned{"level", 0.0f, 0.0f}, Pinned{"nose up 10", 10.0f, 0.0f},
                                           Pinned{"nose up 20", 20.0f, 0.0f}, Pinned{"nose up 20 full lock", 20.0f, 1.0f}),
                         testsupport::NameFromLabel());

}  // namespace
