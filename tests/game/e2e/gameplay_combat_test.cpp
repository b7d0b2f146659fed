// Fighting in the real gameplay scene, headless, driven by input scripts and read from the
// trace: the robot's gun shoots down a unit that pays its coins and goes; the car's missile
// breaks a building whose debris falls and goes, and which stands again; enemy rounds and
// explosions beside the robot lower the HUD health bar until it dies and the level fails.
//
// The scene is the committed gameplay.json; each test copies the content folder and adds its
// own targets and helpers to that copy (a target unit, an enemy gunner, a mortar beside the
// player, and a watcher that writes "e2e" lines for what the trace does not show by itself).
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
#include "combat/BuildingDisable.h"
#include "combat/Damage.h"
#include "combat/DamageManager.h"
#include "platform/content/content_library.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/operation.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particles.h"
#include "platform/ui/slider.h"
#include "support/engine_fixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// ---------------------------------------------------------------- test helpers in the scene

void traceE2e(platform::Component& c, const char* what, const std::function<void(json&)>& fill) {
    c.scene().engine().trace("e2e", [&](json& j) {
        j["what"] = what;
        fill(j);
    });
}

// Writes what the trace does not show by itself: the HUD health bar's value when it changes;
// for the watched unit, its bar's x scale and whether it burns; for every debris heap, its
// lowest and highest piece twice a second; for every wreck, its fastest turn in its first half
// second.
class E2eWatch : public platform::Component {
public:
    std::string unit;  // path of the unit to watch

    void onFrame() override {
        platform::Scene& s = scene();
        if (platform::SceneObject* o = s.findPath("/UI/HUD/HealthPanel/HealthBar"))
            if (auto* bar = o->getComponent<platform::Slider>(); bar && bar->value != health_) {
                health_ = bar->value;
                traceE2e(*this, "healthbar", [&](json& j) { j["value"] = health_; });
            }
        if (platform::SceneObject* u = unit.empty() ? nullptr : s.findPath(unit))
            if (auto* dm = u->getComponent<DamageManager>()) {
                if (platform::SceneObject* bar = dm->enemybar.get(); bar && bar->transform().localScale().x != barScale_) {
                    barScale_ = bar->transform().localScale().x;
                    traceE2e(*this, "bar", [&](json& j) { j["scale"] = barScale_; });
                }
                if (platform::ParticleSystem* fire = dm->OnFireParticle.get(); fire && fire->isPlaying() != burning_) {
                    burning_ = fire->isPlaying();
                    traceE2e(*this, "burning", [&](json& j) { j["playing"] = burning_; });
                }
            }
        if (++frames_ % 30 != 0) return;
        if (platform::SceneObject* form = s.findWithTag("Player")) {
            const glm::vec3 p = form->transform().position();
            traceE2e(*this, "form", [&](json& j) {
                j["path"] = form->path();
                j["position"] = {p.x, p.y, p.z};
            });
        }
        for (platform::SceneObject* root : s.roots()) {
            if (root->getComponent<BuildingDisable>()) {
                float lowest = 1e9f, highest = -1e9f;
                int pieces = 0;
                for (platform::Rigidbody* rb : root->getComponentsInChildren<platform::Rigidbody>(false)) {
                    const float y = rb->transform().position().y;
                    lowest = std::min(lowest, y);
                    highest = std::max(highest, y);
                    ++pieces;
                }
                traceE2e(*this, "debris", [&](json& j) {
                    j["pieces"] = pieces;
                    j["lowest"] = lowest;
                    j["highest"] = highest;
                });
            }
        }
    }

    void onLateFrame() override {
        // A wreck's fastest turn over its first half second.
        for (platform::SceneObject* root : scene().roots()) {
            if (root->name().find("Wreck") == std::string::npos) continue;
            auto* rb = root->getComponent<platform::Rigidbody>();
            if (!rb) continue;
            Seen& w = wrecks_[root->slotIndex()];
            if (w.frames > 30) continue;
            w.spin = std::max(w.spin, glm::length(rb->angularVelocity()));
            if (++w.frames > 30)
                traceE2e(*this, "wreck", [&](json& j) {
                    j["name"] = root->name();
                    j["spin"] = w.spin;
                });
        }
    }

private:
    struct Seen {
        int frames = 0;
        float spin = 0.0f;
    };
    float health_ = -1.0f, barScale_ = -1.0f;
    bool burning_ = false;
    long frames_ = 0;
    std::map<std::size_t, Seen> wrecks_;
};

// Sets off a projectile template beside the active player form: from `start` (game seconds),
// every `interval`, at most `count` times, `side` metres to the form's right or left and a
// metre up, going off at once. Its owner is this object.
class E2eMortar : public platform::Component {
public:
    platform::TemplateRef projectile;
    float start = 1.0f, interval = 0.5f, side = 3.0f;
    int count = 1;

    void onFrame() override {
        if (fired_ >= count || scene().engine().time().time() < start + interval * fired_) return;
        platform::SceneObject* form = scene().findWithTag("Player");
        if (!form) return;
        const platform::Transform& t = form->transform();
        // Left and right in turn, so the pushes do not carry the form away.
        const float x = fired_ % 2 ? -side : side;
        const glm::vec3 at = t.position() + t.rotation() * glm::vec3(x, 1.0f, 0.0f);
        platform::SceneObject* shell = platform::instantiate(projectile, at, t.rotation());
        ASSERT_NE(shell, nullptr);
        ++fired_;
        Damage* d = shell->getComponent<Damage>();
        ASSERT_NE(d, nullptr);
        d->Owner = &object();
        d->Active();
    }

private:
    int fired_ = 0;
};

// Calls an operation on an object once, at a game time (what an enemy's own behaviour would).
class E2eCall : public platform::Component {
public:
    platform::ObjectRef target;
    std::string op;
    float at = 1.0f;

    void onFrame() override {
        if (done_ || scene().engine().time().time() < at) return;
        done_ = true;
        platform::SceneObject* o = target.get();
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(platform::callFirstAnswering(*o, op)) << op;
    }

private:
    bool done_ = false;
};

void registerE2eTypes() {
    platform::Registry& r = platform::Registry::instance();
    if (r.find("E2eWatch")) return;
    r.add<E2eWatch>("E2eWatch").field("unit", &E2eWatch::unit);
    r.add<E2eMortar>("E2eMortar")
        .field("projectile", &E2eMortar::projectile)
        .field("start", &E2eMortar::start)
        .field("interval", &E2eMortar::interval)
        .field("side", &E2eMortar::side)
        .field("count", &E2eMortar::count);
    r.add<E2eCall>("E2eCall").field("target", &E2eCall::target).field("op", &E2eCall::op).field("at", &E2eCall::at);
}

// A unit as the level content makes one (tools/content/gameplay_combat.py unit_damage): hit
// points with the hit sounds, the wreck, its bar over it and its burning; without a body it
// hangs in the air like a drone.
json targetUnit(const std::string& name, glm::vec3 at, int hp, bool body = true) {
    const double full = hp * 0.003333, length = 2.0, fill = length / full;
    json bar = {{"name", "HealthBar"}, {"id", "t_bar"}, {"position", {-length / 2, 2.6, 0}}, {"scale", {full, 1, 1}},
                {"children", json::array({{{"name", "Fill"}, {"position", {fill / 2, 0, 0}}, {"scale", {fill, 0.22, 0.08}},
                                           {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", "box"},
                                                                        {"material", "hp-fill"}}})}}})}};
    json burning = {{"name", "Burning"}, {"id", "t_burning"}, {"position", {0, 1, 0}},
                    {"components", json::array({{{"type", "ParticleSystem"}, {"preset", "fire"}, {"playOnAwake", false}}})}};
    json comps = json::array({{{"type", "BoxCollider"}, {"size", {2, 2, 2}}},
                              {{"type", "MeshRenderer"}, {"mesh", "box"}, {"material", "rack"}},
                              {{"type", "DamageManager"}, {"HP", hp}, {"rewardcoins", 500},
                               {"HitSound", {"hit", "clang"}}, {"Effect", "unitwreck"},
                               {"enemybar", "#t_bar"}, {"OnFireParticle", "#t_burning"}}});
    if (body) comps.push_back({{"type", "Rigidbody"}, {"mass", 3000}});
    return {{"name", name}, {"tag", "Enemy"}, {"position", {at.x, at.y, at.z}}, {"components", comps},
            {"children", json::array({bar, burning})}};
}

// ---------------------------------------------------------------- the runs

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
};

class GameplayCombat : public ::testing::Test {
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

    // The gameplay scene of the copy with `extra` objects added at its root.
    void addToScene(const json& extra) {
        const fs::path file = dir / "content" / "scenes" / "gameplay.json";
        json doc;
        std::ifstream(file) >> doc;
        for (const json& o : extra) doc["objects"].push_back(o);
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

json combat(const std::string& event, json match = json::object()) {
    match["event"] = event;
    return match;
}

TEST_F(GameplayCombat, TheRobotsGunShootsDownAUnitThatPaysItsCoinsAndGoes) {
    // Level 1 starts the robot at (3, 0, 30) facing +z; the unit stands 20 m ahead.
    addToScene({targetUnit("TestTarget", {3, 1, 50}, 300), {{"name", "Watch"}, {"components", {{{"type", "E2eWatch"}, {"unit", "/TestTarget"}}}}}});
    const Trace t = play(1, "0.5 key return down\n0.6 key return up\n"  // start the mission
                            "1.0 key j down\n5.0 key j up\n"           // hold fire for 4 s
                            "8.0 quit\n", 9);

    ASSERT_GE(t.count("combat", combat("shot", {{"launcher", "/Player/robot/GunMuzzle"}})), 8);
    EXPECT_NEAR(t.when("activation", {{"object", "/Player/robot/GunMuzzle"}, {"active", true}}), 1.0, 0.05)
        << "the launcher is out while it fires";
    EXPECT_NEAR(t.when("combat", combat("shot", {{"target", "/TestTarget"}})), 1.1, 0.05) << "aimed at the unit from the second shot";

    // Eight hits of 40 from 300: each one traced with the hit points left, the robot the killer.
    const auto hits = t.all("combat", combat("hit", {{"victim", "/TestTarget"}}));
    ASSERT_EQ(hits.size(), 8u);
    int hp = 300;
    for (const json& h : hits) {
        hp -= 40;
        EXPECT_EQ(h["damage"], 40);
        EXPECT_EQ(h["hp"], hp);
        EXPECT_EQ(h["killer"], "/Player/robot");
    }
    EXPECT_EQ(hp, -20);
    // One hit sound at the unit for every hit.
    int sounds = 0;
    for (const json& j : t.all("sound"))
        if ((j["clip"] == "hit" || j["clip"] == "clang") && j.contains("position")) {
            EXPECT_NEAR(j["position"][2].get<double>(), 50.0, 1.0) << "where the unit stands";
            ++sounds;
        }
    EXPECT_EQ(sounds, 8);
    const double dead = t.when("combat", combat("dead", {{"victim", "/TestTarget"}}));
    EXPECT_DOUBLE_EQ(dead, hits.back()["game_time"].get<double>()) << "the last hit kills";
    EXPECT_EQ(t.all("combat", combat("dead", {{"victim", "/TestTarget"}})).front()["tag"], "Enemy");

    // Paid 500, the pop-up 0.2 s later and the unit gone with it; the pop-up hides itself.
    const auto reward = t.all("combat", combat("reward", {{"victim", "/TestTarget"}}));
    ASSERT_EQ(reward.size(), 1u);
    EXPECT_EQ(reward[0]["coins"], 500);
    EXPECT_EQ(reward[0]["paid"], true);
    const double popup = t.when("combat", combat("coin_popup", {{"victim", "/TestTarget"}, {"popup", "/EnemyCoins"}}));
    EXPECT_NEAR(popup - dead, 0.2, 0.02);
    EXPECT_NEAR(t.when("combat", combat("removed", {{"victim", "/TestTarget"}})), popup, 1e-9);
    EXPECT_NEAR(t.when("activation", {{"object", "/EnemyCoins"}, {"active", true}}), popup, 1e-9);
    const auto hidden = t.all("activation", {{"object", "/EnemyCoins"}, {"active", false}});
    ASSERT_FALSE(hidden.empty());
    EXPECT_NEAR(hidden.back()["game_time"].get<double>() - popup, 1.6, 0.05) << "the pop-up goes by itself";
    EXPECT_EQ(t.count("combat", combat("hit", {{"victim", "/TestTarget"}})), 8) << "nothing hits it once it is gone";

    // Its bar shrank 40 x 0.003333 a hit; it burnt from the first hit below half (140 < 150).
    const auto bar = t.all("e2e", {{"what", "bar"}});
    ASSERT_GE(bar.size(), 8u);
    EXPECT_NEAR(bar[0]["scale"].get<double>(), 300 * 0.003333, 1e-4);
    EXPECT_NEAR(bar[4]["scale"].get<double>(), 260 * 0.003333 - 3 * 40 * 0.003333, 1e-4);
    EXPECT_NEAR(t.when("e2e", {{"what", "burning"}, {"playing", true}}), hits[3]["game_time"].get<double>(), 1e-9);
    // The wreck it left tumbles.
    const auto wreck = t.all("e2e", {{"what", "wreck"}, {"name", "UnitWreck"}});
    ASSERT_FALSE(wreck.empty());
    EXPECT_GT(wreck.front()["spin"].get<double>(), 0.5) << "a random torque sets it turning";
    // The robot hit nothing of its own.
    EXPECT_EQ(t.count("combat", combat("hit", {{"victim", "/Player/robot"}})), 0);
}

TEST_F(GameplayCombat, TheCarsMissileBreaksABuildingWhoseDebrisFallsAndGoesAndItStandsAgain) {
    // Level 3 starts the car at (3, 1.8, -150) facing +z: a left turn points it at the block
    // to the north-west, and the first missile goes at 1.5 s, before the traffic's first check
    // (2 s) brings on cars its launcher would take for the target.
    addToScene({{{"name", "Watch"}, {"components", {{{"type", "E2eWatch"}}}}}});
    const double press = 1.5;
    const Trace t = play(3, "0.5 key return down\n0.6 key return up\n"
                            "1.0 axis Vertical 1\n1.0 axis Horizontal -1\n"
                            "1.5 key j down\n1.6 key j up\n2.1 axis Vertical 0\n2.1 axis Horizontal 0\n"
                            "32.0 quit\n", 33);

    // The animated shot: rack 0 up and rest pod down at the press, the missile at the
    // animation's event, everything back 1 s after it.
    EXPECT_NEAR(t.when("activation", {{"object", "/Player/car/Weapons/Rack0"}, {"active", true}}), press, 0.05);
    EXPECT_NEAR(t.when("activation", {{"object", "/Player/car/Weapons/Rack2"}, {"active", false}}), press, 0.05);
    EXPECT_NEAR(t.when("activation", {{"object", "/UI/GameplayControls/CarControls/Missile"}, {"active", false}}), press, 0.05);
    const double shot = t.when("combat", combat("shot", {{"launcher", "/Player/car/Launcher0"}}));
    ASSERT_GT(shot, press);
    EXPECT_NEAR(shot - press, 0.4, 0.05) << "half-way through the 0.8 s shot";
    EXPECT_NEAR(t.when("sound", {{"clip", "reload"}}), press, 0.05) << "the reload clip plays at the press";
    EXPECT_NEAR(t.when("activation", {{"object", "/Player/car/Weapons/Rack2"}, {"active", true}}, shot) - shot, 1.0, 0.05);
    EXPECT_NEAR(t.when("activation", {{"object", "/Player/car/Weapons/Rack0"}, {"active", false}}, shot) - shot, 1.0, 0.05);
    EXPECT_NEAR(t.when("activation", {{"object", "/UI/GameplayControls/CarControls/Missile"}, {"active", true}}, shot) - shot,
                1.0, 0.05);

    // It strikes a building and explodes there.
    const auto broken = t.all("combat", combat("building_broken"));
    ASSERT_EQ(broken.size(), 1u);
    const std::string building = broken[0]["building"];
    const double at = broken[0]["game_time"];
    EXPECT_EQ(building.rfind("/Env/Buildings/", 0), 0u) << building;
    EXPECT_NEAR(t.when("combat", combat("projectile_off", {{"projectile", "/Missile"}, {"owner", "/Player/car"}})), at, 1e-9);
    EXPECT_NEAR(t.when("sound", {{"clip", "explosion"}}), at, 0.05);
    EXPECT_NEAR(t.when("activation", {{"object", building}, {"active", false}}), at, 1e-9);

    // Its ten pieces fall: the top piece is lower a second later, and all are gone at 10 s.
    const auto heaps = t.all("e2e", {{"what", "debris"}});
    ASSERT_GE(heaps.size(), 4u);
    EXPECT_EQ(heaps[0]["pieces"], 10);
    double topSoon = 0, topLater = 0;
    for (const json& h : heaps) {
        const double dt = h["game_time"].get<double>() - at;
        if (dt < 0.6) topSoon = h["highest"];
        if (dt > 1.5 && dt < 2.1) topLater = h["highest"];
    }
    EXPECT_LT(topLater, topSoon - 3.0) << "the upper pieces come down";
    EXPECT_NEAR(t.when("combat", combat("debris_gone")) - at, 10.0, 0.05);
    for (const json& h : heaps) EXPECT_LT(h["game_time"].get<double>() - at, 10.05) << "no debris after 10 s";

    // The building stands again 25 s after it broke.
    const auto standing = t.all("activation", {{"object", building}, {"active", true}});
    ASSERT_EQ(standing.size(), 1u);
    EXPECT_NEAR(standing[0]["game_time"].get<double>() - at, 25.0, 0.05);
}

TEST_F(GameplayCombat, HitsBesideTheRobotLowerItsBarUntilItDiesAndTheLevelFailsOnce) {
    // An enemy round from the side at 1.5 s (the Damage1 kind), then the car's missiles going off
    // 3 m from the robot from 3 s on, every 0.4 s: 150 each.
    json gunner = {{"name", "TestGunner"}, {"tag", "Enemy"}, {"position", {18, 0, 30}}, {"rotation", {0, -90, 0}},
                   {"components", json::array({{{"type", "WeaponController"}, {"TargetTag", {"Player"}}}})},
                   {"children", json::array({{{"name", "Gun"}, {"position", {0, 1.2, 0}},
                                              {"components", json::array({{{"type", "WeaponLauncher"}, {"projectile", "enemybullet"},
                                                                           {"muzzleSpeed", 60}, {"targetTags", {"Player"}}}})}}})}};
    gunner["id"] = "gunner";
    json trigger = {{"name", "GunnerTrigger"},
                    {"components", json::array({{{"type", "E2eCall"}, {"target", "#gunner"}, {"op", "LaunchWeapon"}, {"at", 1.5}}})}};
    json mortar = {{"name", "TestMortar"}, {"tag", "Enemy"},
                   {"components", json::array({{{"type", "E2eMortar"}, {"projectile", "missile"}, {"start", 3.0}, {"interval", 0.4},
                                                {"count", 40}}})}};
    addToScene({gunner, trigger, mortar, {{"name", "Watch"}, {"components", {{{"type", "E2eWatch"}, {"unit", "/Player/robot"}}}}}});
    const Trace t = play(1, "0.5 key return down\n0.6 key return up\n"
                            "20.0 quit\n", 21);

    // The enemy round: 25 off the robot and off the bar.
    const auto hits = t.all("combat", combat("hit", {{"victim", "/Player/robot"}}));
    ASSERT_GE(hits.size(), 3u);
    EXPECT_EQ(hits[0]["damage"], 25);
    EXPECT_EQ(hits[0]["hp"], 2975);
    EXPECT_EQ(hits[0]["killer"], "/TestGunner");
    EXPECT_NEAR(hits[0]["game_time"].get<double>(), 1.5, 0.4);
    const auto bar = t.all("e2e", {{"what", "healthbar"}});
    ASSERT_GE(bar.size(), 3u);
    EXPECT_DOUBLE_EQ(bar[0]["value"].get<double>(), 1.0) << "full at the start";

    // Each explosion beside it takes 150; after every hit the bar reads the hit points left
    // as a fraction of 3000.
    int hp = 3000, blasts = 0;
    for (const json& h : hits) {
        hp -= h["damage"].get<int>();
        EXPECT_EQ(h["hp"], hp);
        if (h["killer"] == "/TestMortar") {
            EXPECT_EQ(h["damage"], 150);
            ++blasts;
        }
        const double at = h["game_time"];
        double reading = -1;
        for (const json& b : bar)
            if (b["game_time"].get<double>() >= at - 1e-9) {
                reading = b["value"];
                break;
            }
        EXPECT_NEAR(reading, std::max(0, hp) / 3000.0, 1e-4) << "after the hit at " << at;  // the slider stops at 0
    }
    EXPECT_GE(blasts, 19);
    EXPECT_NEAR(t.when("combat", combat("hit", {{"victim", "/Player/robot"}, {"killer", "/TestMortar"}})), 3.0, 0.05);
    // Below half it burns.
    EXPECT_GT(t.when("e2e", {{"what", "burning"}, {"playing", true}}), 3.0);

    // The robot dies once, and 2 s later the level fails: one failure panel.
    const auto dead = t.all("combat", combat("dead", {{"victim", "/Player/robot"}}));
    ASSERT_EQ(dead.size(), 1u);
    EXPECT_EQ(dead[0]["tag"], "Player");
    EXPECT_LE(hp, 0);
    const double died = dead[0]["game_time"];
    EXPECT_NEAR(t.when("activation", {{"object", "/Player/robot"}, {"active", false}}), died, 1e-9);
    EXPECT_NEAR(t.when("combat", combat("fail", {{"victim", "/Player/robot"}})) - died, 2.0, 0.02);
    EXPECT_NEAR(t.when("analytics", {{"event", "GP_Fail_M_0_L_1"}}) - died, 2.0, 0.02);
    EXPECT_EQ(t.count("activation", {{"object", "/UI/FailPanel"}, {"active", true}}), 1);
    EXPECT_EQ(t.count("analytics", {{"event", "GP_Fail_M_0_L_1"}}), 1);
    EXPECT_EQ(t.count("combat", combat("hit", {{"victim", "/Player/robot"}})), static_cast<int>(hits.size()));
    for (const json& h : hits) EXPECT_LE(h["game_time"].get<double>(), died) << "no hit after the death";
    // Its wreck was left where it fell.
    EXPECT_FALSE(t.all("e2e", {{"what", "wreck"}, {"name", "PlayerWreck"}}).empty());
}

// Whether the tiger still holds forward against the podium when it smashes.
class TigersSmash : public GameplayCombat, public ::testing::WithParamInterface<bool> {};

TEST_P(TigersSmash, BreaksTheBuildingItStrikesAndOnlyThen) {
    // Level 2 starts the tiger at (63, 0, -30) facing +z; the podium of the block to the east has
    // its face at x = 72. The right stick turns the camera a quarter turn to look east (150
    // degrees/s for 0.6 s), and forward then walks the tiger into the podium, which does
    // nothing; standing against it, the smash breaks it. Held forward, the tiger leans on the
    // podium without pushing through it, and the smash breaks it all the same.
    const bool holdForward = GetParam();
    addToScene({{{"name", "Watch"}, {"components", {{{"type", "E2eWatch"}}}}}});
    const Trace t = play(2, std::string("0.5 key return down\n0.6 key return up\n"
                                        "1.0 axis CameraHorizontal 1\n1.6 axis CameraHorizontal 0\n"
                                        "1.6 axis Vertical 1\n") +
                                (holdForward ? "" : "2.4 axis Vertical 0\n") +
                                "3.5 key e down\n3.6 key e up\n"
                                "6.0 quit\n",
                         7);
    const double effect = t.when("activation", {{"object", "/Player/dino/BodyEffect"}, {"active", true}});
    ASSERT_GT(effect, 3.5) << "the smash's body effect";
    const auto broken = t.all("combat", combat("building_broken"));
    ASSERT_FALSE(broken.empty());
    if (!holdForward) {
        EXPECT_EQ(broken.size(), 1u) << "stopped, it breaks only what it strikes";
    }
    EXPECT_EQ(broken[0]["building"], "/Env/Buildings/B_4_2_1");
    EXPECT_GE(broken[0]["game_time"].get<double>(), effect) << "not before the smash strikes";
    EXPECT_LT(broken[0]["game_time"].get<double>(), effect + 2.0) << "while its striking zone is out";
    int seen = 0;
    for (const json& f : t.all("e2e", {{"what", "form"}, {"path", "/Player/dino"}})) {
        if (f["game_time"].get<double>() >= broken[0]["game_time"].get<double>()) break;
        ++seen;
        EXPECT_GT(f["position"][1].get<double>(), -0.2) << "on the street at " << f["game_time"];
        EXPECT_LT(f["position"][0].get<double>(), 72.0) << "outside the podium at " << f["game_time"];
    }
    EXPECT_GT(seen, 4) << "the tiger was watched before the building fell";
}

INSTANTIATE_TEST_SUITE_P(Standing, TigersSmash, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("HoldingForward") : std::string("Stopped"); });

TEST_F(GameplayCombat, TheFlyingCarsGunsAndSpinningRocketsBringDownADrone) {
    // Level 3: the car becomes the flying car (F), which fires its guns, switches to rockets (E)
    // and fires again at a drone hanging 35 m ahead at its height.
    addToScene({targetUnit("TestDrone", {3, 3.5, -115}, 1000, false),
                {{"name", "Watch"}, {"components", {{{"type", "E2eWatch"}, {"unit", "/TestDrone"}}}}}});
    const Trace t = play(3, "0.5 key return down\n0.6 key return up\n"
                            "1.0 key f down\n1.1 key f up\n"
                            "2.0 key j down\n2.5 key j up\n"
                            "3.0 key e down\n3.1 key e up\n"
                            "3.5 key j down\n7.5 key j up\n"
                            "9.0 quit\n", 10);
    const auto gunHits = t.all("combat", combat("hit", {{"victim", "/TestDrone"}, {"damage", 40}}));
    const auto rocketHits = t.all("combat", combat("hit", {{"victim", "/TestDrone"}, {"damage", 120}}));
    ASSERT_GE(gunHits.size(), 4u) << "the twin guns";
    ASSERT_GE(rocketHits.size(), 1u) << "the rockets' bursts";
    for (const auto* hits : {&gunHits, &rocketHits})
        for (const json& h : *hits) EXPECT_EQ(h["killer"], "/Player/flyingcar");
    EXPECT_LT(gunHits.back()["game_time"].get<double>(), 3.0);
    EXPECT_GT(rocketHits.front()["game_time"].get<double>(), 3.5);
    EXPECT_GE(t.count("combat", combat("shot", {{"launcher", "/Player/flyingcar/Guns"}, {"projectiles", 2}})), 4);
    EXPECT_GE(t.count("combat", combat("shot", {{"launcher", "/Player/flyingcar/Rockets"}, {"target", "/TestDrone"}})), 1);
    EXPECT_GT(t.when("combat", combat("shot", {{"launcher", "/Player/flyingcar/Rockets"}})), 3.0) << "rockets only after the switch";
    EXPECT_LT(t.when("combat", combat("shot", {{"launcher", "/Player/flyingcar/Guns"}}), 3.0), 0.0) << "no guns after it";
    EXPECT_EQ(t.count("combat", combat("dead", {{"victim", "/TestDrone"}})), 1);
    EXPECT_EQ(t.count("combat", combat("hit", {{"victim", "/Player/flyingcar"}})), 0) << "its own bursts spare it";
}

}  // namespace
