// The traffic development scene, headless through the whole game: two cars lap a loop road
// while someone crosses it; each car honks once, stops in front of the walker and drives on a
// second after the walker has gone; a soldier walks its beat until the walker is within 60,
// then stands and shoots.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_app.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::vector<json> lines(const fs::path& p) {
    std::vector<json> out;
    std::ifstream in(p);
    std::string s;
    while (std::getline(in, s))
        if (!s.empty()) out.push_back(json::parse(s));
    return out;
}

TEST(TrafficDemo, CarsYieldToTheWalkerAndTheSoldierStopsToShoot) {
    const fs::path dir = fs::temp_directory_path() / ("ironshift-e2e-traffic-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    app::Options o;
    o.headless = true;
    o.frames = 60 * 30;
    o.scene = "traffic-demo";
    o.seed = 3;
    o.noAds = true;
    o.dataDir = (dir / "data").string();
    o.tracePath = (dir / "trace.jsonl").string();
    ASSERT_EQ(app::runGame(o), 0);

    std::map<std::string, std::vector<std::pair<std::string, double>>> traffic;  // car -> (event, time)
    std::map<std::string, int> horns;
    int engaged = 0, shots = 0;
    for (const json& j : lines(dir / "trace.jsonl")) {
        const std::string kind = j.value("kind", "");
        if (kind == "traffic") traffic[j.value("car", "")].emplace_back(j.value("event", ""), j.value("game_time", 0.0));
        if (kind == "sound" && j.value("clip", "") == "horn") ++horns[j.value("source", "")];
        if (kind == "enemy" && j.value("event", "") == "engage") {
            EXPECT_EQ(j.value("target", ""), "/Walker");
            ++engaged;
        }
        if (kind == "combat" && j.value("event", "") == "shot") {
            EXPECT_EQ(j.value("launcher", ""), "/Soldier/Gun");
            ++shots;
        }
    }
    for (const char* car : {"/Car A", "/Car B"}) {
        const auto& events = traffic[car];
        ASSERT_EQ(events.size(), 2u) << car;
        EXPECT_EQ(events[0].first, "stop") << car;
        EXPECT_EQ(events[1].first, "drive") << car;
        EXPECT_GT(events[1].second - events[0].second, 1.0) << car << ": the walker was in front, then a second more";
        EXPECT_EQ(horns[std::string(car).substr(1)], 1) << car << ": one horn per stop";
    }
    EXPECT_GE(engaged, 1);
    EXPECT_GE(shots, 5);
    fs::remove_all(dir);
}

}  // namespace
