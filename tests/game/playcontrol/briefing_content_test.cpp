// The briefings of the real gameplay scene: every level's statement names both ways the level
// is won, its coin goal and its targets: the checkpoint beacons to reach, or what its campaign
// group holds to destroy (fuel tanks, gun nests, the convoy's armed cars, the boss, marked
// buildings to bring down), counted.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "gameplay_scene_fixture.h"
#include "playcontrol/missions.h"
#include "support/engine_fixture.h"

namespace {

using gameplaytest::GameplaySceneFixture;

// 1000 -> "1,000", as the briefing writes numbers.
std::string withThousands(int n) {
    std::string s = std::to_string(n);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<std::size_t>(i), ",");
    return s;
}

std::string beacons(int targets) {
    if (targets == 1) return "the checkpoint beacon";
    if (targets == 2) return "both checkpoint beacons";
    return "all " + std::to_string(targets) + " checkpoint beacons";
}

// What level n's campaign group holds to destroy, by object name ("FuelTank" -> 3).
std::map<std::string, int> toDestroy(int n) {
    static const nlohmann::json scene = [] {
        nlohmann::json d;
        std::ifstream(testsupport::contentDir() + "/scenes/gameplay.json") >> d;
        return d;
    }();
    std::map<std::string, int> out;
    for (const nlohmann::json& o : scene["objects"]) {
        if (o["name"] != "Campaign") continue;
        for (const nlohmann::json& g : o["children"]) {
            bool mine = false;
            for (const nlohmann::json& c : g["components"])
                mine = mine || (c["type"] == "levelset" && c["levels"] == nlohmann::json::array({n}));
            if (!mine) continue;
            for (const nlohmann::json& t : g["children"])
                for (const nlohmann::json& c : t.value("components", nlohmann::json::array()))
                    if (c["type"] == "leveltarget") ++out[t["name"].get<std::string>()];
        }
    }
    return out;
}

// How the briefing names `count` of a kind: "the fuel tank", "both fuel tanks", "all 3 fuel tanks".
std::string counted(int count, const std::string& one, const std::string& many) {
    if (count == 1) return "the " + one;
    return count == 2 ? "both " + many : "all " + std::to_string(count) + " " + many;
}

class Briefings : public GameplaySceneFixture {};

TEST_F(Briefings, EveryStatementNamesTheCoinGoalAndTheTargets) {
    open(1);
    const missions& m = *manager().getComponent<missions>();
    ASSERT_EQ(m.bottomstatements.size(), static_cast<std::size_t>(levelmanager::kLevelCount));
    ASSERT_EQ(lm().targetcoins.size(), m.bottomstatements.size());
    ASSERT_EQ(lm().targets.size(), m.bottomstatements.size());
    for (std::size_t i = 0; i < m.bottomstatements.size(); ++i) {
        std::string text = m.bottomstatements[i];
        for (char& ch : text)
            if (ch == '\n') ch = ' ';
        SCOPED_TRACE("level " + std::to_string(i + 1) + ": " + text);
        EXPECT_NE(text.find(withThousands(lm().targetcoins[i]) + " coins"), std::string::npos) << "the coin goal";
        const std::map<std::string, int> things = toDestroy(static_cast<int>(i) + 1);
        if (things.empty()) {
            EXPECT_NE(text.find(beacons(lm().targets[i])), std::string::npos) << "the beacons to reach";
            continue;
        }
        EXPECT_EQ(text.find("beacon"), std::string::npos) << "no beacons where there are none";
        for (const auto& [name, count] : things) {
            if (name == "FuelTank") EXPECT_NE(text.find(counted(count, "fuel tank", "fuel tanks")), std::string::npos);
            else if (name == "GunNest") EXPECT_NE(text.find(counted(count, "rooftop gun nest", "rooftop gun nests")), std::string::npos);
            else if (name == "Boss") EXPECT_NE(text.find("the boss tank"), std::string::npos);
            else if (name == "SmashTarget") EXPECT_NE(text.find(counted(count, "marked building", "marked buildings")), std::string::npos);
            else if (name == "ConvoyCar" && things.count("Boss"))
                EXPECT_NE(text.find(count == 1 ? "the armed car" : std::to_string(count) + " armed cars"), std::string::npos);
            else if (name == "ConvoyCar") EXPECT_NE(text.find(counted(count, "armed convoy car", "armed convoy cars")), std::string::npos);
            else ADD_FAILURE() << "a target the briefing does not know: " << name;
        }
    }
}

}  // namespace
