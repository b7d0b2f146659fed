// The real gameplay scene's fights, read from content/scenes/gameplay.json and the level
// templates in content/templates/, for each of the 40 levels: every enemy is a whole unit (hit
// points with bar, hit sounds, wreck and a burning that waits for its cue; a watch, a patrol
// path, "run" and "idle", a weapon controller aimed at "Player" whose launcher holds no model
// and fires an enemy shot), the level's counter lists each once, the three kinds are there and
// their rewards reach the coin goal, patrols stay on the roads and out of the buildings; the
// level has traffic whose every car is whole and listed by the traffic manager; and the enemies
// grow tougher and quicker level by level. The campaign: each level's goal is within what its
// coins and rewards pay, its target count is what it holds to reach or destroy (beacons, or the
// "Extra" targets of its group under "Campaign"), those stand where a form gets to them, every
// fifth level has its boss with the HUD bar, and the start points lie on the roads of all nine
// districts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/case_names.h"
#include "support/engine_fixture.h"

using nlohmann::json;

namespace {

const json& scene() {
    static const json doc = [] {
        json d;
        std::ifstream(testsupport::contentDir() + "/scenes/gameplay.json") >> d;
        return d;
    }();
    return doc;
}

// A template by name as the game finds it: the scene's own, else its file in content/templates/
// (the levels and what they copy); null when there is none. Read once, kept: pointers into it stay good.
const json& templateNamed(const std::string& name) {
    static std::map<std::string, json> files;
    const json& own = scene()["templates"];
    if (auto it = own.find(name); it != own.end()) return *it;
    auto [at, fresh] = files.try_emplace(name);
    if (fresh) {
        std::ifstream in(testsupport::contentDir() + "/templates/" + name + ".json");
        if (in) in >> at->second;
    }
    return at->second;
}

// The node's list under `key`, or an empty one (never a copy: pointers into it stay good).
const json& listOf(const json& node, const char* key) {
    static const json none = json::array();
    const auto it = node.find(key);
    return it != node.end() ? *it : none;
}

const json* componentOf(const json& node, const std::string& type) {
    for (const json& c : listOf(node, "components"))
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

template <class F>
void walk(const json& node, const F& visit) {
    visit(node);
    for (const json& ch : listOf(node, "children")) walk(ch, visit);
}

const json* byId(const json& root, const std::string& ref) {
    const std::string id = ref.rfind('#', 0) == 0 ? ref.substr(1) : ref;
    const json* found = nullptr;
    walk(root, [&](const json& n) {
        if (!found && n.value("id", "") == id) found = &n;
    });
    return found;
}

bool hasIdBelow(const json& root, const std::string& ref) { return byId(root, ref) != nullptr; }

const json& objectNamed(const std::string& name) {
    for (const json& o : scene()["objects"])
        if (o["name"] == name) return o;
    throw std::runtime_error("no object " + name);
}

const json& manager() {
    for (const json& o : scene()["objects"])
        if (o.value("tag", "") == "manager") return o;
    throw std::runtime_error("no manager");
}

struct Box {
    float x0, x1, z0, z1;
};

std::vector<Box> buildings() {
    std::vector<Box> out;
    walk(objectNamed("Env"), [&](const json& n) {
        if (n.value("tag", "") != "building" || !n.contains("scale")) return;
        const auto& p = n["position"];
        const auto& s = n["scale"];
        out.push_back({p[0].get<float>() - s[0].get<float>() / 2, p[0].get<float>() + s[0].get<float>() / 2,
                       p[2].get<float>() - s[2].get<float>() / 2, p[2].get<float>() + s[2].get<float>() / 2});
    });
    return out;
}

// On the road grid: within a road's half width (6) of one of the centre lines at -180, -120,
// ..., 180, inside the district.
bool onRoad(float x, float z) {
    auto nearLine = [](float v) {
        for (int i = 0; i < 7; ++i)
            if (std::fabs(v - (-180.0f + 60.0f * static_cast<float>(i))) <= 6.0f) return true;
        return false;
    };
    const bool inside = std::fabs(x) <= 186.0f && std::fabs(z) <= 186.0f;
    return inside && (nearLine(x) || nearLine(z));
}

// The world points of a WaypointPath node (points local to its position).
std::vector<std::array<float, 3>> pathPoints(const json& path) {
    std::vector<std::array<float, 3>> out;
    static const json origin = json::array({0, 0, 0});
    const json& p = path.contains("position") ? path["position"] : origin;
    for (const json& q : componentOf(path, "WaypointPath")->at("points"))
        out.push_back({p[0].get<float>() + q[0].get<float>(), p[1].get<float>() + q[1].get<float>(),
                       p[2].get<float>() + q[2].get<float>()});
    return out;
}

std::set<std::string> animatorStates(const std::string& file) {
    json c;
    std::ifstream(testsupport::contentDir() + "/animators/" + file + ".json") >> c;
    std::set<std::string> out;
    for (const json& s : listOf(c, "states")) out.insert(s.value("name", ""));
    return out;
}

struct LevelCase {
    std::string label;
    int level;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.label; }

std::vector<LevelCase> everyLevel() {
    std::vector<LevelCase> out;
    for (int n = 1; n <= 40; ++n) out.push_back({"level " + std::to_string(n), n});
    return out;
}

std::string templateName(int n) { return (n < 10 ? "level0" : "level") + std::to_string(n); }

class LevelContent : public ::testing::TestWithParam<LevelCase> {
protected:
    const json& level() const { return templateNamed(templateName(GetParam().level)); }
    std::vector<const json*> enemies() const {
        std::vector<const json*> out;
        walk(level(), [&](const json& n) {
            if (n.value("tag", "") == "Enemy") out.push_back(&n);
        });
        return out;
    }
};

TEST_P(LevelContent, EveryEnemyIsAWholeUnitListedOnceInTheCounter) {
    const auto units = enemies();
    ASSERT_GE(units.size(), 3u);
    const json* counter = nullptr;
    walk(level(), [&](const json& n) {
        if (componentOf(n, "enemycounter")) counter = &n;
    });
    ASSERT_NE(counter, nullptr);
    const json& listed = componentOf(*counter, "enemycounter")->at("enemies");
    ASSERT_EQ(listed.size(), units.size());
    std::set<std::string> seen;
    for (const json& ref : listed) EXPECT_TRUE(seen.insert(ref.get<std::string>()).second) << ref;

    for (const json* e : units) {
        const std::string name = e->value("name", "");
        SCOPED_TRACE(name);
        EXPECT_TRUE(seen.count("#" + e->value("id", ""))) << "listed in the counter";
        EXPECT_FALSE(e->value("active", true)) << "brought on by the counter";
        EXPECT_NE(componentOf(*e, "objstopass"), nullptr);
        EXPECT_TRUE(componentOf(*e, "enemywatch") || componentOf(*e, "enemywatch1"));
        const json* body = componentOf(*e, "Rigidbody");
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->value("isKinematic", false)) << "moved by its path follower";

        // Hit points, with what shows them.
        const json* dm = componentOf(*e, "DamageManager");
        ASSERT_NE(dm, nullptr);
        EXPECT_GT(dm->value("HP", 0), 0);
        EXPECT_GT(dm->value("rewardcoins", 0), 0);
        EXPECT_FALSE(listOf(*dm, "HitSound").empty());
        EXPECT_TRUE(templateNamed(dm->value("Effect", "")).is_object()) << "a death effect";
        EXPECT_TRUE(hasIdBelow(*e, dm->value("enemybar", ""))) << "its bar rides on it";
        const json* fire = byId(*e, dm->value("OnFireParticle", ""));
        ASSERT_NE(fire, nullptr);
        ASSERT_NE(componentOf(*fire, "ParticleSystem"), nullptr);
        EXPECT_FALSE(componentOf(*fire, "ParticleSystem")->value("playOnAwake", true)) << "it burns only below half";

        // A patrol path of its own level, closed.
        const json* follower = componentOf(*e, "PathFollower");
        ASSERT_NE(follower, nullptr);
        const json* path = byId(level(), follower->value("path", ""));
        ASSERT_NE(path, nullptr);
        ASSERT_NE(componentOf(*path, "WaypointPath"), nullptr);
        EXPECT_TRUE(componentOf(*path, "WaypointPath")->value("closed", false));

        // Its moves.
        const json* animator = componentOf(*e, "Animator");
        ASSERT_NE(animator, nullptr);
        const auto states = animatorStates(animator->value("controller", ""));
        EXPECT_TRUE(states.count("run") && states.count("idle"));

        // Its weapon: aimed at the player, a launcher with no model in it, an enemy's shot.
        const json* wc = componentOf(*e, "WeaponController");
        ASSERT_NE(wc, nullptr);
        EXPECT_EQ(listOf(*wc, "TargetTag"), json::array({"Player"}));
        int launchers = 0;
        walk(*e, [&](const json& n) {
            const json* l = componentOf(n, "WeaponLauncher");
            if (!l) return;
            ++launchers;
            int models = 0;
            walk(n, [&](const json& m) { models += componentOf(m, "MeshRenderer") != nullptr; });
            EXPECT_EQ(models, 0) << "a single shot hides the launcher's object; the gun is drawn beside it";
            const json& shot = templateNamed(l->value("projectile", ""));
            ASSERT_TRUE(shot.is_object()) << l->value("projectile", "");
            EXPECT_TRUE(componentOf(shot, "Damage") || componentOf(shot, "Damage1"));
            EXPECT_NE(shot.value("tag", ""), "Projectile") << "not the player's shots' tag";
            EXPECT_NE(shot.value("tag", "Untagged"), "Untagged");
        });
        EXPECT_GE(launchers, 1);
    }
}

TEST_P(LevelContent, TheThreeKindsFightDifferentlyAndTheirRewardsReachTheGoal) {
    int flat = 0, tilting = 0, heavy = 0, rewards = 0, soldierHp = 0, heavyHp = 1 << 30;
    for (const json* e : enemies()) {
        const json* launcher = nullptr;
        walk(*e, [&](const json& n) {
            if (!launcher && componentOf(n, "WeaponLauncher")) launcher = componentOf(n, "WeaponLauncher");
        });
        ASSERT_NE(launcher, nullptr);
        const json& shot = templateNamed(launcher->value("projectile", ""));
        const json* d = componentOf(shot, "Damage");
        const bool explosive = d && d->value("Explosive", false);
        const int hp = componentOf(*e, "DamageManager")->value("HP", 0);
        rewards += componentOf(*e, "DamageManager")->value("rewardcoins", 0);
        if (explosive) {
            ++heavy;
            heavyHp = std::min(heavyHp, hp);
        } else if (componentOf(*e, "enemywatch1")) {
            ++tilting;
        } else {
            ++flat;
            soldierHp = std::max(soldierHp, hp);
        }
    }
    EXPECT_GE(flat, 1) << "foot soldiers, turning flat";
    EXPECT_GE(tilting, 1) << "drones, tilting to their target";
    EXPECT_GE(heavy, 1) << "heavies with explosive shots";
    EXPECT_GT(heavyHp, soldierHp) << "heavies take more to bring down";
    const json* lm = componentOf(manager(), "levelmanager");
    EXPECT_GE(rewards, lm->at("targetcoins")[GetParam().level - 1].get<int>()) << "destroying them all wins the level";
}

TEST_P(LevelContent, PatrolsKeepToTheRoadsAndOutOfTheBuildings) {
    static const std::vector<Box> blocks = buildings();
    ASSERT_GT(blocks.size(), 50u);
    for (const json* e : enemies()) {
        const json* path = byId(level(), componentOf(*e, "PathFollower")->value("path", ""));
        for (const auto& p : pathPoints(*path)) {
            EXPECT_TRUE(onRoad(p[0], p[2])) << e->value("name", "") << " at " << p[0] << ", " << p[2];
            for (const Box& b : blocks)
                EXPECT_FALSE(p[0] > b.x0 - 1 && p[0] < b.x1 + 1 && p[2] > b.z0 - 1 && p[2] < b.z1 + 1 && p[1] < 30)
                    << e->value("name", "") << " at " << p[0] << ", " << p[2] << " is in a building";
        }
    }
}

TEST_P(LevelContent, ItsTrafficCarsAreWholeAndListedByTheTrafficManager) {
    const json* opener = componentOf(manager(), "objopener2");
    ASSERT_NE(opener, nullptr);
    const json& cars = opener->at("cars");
    const json& paths = opener->at("paths");
    ASSERT_EQ(cars.size(), paths.size());
    int inLevel = 0;
    for (const json& group : objectNamed("Traffic")["children"]) {
        const json* set = componentOf(group, "levelset");
        ASSERT_NE(set, nullptr) << group["name"];
        const auto& levels = set->at("levels");
        if (std::find(levels.begin(), levels.end(), GetParam().level) == levels.end()) continue;
        ++inLevel;
        const json* car = nullptr;
        walk(group, [&](const json& n) {
            if (n.value("tag", "") == "TrafficCar") car = &n;
        });
        ASSERT_NE(car, nullptr) << group["name"];
        SCOPED_TRACE(car->value("id", ""));
        const std::string ref = "#" + car->value("id", "");
        const auto at = std::find(cars.begin(), cars.end(), ref);
        ASSERT_NE(at, cars.end()) << "listed by objopener2";
        const json* loop = byId(group, paths[static_cast<std::size_t>(at - cars.begin())].get<std::string>());
        ASSERT_NE(loop, nullptr) << "its path beside it";
        EXPECT_EQ(componentOf(*car, "PathFollower")->value("path", ""), "#" + loop->value("id", ""));
        for (const auto& p : pathPoints(*loop)) EXPECT_TRUE(onRoad(p[0], p[2])) << p[0] << ", " << p[2];
        EXPECT_FALSE(car->value("active", true)) << "switched on near the player";
        EXPECT_NE(componentOf(*car, "DamageManager"), nullptr);
        EXPECT_NE(componentOf(*car, "playhorn"), nullptr);
        int tyres = 0, volumes = 0;
        walk(*car, [&](const json& n) {
            if (const json* t = componentOf(n, "rotatetyre")) {
                ++tyres;
                const json* volume = byId(*car, t->value("mycar", ""));
                ASSERT_NE(volume, nullptr);
                EXPECT_NE(componentOf(*volume, "avoidtrafic"), nullptr);
            }
            if (const json* a = componentOf(n, "avoidtrafic")) {
                ++volumes;
                EXPECT_EQ(a->value("car", ""), ref);
                EXPECT_EQ(a->value("horn", ""), ref);
                const json* box = componentOf(n, "BoxCollider");
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->value("isTrigger", false));
            }
        });
        EXPECT_EQ(tyres, 4);
        EXPECT_EQ(volumes, 1);
        if (const json* watch = componentOf(*car, "trafficwatch")) {
            EXPECT_EQ(watch->at("target"), json::array({"#robot", "#dino", "#car"}));
            EXPECT_TRUE(hasIdBelow(*car, watch->value("selectedgun", "")));
            EXPECT_NE(componentOf(*car, "WeaponController"), nullptr);
        }
    }
    EXPECT_GE(inLevel, 6);
}

INSTANTIATE_TEST_SUITE_P(Gameplay, LevelContent, ::testing::ValuesIn(everyLevel()), testsupport::NameFromLabel{});

// What the levels have in common: each kind is at least as tough and as quick to fire in a
// level as in the one before, and the traffic group comes after the manager in the file (its
// levelset reads the level from the controller when it starts).
TEST(LevelContentAcrossLevels, EachKindGetsToughAndQuickerAndTheTrafficFollowsTheManager) {
    std::map<std::string, std::pair<int, double>> last;  // watch + shot -> (hit points, seconds between shots)
    for (int n = 1; n <= 40; ++n) {
        const json& lvl = templateNamed(templateName(n));
        std::map<std::string, std::pair<int, double>> here;
        walk(lvl, [&](const json& e) {
            if (e.value("tag", "") != "Enemy") return;
            const json* launcher = nullptr;
            walk(e, [&](const json& m) {
                if (!launcher) launcher = componentOf(m, "WeaponLauncher");
            });
            const std::string kind = std::string(componentOf(e, "enemywatch1") ? "tilting " : "flat ") +
                                     launcher->value("projectile", "");
            here[kind] = {componentOf(e, "DamageManager")->value("HP", 0), launcher->value("fireInterval", 0.0)};
        });
        for (const auto& [kind, figures] : here) {
            if (last.count(kind)) {
                EXPECT_GE(figures.first, last[kind].first) << kind << " in level " << n;
                EXPECT_LE(figures.second, last[kind].second) << kind << " in level " << n;
            }
            last[kind] = figures;
        }
    }
    EXPECT_GE(last.size(), 3u);
    const json& objects = scene()["objects"];
    std::size_t managerAt = 0, trafficAt = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].value("tag", "") == "manager") managerAt = i;
        if (objects[i]["name"] == "Traffic") trafficAt = i;
    }
    EXPECT_LT(managerAt, trafficAt);
}

// Level n's group of campaign targets (a levelset naming n), or null.
const json* campaignGroup(int n) {
    for (const json& g : listOf(objectNamed("Campaign"), "children")) {
        const json* set = componentOf(g, "levelset");
        if (set && set->at("levels") == json::array({n})) return &g;
    }
    return nullptr;
}

std::vector<const json*> destroyTargets(int n) {
    std::vector<const json*> out;
    if (const json* g = campaignGroup(n))
        for (const json& ch : listOf(*g, "children"))
            if (componentOf(ch, "leveltarget")) out.push_back(&ch);
    return out;
}

TEST_P(LevelContent, ItsGoalIsWithinWhatItPaysAndItsTargetsAreWhatItHolds) {
    const int n = GetParam().level;
    const json* lm = componentOf(manager(), "levelmanager");
    int coins = 0, rewards = 0, beacons = 0;
    walk(level(), [&](const json& o) {
        if (o.value("tag", "") == "coin") coins += 100;
        if (componentOf(o, "checkpoint")) ++beacons;
        if (o.value("tag", "") == "Enemy") rewards += componentOf(o, "DamageManager")->value("rewardcoins", 0);
    });
    const int goal = lm->at("targetcoins")[n - 1].get<int>();
    EXPECT_GE(coins + rewards, goal) << "the coin goal from the trail and the kills";
    const std::vector<const json*> extras = destroyTargets(n);
    EXPECT_TRUE(beacons == 0 || extras.empty()) << "either beacons to reach or things to destroy";
    EXPECT_EQ(beacons + static_cast<int>(extras.size()), lm->at("targets")[n - 1].get<int>())
        << "the level controller counts down what the level holds";
    for (const json* t : extras) {
        if (const json* watched = componentOf(*t, "leveltarget"); watched->contains("target")) {
            // A building to bring down: breakable, its roof marked on the minimap in this level.
            const json* b = byId(objectNamed("Env"), watched->at("target").get<std::string>());
            ASSERT_NE(b, nullptr) << "the building it watches";
            EXPECT_EQ(b->value("tag", ""), "building");
            EXPECT_NE(componentOf(*b, "BuildingDamage"), nullptr) << "it can be brought down";
            bool marked = false;
            for (const json& ch : listOf(*b, "children"))
                if (ch.value("tag", "") == "Extra" && componentOf(ch, "levelset") &&
                    componentOf(ch, "levelset")->at("levels") == json::array({n}))
                    marked = true;
            EXPECT_TRUE(marked) << "its roof is marked, in this level only";
            continue;
        }
        EXPECT_EQ(t->value("tag", ""), "Extra") << (*t)["name"] << ": marked on the minimap, paying nothing";
        const json* d = componentOf(*t, "DamageManager");
        ASSERT_NE(d, nullptr) << (*t)["name"] << " can be destroyed";
        EXPECT_GT(d->value("HP", 0), 0);
        EXPECT_TRUE(t->value("active", true)) << (*t)["name"] << " in play from the start";
    }
}

TEST_P(LevelContent, ItsTargetsStandWhereAFormGetsToThem) {
    static const std::vector<Box> blocks = buildings();
    const int n = GetParam().level;
    for (const json* t : destroyTargets(n)) {
        static const json origin = json::array({0, 0, 0});
        const json& p = t->contains("position") ? (*t)["position"] : origin;
        const float x = p[0], y = p[1], z = p[2];
        SCOPED_TRACE((*t)["name"].get<std::string>() + " of level " + std::to_string(n));
        if (const json* watched = componentOf(*t, "leveltarget"); watched->contains("target")) {
            // A building to bring down: one face on a road, where a form walks up to it.
            const json* b = byId(objectNamed("Env"), watched->at("target").get<std::string>());
            ASSERT_NE(b, nullptr);
            const float bx = (*b)["position"][0], bz = (*b)["position"][2];
            const float hw = (*b)["scale"][0].get<float>() / 2, hd = (*b)["scale"][2].get<float>() / 2;
            bool faceOnRoad = false;
            for (float off = 0.5f; off <= 11.0f; off += 0.5f)
                faceOnRoad = faceOnRoad || onRoad(bx - hw - off, bz) || onRoad(bx + hw + off, bz) ||
                             onRoad(bx, bz - hd - off) || onRoad(bx, bz + hd + off);
            EXPECT_TRUE(faceOnRoad) << "a face on a road";
            continue;
        }
        if (componentOf(*t, "PathFollower") && componentOf(*t, "PathFollower")->contains("path")) {
            // A convoy car or the boss: its lap runs on the roads, clear of the buildings.
            const json* path = byId(*campaignGroup(n), componentOf(*t, "PathFollower")->at("path").get<std::string>());
            ASSERT_NE(path, nullptr);
            for (const auto& q : pathPoints(*path)) {
                EXPECT_TRUE(onRoad(q[0], q[2])) << q[0] << ", " << q[2];
                for (const Box& b : blocks)
                    EXPECT_FALSE(q[0] > b.x0 && q[0] < b.x1 && q[2] > b.z0 && q[2] < b.z1) << "inside a building";
            }
        } else if (y > 0.5f) {
            // A nest: on a roof's street-side edge, the road within a gun's look.
            bool onRoof = false;
            for (const Box& b : blocks) onRoof = onRoof || (x > b.x0 && x < b.x1 && z > b.z0 && z < b.z1);
            EXPECT_TRUE(onRoof) << "on a building";
            bool roadNear = false;
            for (float dx = -14; dx <= 14; dx += 2) roadNear = roadNear || onRoad(x + dx, z) || onRoad(x, z + dx);
            EXPECT_TRUE(roadNear) << "over a street";
        } else {
            // A tank: at the kerb, or on the far bank's land across the bridge (240 to 354 north,
            // inside the quays); out of the buildings.
            bool kerb = z > 240.0f && z < 354.0f && std::fabs(x) < 236.0f;
            for (float dx = -4; dx <= 4; dx += 1) kerb = kerb || onRoad(x + dx, z) || onRoad(x, z + dx);
            EXPECT_TRUE(kerb) << "by a road, or across the river";
            for (const Box& b : blocks)
                EXPECT_FALSE(x > b.x0 - 1.1f && x < b.x1 + 1.1f && z > b.z0 - 1.1f && z < b.z1 + 1.1f) << "against a building";
        }
    }
}

TEST_P(LevelContent, EveryFifthIsASetPieceWithItsBossOnTheHudBar) {
    const int n = GetParam().level;
    const json* g = campaignGroup(n);
    const json* bar = g ? componentOf(*g, "bosshealth") : nullptr;
    if (n % 5 != 0) {
        EXPECT_EQ(bar, nullptr) << "no boss outside the set pieces";
        return;
    }
    ASSERT_NE(bar, nullptr) << "the set piece's boss bar";
    EXPECT_EQ(bar->at("bar"), "#bossbar");
    EXPECT_EQ(bar->at("panel"), "#bosspanel");
    const json* boss = byId(*g, bar->at("unit").get<std::string>());
    ASSERT_NE(boss, nullptr);
    EXPECT_NE(componentOf(*boss, "leveltarget"), nullptr) << "the boss is one of the targets";
    int heavyHp = 0;
    for (const json* e : enemies())
        if (e->value("name", "").rfind("Heavy", 0) == 0) heavyHp = std::max(heavyHp, componentOf(*e, "DamageManager")->value("HP", 0));
    EXPECT_GE(componentOf(*boss, "DamageManager")->value("HP", 0), 4 * heavyHp) << "many hit points";
    int escorts = 0;
    for (const json* t : destroyTargets(n)) escorts += t->value("name", "") == "ConvoyCar";
    EXPECT_GE(escorts, 1) << "its armed convoy";
    bool wave = false;
    walk(level(), [&](const json& o) { wave = wave || (componentOf(o, "Spawner") && o.value("name", "") == "DroneSwarm"); });
    EXPECT_TRUE(wave) << "a spawner's drone wave";
}

TEST(LevelContentAcrossLevels, StartPointsLieOnTheRoadsOfEveryDistrict) {
    std::set<std::pair<int, int>> districts;
    int starts = 0;
    for (const json& s : listOf(objectNamed("StartPoints"), "children")) {
        const float x = s["position"][0], y = s["position"][1], z = s["position"][2];
        EXPECT_TRUE(onRoad(x, z)) << s["name"] << " on a road";
        EXPECT_FLOAT_EQ(y, 0.0f) << s["name"] << " on the ground";
        const int col = std::clamp(static_cast<int>(std::floor((x + 180.0f) / 60.0f)), 0, 5);
        const int row = std::clamp(static_cast<int>(std::floor((z + 180.0f) / 60.0f)), 0, 5);
        districts.insert({col / 2, row / 2});
        ++starts;
    }
    EXPECT_EQ(starts, 40);
    EXPECT_EQ(districts.size(), 9u) << "a start in each of the nine districts";
}

}  // namespace
