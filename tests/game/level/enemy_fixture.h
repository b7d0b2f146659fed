// EnemyFixture: the small gameplay scene of LevelFixture (a real level controller with its
// four forms) with armed units added: enemies on patrol paths and armed traffic, each with a
// weapon controller whose one launcher fires a plain bullet at every request, so the trace's
// "shot" lines count the Weapon calls that ran. Physics, animation and a trace with game time.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level/level_fixture.h"
#include "platform/animation/animation_system.h"
#include "platform/physics/physics_system.h"
#include "platform/services/trace.h"

namespace enemytest {

using json = nlohmann::json;
using leveltest::idRef;

// Where the units stand: well away from the forms' start points and the manager.
inline constexpr glm::vec3 kPost{0, 0, 300};

inline json at(const std::string& name, glm::vec3 p, bool active = true) {
    return json{{"name", name}, {"id", name}, {"active", active}, {"position", {p.x, p.y, p.z}}};
}

// A closed square patrol path of side 40 starting at `from`, heading +x first.
inline json patrolPath(const std::string& name, glm::vec3 from) {
    json p = at(name, from);
    p["components"] = json::array(
        {{{"type", "WaypointPath"}, {"closed", true}, {"points", json::array({{0, 0, 0}, {40, 0, 0}, {40, 0, 40}, {0, 0, 40}})}}});
    return p;
}

// A weapon controller aimed at "Player" and, as a child, its gun: one bullet per request.
inline void arm(json& unit, const std::string& name) {
    unit["components"].push_back({{"type", "WeaponController"}, {"TargetTag", json::array({"Player"})}});
    json gun = at(name + "Gun", {0, 1.5f, 0});
    gun["components"] = json::array(
        {{{"type", "WeaponLauncher"}, {"projectile", "bullet"}, {"fireInterval", 0}, {"targetTags", json::array({"Player"})}}});
    unit["children"].push_back(gun);
}

struct EnemyOptions {
    float speed = 0.0f;       // along its path; 0 stands at the path's start
    bool animator = true;     // with "run" and "idle"
    bool objstopass = true;
    bool armed = true;
    bool follower = true;
};

// An enemy's moves: "idle" (its default) and a looping one-second "run".
inline json enemyMoves(const std::string& name) {
    return {{"name", name},
            {"defaultState", "idle"},
            {"clips", json::array({{{"name", "runclip"}, {"length", 1.0}, {"loop", true}, {"tracks", json::array()}},
                                   {{"name", "idleclip"}, {"length", 2.0}, {"loop", true}, {"tracks", json::array()}}})},
            {"states", json::array({{{"name", "idle"}, {"clip", "idleclip"}}, {{"name", "run"}, {"clip", "runclip"}}})}};
}

// An enemy named `name` with `watch` ("enemywatch" or "enemywatch1") on the path `path`.
inline json enemy(const std::string& name, const std::string& watch, const std::string& path, const EnemyOptions& o = {}) {
    json e = at(name, kPost);
    e["children"] = json::array();
    e["components"] = json::array();
    if (o.objstopass) e["components"].push_back({{"type", "objstopass"}});
    e["components"].push_back({{"type", watch}});
    if (o.follower) e["components"].push_back({{"type", "PathFollower"}, {"path", idRef(path)}, {"speed", o.speed}});
    if (o.animator) e["components"].push_back({{"type", "Animator"}, {"controller", enemyMoves(name + "Moves")}});
    if (o.armed) arm(e, name);
    return e;
}

// The bullet the guns fire: a small weightless sphere.
inline json bulletTemplate() {
    return {{"name", "Bullet"},
            {"tag", "Projectile"},
            {"components", json::array({{{"type", "Rigidbody"}, {"useGravity", false}, {"mass", 0.1}},
                                        {{"type", "SphereCollider"}, {"radius", 0.1}}})}};
}

class EnemyFixture : public leveltest::LevelFixture {
protected:
    platform::Trace trace;
    std::string traceFile;
    std::vector<std::string> diagnostics;  // "tag: message", every tag

    void SetUp() override {
        LevelFixture::SetUp();
        traceFile = ::testing::TempDir() + "enemy_trace_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
        ASSERT_TRUE(trace.open(traceFile));
        makeEngine(&trace);
        trace.setClock([this] { return platform::TraceClock{0, engine->time().time(), 0.0}; });
        engine->addSystem(std::make_unique<platform::AnimationSystem>());
        engine->addSystem(std::make_unique<platform::PhysicsSystem>());
        platform::diag::setObserver([this](platform::diag::Severity, std::string_view tag, std::string_view msg) {
            diagnostics.push_back(std::string(tag) + ": " + std::string(msg));
        });
    }
    void TearDown() override {
        trace.setClock(nullptr);
        LevelFixture::TearDown();
    }

    // Level 1 (the robot starts) with these objects added to the scene, and these components
    // beside the level controller on the manager object.
    levelmanager& startWith(std::initializer_list<json> objects, std::initializer_list<json> onManager = {}) {
        json scene = leveltest::levelScene();
        for (const json& o : objects) scene["objects"].push_back(o);
        for (const json& c : onManager) leveltest::managerOf(scene)["components"].push_back(c);
        scene["templates"]["bullet"] = bulletTemplate();
        return startScene(1, 0, scene);
    }

    // Puts form `i` (robot, tiger, car, flying car) at a world position, shown or hidden.
    void place(int i, glm::vec3 p, bool active) {
        platform::SceneObject* f = any(leveltest::kForms[i]);
        ASSERT_NE(f, nullptr);
        f->transform().setPosition(p);
        f->setActive(active);
    }
    // Every form hidden and far away.
    void clearForms() {
        for (int i = 0; i < 4; ++i) place(i, {5000.0f + 100.0f * float(i), 0, 5000}, false);
    }

    std::vector<json> traced(const std::string& kind, const std::string& event = "") {
        std::vector<json> out;
        std::ifstream in(traceFile);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            json j = json::parse(line);
            if (j.value("kind", "") == kind && (event.empty() || j.value("event", "") == event)) out.push_back(j);
        }
        return out;
    }
    // The shots the gun of `unit` has fired, with their game times.
    std::vector<double> shotTimes(const std::string& unit) {
        std::vector<double> t;
        for (const json& s : traced("combat", "shot"))
            if (s.value("launcher", "").find("/" + unit + "/" + unit + "Gun") != std::string::npos)
                t.push_back(s["game_time"].get<double>());
        return t;
    }
    int diagnosticsFrom(const std::string& tag) const {
        int n = 0;
        for (const std::string& d : diagnostics) n += d.rfind(tag + ": ", 0) == 0;
        return n;
    }
    double now() const { return engine->time().time(); }
};

}  // namespace enemytest
