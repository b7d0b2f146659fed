// The bot on a small map of its own: a building between where a form stands and where it is
// sent, a fall zone along the building's east side, and a RoadGraph round the block. Both stand
// east of the middle, so the east road is the shorter way; driven only through the virtual
// axes, the walker and the car each reach the far side by the west road, never once over the
// fall zone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "autoplay/Autoplay.h"
#include "game/level/motor_fixture.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/test_car.h"
#include "platform/ui/ui_system.h"
#include "support/case_names.h"

using namespace platform;

namespace {

constexpr float kZoneWest = 12.0f;  // the fall zone covers x from here to 40, every z

// A walk clip whose root moves 4 m/s forward, with the parameters the motor feeds.
const char* kWalker = R"({"parameters":[{"name":"Forward","type":"float"},{"name":"Turn","type":"float"},
    {"name":"Crouch","type":"bool"},{"name":"OnGround","type":"bool","default":true},
    {"name":"Jump","type":"float"},{"name":"JumpLeg","type":"float"}],
  "defaultState":"Grounded",
  "clips":[{"name":"walk","length":1.0,"loop":true,"rootMotion":[[0,0,0,0],[1,0,0,4]]}],
  "states":[{"name":"Grounded","clip":"walk"}]})";

std::string map(const std::string& form) {
    return R"({"objects":[
      {"name":"Building","tag":"building","position":[0,5,0],"components":[{"type":"BoxCollider","size":[20,10,20]}]},
      {"name":"River","position":[26,0,0],"components":[
        {"type":"BoxCollider","size":[28,2.4,400],"isTrigger":true},{"type":"failcall"}]},
      {"name":"Map","components":[{"type":"RoadGraph",
        "nodes":[[-16,0,-16],[-16,0,16],[16,0,-16],[16,0,16]],
        "edges":[[0,1],[1,3],[0,2],[2,3]]}]},
      {"name":"Cam","tag":"MainCamera","position":[0,40,-45],"rotation":[45,0,0],"components":[{"type":"Camera"}]})" +
           form + "]}";
}

std::string walker() {
    return std::string(R"(,{"name":"robot","tag":"Player","position":[5,0.02,-25],"components":[
        {"type":"Rigidbody","mass":80},
        {"type":"CapsuleCollider","radius":0.4,"height":2,"center":[0,1,0]},
        {"type":"Animator","controller":)") +
           kWalker + R"(},
        {"type":"ThirdPersonCharacter","m_GroundCheckDistance":0.3},
        {"type":"ThirdPersonUserControl"}]})";
}

struct Trip {
    const char* label;
    int form;  // the level controller's form index
    glm::vec3 goal;
    double seconds;  // game time allowed
};

class BotOnAMap : public motortest::MotorFixture, public ::testing::WithParamInterface<Trip> {
protected:
    UISystem* ui = nullptr;
    autoplay::Autoplay* bot = nullptr;

    void SetUp() override {
        MotorFixture::SetUp();
        ui = &engine->addSystem(std::make_unique<UISystem>(input));
        bot = &engine->addSystem(std::make_unique<autoplay::Autoplay>(*input, *ui));
    }
};

TEST_P(BotOnAMap, GoesRoundTheBuildingAndNeverOverTheFallZone) {
    const Trip& t = GetParam();
    SceneObject* body = nullptr;
    if (t.form == 2) {
        load(map(""));
        body = &physicstest::buildCar(engine->scene(), {5, 0.5f, -25});
        body->getComponent<CarController>()->readInput = true;
    } else {
        load(map(walker()));
        body = obj("/robot");
    }
    ground();
    ASSERT_NE(body, nullptr);
    physicsSteps(10);  // settle on the ground
    bot->driveTo(ObjectRef(body), t.form, t.goal);

    double time = 0.0;
    float eastmost = -1e9f, westmost = 1e9f;
    while (!bot->arrived() && time < t.seconds) {
        step(1, 1.0 / 30.0);
        time += 1.0 / 30.0;
        eastmost = std::max(eastmost, body->transform().position().x);
        westmost = std::min(westmost, body->transform().position().x);
        ASSERT_LT(body->transform().position().x, kZoneWest) << "over the fall zone at " << time << " s";
    }
    const glm::vec3 at = body->transform().position();
    EXPECT_TRUE(bot->arrived()) << "at " << at.x << " " << at.y << " " << at.z << " after " << time << " s; still " << glm::length(body->transform().position() - t.goal) << " m off after "
                                << t.seconds << " s";
    EXPECT_LT(eastmost, 6.0f) << "it kept off the east road, the shorter but over the fall zone";
    EXPECT_LT(westmost, -10.0f) << "it went round the building's west side";
    EXPECT_EQ(warningsTagged("failcall"), 0) << "no fall zone was entered";
    EXPECT_EQ(input->getAxis("Vertical"), 0.0f) << "hands off once there";
}

INSTANTIATE_TEST_SUITE_P(Table, BotOnAMap,
                         ::testing::Values(Trip{"robot walking", 0, {5, 0, 25}, 60.0},
                                           Trip{"car driving", 2, {5, 0, 25}, 40.0}),
                         testsupport::NameFromLabel());

}  // namespace
