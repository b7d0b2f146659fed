// The combat development scene, headless, driven by an input script: the turret holds fire on
// its gun, then switches to its missile pod. The trace shows every shot, each hit with the hit
// points left and the turret as the killer, and the drones it kills paid and removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "app/game_app.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::vector<json> combatLines(const fs::path& p) {
    std::vector<json> out;
    std::ifstream in(p);
    std::string s;
    while (std::getline(in, s))
        if (!s.empty())
            if (json j = json::parse(s); j.value("kind", "") == "combat") out.push_back(j);
    return out;
}

TEST(CombatDemo, TheTurretShootsDownDronesWithItsGunAndMissiles) {
    const fs::path dir = fs::temp_directory_path() / ("ironshift-e2e-combat-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "input.txt") << "0.5 key space down\n"
                                        "4.5 key space up\n"
                                        "5.0 key q down\n5.1 key q up\n"  // to the missile pod
                                        "5.5 key space down\n"
                                        "11.0 key space up\n"
                                        "12.0 quit\n";
    app::Options o;
    o.headless = true;
    o.frames = 60 * 13;
    o.scene = "combat-demo";
    o.seed = 3;
    o.noAds = true;
    o.dataDir = (dir / "data").string();
    o.tracePath = (dir / "trace.jsonl").string();
    o.inputScript = (dir / "input.txt").string();
    ASSERT_EQ(app::runGame(o), 0);

    std::map<std::string, int> shots, lastHp, rewards;
    std::vector<int> gunAmmo;  // rounds left after each shot of the gun
    std::vector<std::string> removed;
    for (const json& j : combatLines(dir / "trace.jsonl")) {
        const std::string e = j.value("event", "");
        if (e == "shot") {
            ++shots[j.value("launcher", "")];
            if (j.value("launcher", "") == "/Turret/Gun") gunAmmo.push_back(j.value("ammo", -1));
        }
        if (e == "hit") {
            const std::string victim = j.value("victim", "");
            EXPECT_EQ(j.value("killer", ""), "/Turret") << "every hit is the turret's";
            if (lastHp.count(victim)) {
                EXPECT_EQ(j.value("hp", 0), lastHp[victim] - j.value("damage", 0)) << victim;
            }
            lastHp[victim] = j.value("hp", 0);
            EXPECT_NE(victim, "/Turret") << "its own shots never strike it";
        }
        if (e == "reward") rewards[j.value("victim", "")] = j.value("coins", 0);
        if (e == "removed") removed.push_back(j.value("victim", ""));
    }
    // A clip of 24 rounds, a 1.2 s reload, then a fresh clip; the pod fires a pair every 0.9 s.
    ASSERT_GE(gunAmmo.size(), 28u);
    for (std::size_t i = 0; i < 24; ++i) EXPECT_EQ(gunAmmo[i], 23 - static_cast<int>(i)) << i;
    EXPECT_EQ(gunAmmo[24], 23) << "a full clip after the reload";
    EXPECT_GE(shots["/Turret/Pod"], 5);
    EXPECT_EQ(rewards["/Drones/Drone A"], 500);
    EXPECT_EQ(rewards["/Drones/Drone B"], 500);
    EXPECT_EQ(lastHp["/Drones/Drone A"], 0);
    EXPECT_NE(std::find(removed.begin(), removed.end(), "/Drones/Drone A"), removed.end());
    EXPECT_NE(std::find(removed.begin(), removed.end(), "/Drones/Drone B"), removed.end());
    EXPECT_LT(lastHp["/Drones/Drone C"], 400) << "the missiles reach the far drone";
}

}  // namespace
