// The real gameplay scene, headless, driven by an input script: level 3 starts in the car,
// drives and boosts, then goes car -> robot -> tiger -> robot -> car -> flying car -> car.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/type_registry.h"

namespace fs = std::filesystem;

namespace {

struct Line {
    std::string kind;
    double gameTime;
    nlohmann::json j;
};

std::vector<Line> readTrace(const fs::path& p) {
    std::vector<Line> out;
    std::ifstream in(p);
    std::string s;
    while (std::getline(in, s))
        if (!s.empty()) {
            auto j = nlohmann::json::parse(s);
            out.push_back({j["kind"].get<std::string>(), j["game_time"].get<double>(), j});
        }
    return out;
}

TEST(GameplayEndToEnd, EveryFormBecomesActiveInOrderAndTheMinimapFollows) {
    const fs::path dir = fs::temp_directory_path() / ("ironshift-e2e-forms-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Enter starts the mission (the briefing holds every form's input until then). Hotkeys of
    // the form buttons: car r (robot) / f (fly), robot t (tiger) / v (car), tiger r (robot),
    // flying car g (car). Each transformation takes 2 s of game time.
    std::ofstream(dir / "input.txt") << "0.2 key return down\n0.3 key return up\n"
                                        "0.5 axis Vertical 1\n"
                                        "1.0 key lshift down\n"
                                        "2.0 key lshift up\n"
                                        "2.5 axis Vertical 0\n"
                                        "3.0 key r down\n3.1 key r up\n"      // car -> robot
                                        "6.0 key t down\n6.1 key t up\n"      // robot -> tiger
                                        "9.0 key r down\n9.1 key r up\n"      // tiger -> robot
                                        "12.0 key v down\n12.1 key v up\n"    // robot -> car
                                        "15.0 key f down\n15.1 key f up\n"    // car -> flying car
                                        "16.0 key g down\n16.1 key g up\n"    // flying car -> car
                                        "17.0 quit\n";
    app::Options o;
    o.headless = true;
    o.frames = 60 * 20;
    o.scene = "gameplay";
    o.level = 3;
    o.character = 1;
    o.dataDir = (dir / "data").string();
    o.tracePath = (dir / "trace.jsonl").string();
    o.inputScript = (dir / "input.txt").string();
    ASSERT_EQ(app::runGame(o), 0);

    const std::vector<Line> trace = readTrace(dir / "trace.jsonl");
    const std::vector<std::string> forms = {"/Player/robot", "/Player/dino", "/Player/car", "/Player/flyingcar"};
    std::vector<std::string> shown;    // forms switched on, in order
    std::vector<std::string> minimap;  // what the minimap followed, in order
    double boostAt = -1, carSpeedAfterBoost = 0;
    for (const Line& l : trace) {
        if (l.kind == "activation" && l.j["active"].get<bool>()) {
            const std::string path = l.j["object"].get<std::string>();
            if (std::find(forms.begin(), forms.end(), path) != forms.end()) shown.push_back(path);
        }
        if (l.kind == "minimap") minimap.push_back(l.j["player"].get<std::string>());
        if (l.kind == "sound" && l.j.value("clip", "") == "boost" && boostAt < 0) boostAt = l.gameTime;
    }
    (void)carSpeedAfterBoost;
    const std::vector<std::string> expected = {"/Player/car", "/Player/robot", "/Player/dino", "/Player/robot",
                                               "/Player/car", "/Player/flyingcar", "/Player/car"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(minimap, expected) << "the minimap follows every form";
    EXPECT_GT(boostAt, 0.9) << "the boost sound plays when boost is held";
    fs::remove_all(dir);
}

}  // namespace
