// The city fights back, in the real gameplay scene, headless, driven by input scripts and read
// from the trace: level 1's enemies come down the road one at a time, the first stopping to
// shoot once the robot is within 60, and destroying the last wins the level; a robot that
// stands still loses it by its hit points; the traffic car that comes up behind the robot
// honks once, stops with its tyres, and drives on a second after the robot has stepped away;
// an armed car's turret follows the car form round its block and hits it; the car's horn and
// a ramp's first effect.
//
// The scene is the committed gameplay.json; each test copies the content folder and adds a
// watcher to the copy that writes "e2e" lines with the poses the trace does not carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/type_registry.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "support/engine_fixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Writes the world position, the facing (yaw about +y, pitch up, in degrees) and the local
// rotation about x of every listed object that is in play, once a frame.
class E2ePoses : public platform::Component {
public:
    std::vector<std::string> objects;  // paths from the root

    void onLateFrame() override {
        for (const std::string& path : objects) {
            platform::SceneObject* o = scene().findPath(path);
            if (!o || !o->activeInHierarchy()) continue;
            const glm::vec3 p = o->transform().position();
            const glm::vec3 f = o->transform().rotation() * glm::vec3(0, 0, 1);
            const glm::quat local = o->transform().localRotation();
            scene().engine().trace("e2e", [&](json& j) {
                j["what"] = "pose";
                j["object"] = path;
                j["position"] = {p.x, p.y, p.z};
                j["yaw"] = glm::degrees(std::atan2(f.x, f.z));
                j["pitch"] = glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
                j["spin"] = glm::degrees(2.0f * std::atan2(local.x, local.w));
            });
        }
    }
};

void registerE2eTypes() {
    platform::Registry& r = platform::Registry::instance();
    if (r.find("E2ePoses")) return;
    r.add<E2ePoses>("E2ePoses").field("objects", &E2ePoses::objects);
}

struct Pose {
    double t;
    glm::vec3 p;
    double yaw, pitch, spin;
};

struct Trace {
    std::vector<json> lines;

    std::vector<json> all(const std::string& kind, const json& match = json::object()) const {
        std::vector<json> out;
        for (const json& j : lines) {
            if (j["kind"] != kind) continue;
            bool ok = true;
            for (auto it = match.begin(); it != match.end(); ++it) ok = ok && j.contains(it.key()) && j[it.key()] == it.value();
            if (ok) out.push_back(j);
        }
        return out;
    }
    // The game time of the first matching line at or after `from`; -1 when there is none.
    double when(const std::string& kind, const json& match = json::object(), double from = -1.0) const {
        for (const json& j : all(kind, match))
            if (j["game_time"].get<double>() >= from) return j["game_time"].get<double>();
        return -1.0;
    }
    int count(const std::string& kind, const json& match) const { return static_cast<int>(all(kind, match).size()); }
    std::vector<Pose> poses(const std::string& object) const {
        std::vector<Pose> out;
        for (const json& j : all("e2e", {{"what", "pose"}, {"object", object}})) {
            const auto& p = j["position"];
            out.push_back({j["game_time"].get<double>(), {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()},
                           j["yaw"].get<double>(), j["pitch"].get<double>(), j["spin"].get<double>()});
        }
        return out;
    }
};

// The pose of a list nearest to a game time.
const Pose& at(const std::vector<Pose>& poses, double t) {
    return *std::min_element(poses.begin(), poses.end(),
                             [t](const Pose& a, const Pose& b) { return std::fabs(a.t - t) < std::fabs(b.t - t); });
}

double yawTo(glm::vec3 from, glm::vec3 to) { return glm::degrees(std::atan2(to.x - from.x, to.z - from.z)); }

double angleBetween(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

float flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

json combat(const std::string& event, json match = json::object()) {
    match["event"] = event;
    return match;
}

class GameplayEnemies : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("ironshift-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                    std::to_string(::getpid()));

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::copy(testsupport::contentDir(), dir / "content", fs::copy_options::recursive);
        app::registerAllTypes();
        registerE2eTypes();
    }
    void TearDown() override { fs::remove_all(dir); }

    // The gameplay scene of the copy with a watcher of these objects' poses at its root.
    void watch(const std::vector<std::string>& objects) {
        const fs::path file = dir / "content" / "scenes" / "gameplay.json";
        json doc;
        std::ifstream(file) >> doc;
        doc["objects"].push_back({{"name", "Watch"}, {"components", {{{"type", "E2ePoses"}, {"objects", objects}}}}});
        std::ofstream(file) << doc.dump();
    }

    Trace play(int level, const std::string& script, double seconds) {
        std::ofstream(dir / "input.txt") << script;
        app::Options o;
        o.headless = true;
        o.frames = static_cast<long long>(seconds * 60);
        o.scene = "gameplay";
        o.level = level;
        o.seed = 7;
        o.network = "none";  // no advert panels
        o.contentDir = (dir / "content").string();
        o.dataDir = (dir / "data").string();
        o.tracePath = (dir / "trace.jsonl").string();
        o.inputScript = (dir / "input.txt").string();
        EXPECT_EQ(app::runGame(o), 0);
        Trace t;
        std::ifstream in(dir / "trace.jsonl");
        std::string s;
        while (std::getline(in, s))
            if (!s.empty()) t.lines.push_back(json::parse(s));
        return t;
    }
};

const std::string kRobot = "/Player/robot";
const std::string kSoldier = "/Level01/Enemies/Soldier1";
const std::string kDrone = "/Level01/Enemies/Drone2";
const std::string kHeavy = "/Level01/Enemies/Heavy3";

TEST_F(GameplayEnemies, Level1sEnemiesComeOneAtATimeTheFirstStopsToShootAndTheLastOneWinsTheLevel) {
    // The robot waits at the start (3, 0, 30), facing up the road the soldier comes down; it
    // holds its fire from 42 s, once it has been shot at for a while, to the end.
    watch({kRobot, kSoldier});
    const Trace t = play(1, "0.5 key return down\n0.6 key return up\n"
                            "42.0 key j down\n95.0 key j up\n"
                            "96.0 quit\n", 97);

    // The soldier walks its path toward the robot until it is within 60, and stops there.
    const auto engage = t.all("enemy", {{"event", "engage"}, {"enemy", kSoldier}});
    ASSERT_FALSE(engage.empty());
    EXPECT_EQ(engage[0]["target"], kRobot);
    const double engaged = engage[0]["game_time"];
    const auto soldier = t.poses(kSoldier), robot = t.poses(kRobot);
    ASSERT_FALSE(soldier.empty());
    const Pose& early = at(soldier, 5.0);
    const Pose& before = at(soldier, engaged - 1.0 / 60);
    EXPECT_GT(early.p.z - before.p.z, 50.0f) << "it walked its path down the road";
    EXPECT_GE(glm::distance(before.p, at(robot, engaged - 1.0 / 60).p), 60.0f) << "not a target at 60 or more";
    EXPECT_LT(glm::distance(at(soldier, engaged).p, at(robot, engaged).p), 60.0f);
    const Pose& standing = at(soldier, engaged + 3.0);
    EXPECT_LT(flat(standing.p, at(soldier, engaged).p), 0.05f) << "it stands while the robot is in range";
    EXPECT_LT(angleBetween(standing.yaw, yawTo(standing.p, at(robot, engaged + 3.0).p)), 3.0) << "facing the robot";
    EXPECT_NEAR(standing.pitch, 0.0, 0.5) << "a soldier turns flat";

    // It fires from a second after it stopped, and the robot's hit points fall with each hit.
    const double firstShot = t.when("combat", combat("shot", {{"launcher", kSoldier + "/Launcher"}}));
    EXPECT_NEAR(firstShot - engaged, 1.0, 0.05);
    const auto hits = t.all("combat", combat("hit", {{"victim", kRobot}}));
    ASSERT_GE(hits.size(), 3u);
    int hp = 3000;
    for (const json& h : hits) {
        EXPECT_EQ(h["killer"].get<std::string>().rfind("/Level01/Enemies/", 0), 0u) << h["killer"];
        hp -= h["damage"].get<int>();
        EXPECT_EQ(h["hp"], hp);
    }
    EXPECT_EQ(hits[0]["killer"], kSoldier);
    EXPECT_EQ(hits[0]["damage"], 40);
    EXPECT_LT(hits[0]["game_time"].get<double>(), 42.0) << "shot at before it fires back";

    // The robot shoots it dead; each death brings on the next enemy, and each pays its share.
    const double soldierDead = t.when("combat", combat("dead", {{"victim", kSoldier}}));
    ASSERT_GT(soldierDead, 42.0);
    EXPECT_GE(t.count("combat", combat("hit", {{"victim", kSoldier}, {"killer", kRobot}})), 8) << "300 hit points, 40 a bullet";
    EXPECT_NEAR(t.when("activation", {{"object", kDrone}, {"active", true}}), soldierDead, 1e-9);
    const double droneDead = t.when("combat", combat("dead", {{"victim", kDrone}}));
    ASSERT_GT(droneDead, soldierDead);
    EXPECT_NEAR(t.when("activation", {{"object", kHeavy}, {"active", true}}), droneDead, 1e-9);
    const double heavyDead = t.when("combat", combat("dead", {{"victim", kHeavy}}));
    ASSERT_GT(heavyDead, droneDead);
    for (const std::string& e : {kSoldier, kDrone, kHeavy}) {
        const auto paid = t.all("combat", combat("reward", {{"victim", e}}));
        ASSERT_EQ(paid.size(), 1u) << e;
        EXPECT_EQ(paid[0]["coins"], 350) << e;
    }
    EXPECT_EQ(t.count("combat", combat("reward", {{"victim", "/Traffic"}})), 0);

    // 700 after two, 1,050 after the third: the last one reaches the goal of 1,000 and wins.
    EXPECT_NEAR(t.when("store_write", {{"key", "Cash"}}), heavyDead, 1e-9) << "nothing paid out before the last one";
    EXPECT_NEAR(t.when("store_write", {{"key", "Cash"}, {"value", 1050}}), heavyDead, 1e-9);
    EXPECT_NEAR(t.when("activation", {{"object", "/WinDance"}, {"active", true}}) - heavyDead, 2.0, 0.05);
    EXPECT_NEAR(t.when("analytics", {{"event", "GP_Sucess_M_0_L_1"}}) - heavyDead, 10.0, 0.05);
}

TEST_F(GameplayEnemies, ARobotThatStandsStillInLevel1IsShotDownBeforeTheClockRunsOut) {
    const Trace t = play(1, "0.5 key return down\n0.6 key return up\n125.0 quit\n", 126);
    const auto dead = t.all("combat", combat("dead", {{"victim", kRobot}}));
    ASSERT_EQ(dead.size(), 1u);
    const double died = dead[0]["game_time"];
    EXPECT_LT(died, 130.0) << "level 1's clock is 130 s";
    const auto hits = t.all("combat", combat("hit", {{"victim", kRobot}}));
    ASSERT_FALSE(hits.empty());
    for (const json& h : hits) EXPECT_EQ(h["killer"], kSoldier);
    EXPECT_LE(hits.back()["hp"].get<int>(), 0);
    EXPECT_NEAR(t.when("analytics", {{"event", "GP_Fail_M_0_L_1"}}) - died, 2.0, 0.05);
    EXPECT_LT(t.when("analytics", {{"event", "GP_TimeUp_M_0_L_1"}}), 0.0);
}

const std::string kTrafficCar = "/Traffic/Block_3_3/Car";  // laps the block level 1 begins beside

// Whether the robot stands in the yielding volume in front of a car (the volume's box widened
// by the robot's capsule).
bool inFront(const Pose& car, const Pose& robot) {
    const double a = glm::radians(car.yaw);
    const glm::vec2 d(robot.p.x - car.p.x, robot.p.z - car.p.z);
    const double across = d.x * std::cos(a) - d.y * std::sin(a);
    const double along = d.x * std::sin(a) + d.y * std::cos(a);
    return std::fabs(across) < 1.3 + 0.5 && along > 4.0 - 1.6 - 0.5 && along < 4.0 + 1.6 + 0.5;
}

TEST_F(GameplayEnemies, TheCarBehindTheRobotHonksOnceStopsWithItsTyresAndDrivesOnASecondAfterItStepsAway) {
    // Level 1's robot waits in the lane; the car lapping the block beside it comes round the
    // corner behind it. At 20 s the robot walks on up the road for a second and a half.
    watch({kRobot, kTrafficCar, kTrafficCar + "/TyreFL", kTrafficCar + "/TyreRR"});
    const Trace t = play(1, "0.5 key return down\n0.6 key return up\n"
                            "20.0 axis Vertical 1\n21.5 axis Vertical 0\n"
                            "25.0 quit\n", 26);

    const auto events = t.all("traffic", {{"car", kTrafficCar}});
    std::vector<json> stopDrive;
    for (const json& e : events)
        if (e["event"] == "stop" || e["event"] == "drive") stopDrive.push_back(e);
    ASSERT_GE(stopDrive.size(), 2u);
    ASSERT_EQ(stopDrive[0]["event"], "stop");
    ASSERT_EQ(stopDrive[1]["event"], "drive");
    const double stopped = stopDrive[0]["game_time"], drove = stopDrive[1]["game_time"];
    ASSERT_LT(stopped, 20.0) << "it reached the waiting robot";

    const auto car = t.poses(kTrafficCar), robot = t.poses(kRobot);
    const auto tyreF = t.poses(kTrafficCar + "/TyreFL"), tyreR = t.poses(kTrafficCar + "/TyreRR");
    ASSERT_FALSE(car.empty());
    EXPECT_TRUE(inFront(at(car, stopped), at(robot, stopped))) << "the robot is in the volume in front of it";
    EXPECT_FALSE(inFront(at(car, stopped - 0.5), at(robot, stopped - 0.5))) << "and was not half a second before";

    // One horn for the stop, from the car.
    const auto horns = t.all("sound", {{"clip", "horn"}, {"source", kTrafficCar.substr(1)}});
    ASSERT_FALSE(horns.empty());
    EXPECT_NEAR(horns[0]["game_time"].get<double>(), stopped, 0.05);
    int during = 0;
    for (const json& h : horns) during += h["game_time"].get<double>() < drove;
    EXPECT_EQ(during, 1) << "one horn however long the robot stays";

    // It drives on one second after the robot has left the volume.
    double left = -1;
    for (const Pose& r : robot)
        if (r.t > 20.0 && !inFront(at(car, r.t), r)) {
            left = r.t;
            break;
        }
    ASSERT_GT(left, 20.0);
    EXPECT_NEAR(drove - left, 1.0, 0.06);

    // While the robot is in front the tyres stand still (they turn again as it leaves), and the
    // car stays put but for the traffic check's resume every 3 s, which lets it roll one
    // physics step before the volume stops it again. Before and after, it drives at 8 m/s.
    for (const auto* tyre : {&tyreF, &tyreR}) {
        EXPECT_NE(at(*tyre, stopped - 0.5).spin, at(*tyre, stopped - 0.4).spin) << "the tyres turn while it drives";
        EXPECT_DOUBLE_EQ(at(*tyre, stopped + 0.1).spin, at(*tyre, left - 0.05).spin) << "and stand while it waits";
        EXPECT_NE(at(*tyre, drove + 0.4).spin, at(*tyre, drove + 0.5).spin) << "and turn again when it drives on";
    }
    EXPECT_LT(glm::distance(at(car, stopped + 0.1).p, at(car, drove - 0.05).p), 0.6f) << "a few steps of 16 cm at most";
    EXPECT_GT(glm::distance(at(car, stopped - 0.5).p, at(car, stopped).p), 3.5f);
    EXPECT_GT(glm::distance(at(car, drove).p, at(car, drove + 0.5).p), 3.5f);
}

TEST_F(GameplayEnemies, AnArmedCarsTurretFollowsTheCarFormRoundItsBlockAndHitsIt) {
    // Level 6 begins in the car at (3, 1.8, -150); the armed car of the block beside it sets
    // out from the far side of its lap. The player's car waits.
    const std::string armed = "/Traffic/Armed_3_0/ArmedCar", turret = armed + "/Turret", car = "/Player/car";
    watch({armed, turret, car});
    const Trace t = play(6, "0.5 key return down\n0.6 key return up\n30.0 quit\n", 31);

    const auto guns = t.poses(turret), armedCar = t.poses(armed), player = t.poses(car);
    ASSERT_FALSE(guns.empty());
    // In every frame the car form is within 60 of it, the turret looks toward the car form.
    int tracked = 0;
    double lowest = 1e9, highest = -1e9;
    for (const Pose& g : guns) {
        const Pose& a = at(armedCar, g.t);
        const Pose& c = at(player, g.t);
        if (g.t < 1.0 || glm::distance(a.p, c.p) >= 59.0f) continue;
        const double bearing = yawTo(g.p, c.p);
        EXPECT_LT(angleBetween(g.yaw, bearing), 6.0) << "at " << g.t;
        // The bearing relative to the armed car's own heading: how far the turret has turned.
        const double turned = std::remainder(bearing - a.yaw, 360.0);
        lowest = std::min(lowest, turned);
        highest = std::max(highest, turned);
        ++tracked;
    }
    EXPECT_GT(tracked, 600) << "ten seconds and more in range";
    EXPECT_GT(highest - lowest, 60.0) << "the turret swings round with the car form, not fixed ahead";

    // Its gun fires at the car form and hits it.
    const auto shots = t.all("combat", combat("shot", {{"launcher", turret + "/Gun"}}));
    ASSERT_GE(shots.size(), 5u);
    const auto hits = t.all("combat", combat("hit", {{"victim", car}, {"killer", armed}}));
    ASSERT_GE(hits.size(), 3u);
    EXPECT_EQ(hits[0]["damage"], 35);
    EXPECT_EQ(t.count("combat", combat("hit", {{"victim", armed}})), 0) << "its own rounds never strike it";
}

TEST_F(GameplayEnemies, TheCarsHornSoundsOnHAndTheFirstRampShowsTheFirstEffect) {
    // Level 3 begins in the car at (3, 1.8, -150), a ramp 60 m up its lane.
    const Trace t = play(3, "0.5 key return down\n0.6 key return up\n"
                            "1.0 key h down\n1.1 key h up\n1.3 key h down\n1.4 key h up\n"
                            "1.5 axis Vertical 1\n7.5 axis Vertical 0\n"
                            "9.0 quit\n", 10);
    const auto horns = t.all("sound", {{"clip", "horn"}, {"source", "Player/car/Horn"}});
    ASSERT_EQ(horns.size(), 2u) << "each press its own one-shot";
    EXPECT_NEAR(horns[0]["volume"].get<double>(), 0.7, 1e-6);
    EXPECT_NEAR(horns[0]["game_time"].get<double>(), 1.0, 0.05);
    EXPECT_EQ(horns[1]["mode"], "oneshot");

    const double flames = t.when("activation", {{"object", "/Player/car/RampFlames"}, {"active", true}});
    ASSERT_GT(flames, 1.5) << "the ramp's first effect";
    EXPECT_LT(t.when("activation", {{"object", "/Player/car/RampSparks"}, {"active", true}}), 0.0);
    EXPECT_LT(t.when("activation", {{"object", "/Player/car/RampStars"}, {"active", true}}), 0.0);
}

}  // namespace
