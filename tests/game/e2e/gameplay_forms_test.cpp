// The real gameplay scene, headless, driven by an input script: level 3 starts in the car,
// drives and boosts, then goes car -> robot -> tiger -> robot -> car -> flying car -> car.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/type_registry.h"
#include "scripts.h"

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
    app::Options o;
    o.headless = true;
    o.frames = 60 * 20;
    o.scene = "gameplay";
    o.level = 3;
    o.character = 1;
    o.dataDir = (dir / "data").string();
    o.tracePath = (dir / "trace.jsonl").string();
    o.inputScript = e2e::scriptPath("level3_forms.txt");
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
