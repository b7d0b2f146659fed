// The whole game as a player meets it, headless from a fresh data directory: splash and
// consent, menu, shop (a purchase refused), level selection, level 1 won, and back to the
// level selection with level 2 open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_app.h"

namespace fs = std::filesystem;

namespace {

std::vector<nlohmann::json> readTrace(const fs::path& p) {
    std::vector<nlohmann::json> out;
    std::ifstream in(p);
    std::string s;
    while (std::getline(in, s))
        if (!s.empty()) out.push_back(nlohmann::json::parse(s));
    return out;
}

TEST(FrontEndLoop, FromAFreshInstallThroughALevelAndBackToTheNextLevel) {
    const fs::path dir = fs::temp_directory_path() / ("ironshift-e2e-frontend-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "input.txt") << "1.0 key return down\n1.1 key return up\n"      // consent: Continue
                                        "6.5 key return down\n6.6 key return up\n"      // menu: Play
                                        "7.5 key right down\n7.6 key right up\n"        // shop: the next robot
                                        "8.0 key b down\n8.1 key b up\n"                // Buy: not enough coins
                                        "8.5 key return down\n8.6 key return up\n"      // Next
                                        "9.5 click UI/LevelSelection/ModeChooser/Mode0\n"
                                        "10.5 click UI/LevelSelection/LevelGrid/Start\n"
                                        "12.0 key return down\n12.1 key return up\n"    // mission: Start
                                        "12.5 axis Vertical 1\n37.5 axis Vertical 0\n"  // the coin trail
                                        "44.0 key l down\n44.1 key l up\n"              // success: Levels
                                        "48.0 quit\n";
    app::Options o;
    o.headless = true;
    o.frames = 60 * 50;
    o.noAds = true;
    o.dataDir = (dir / "data").string();
    o.tracePath = (dir / "trace.jsonl").string();
    o.inputScript = (dir / "input.txt").string();
    // In a child process: the splash switches the debug log off for the rest of its process.
    EXPECT_EXIT(std::exit(app::runGame(o)), ::testing::ExitedWithCode(0), "");

    const auto trace = readTrace(dir / "trace.jsonl");
    std::vector<std::string> events, scenes;
    std::map<std::string, std::vector<int>> writes;
    for (const auto& j : trace) {
        if (j["kind"] == "analytics") events.push_back(j["event"]);
        if (j["kind"] == "scene_activate") scenes.push_back(j["scene"]);
        if (j["kind"] == "store_write" && j["type"] == "int") writes[j["key"]].push_back(j["value"]);
    }
    auto has = [&](const std::string& e) { return std::find(events.begin(), events.end(), e) != events.end(); };
    EXPECT_EQ(scenes, (std::vector<std::string>{"splash", "mainmenu", "gameplay", "mainmenu"}));
    EXPECT_EQ(writes["Consent"], std::vector<int>{1}) << "saved once, when Continue was pressed";
    EXPECT_EQ(writes["costgun1"], std::vector<int>{5000}) << "seeded, and the refused purchase wrote nothing";
    EXPECT_TRUE(has("Player_Selection_Buy_Fail_1"));
    EXPECT_TRUE(has("Level_Selected_M_0_L_1"));
    EXPECT_TRUE(has("GP_Show_M_0_L_1"));
    EXPECT_TRUE(has("GP_Sucess_M_0_L_1"));
    ASSERT_FALSE(writes["unlockedlevels"].empty());
    EXPECT_EQ(writes["unlockedlevels"].front(), 1) << "the level selection's first repair";
    EXPECT_NE(std::find(writes["unlockedlevels"].begin(), writes["unlockedlevels"].end(), 2), writes["unlockedlevels"].end())
        << "winning level 1 opens level 2";
    ASSERT_FALSE(writes["Cash"].empty());
    EXPECT_EQ(writes["Cash"].back(), 2000) << "the coin goal, then the success reward";
    ASSERT_EQ(writes["stars1"].size(), 1u) << "the win's stars are saved";
    EXPECT_GE(writes["stars1"].front(), 1);
    EXPECT_EQ(writes["besttime1"].size(), 1u);
    // Back in the menu it opens on the level selection with level 2 preselected and level 1's stars.
    EXPECT_EQ(writes["selectedlevel"].back(), 2);
    bool starsShown = false;
    for (const auto& j : trace)
        if (j["kind"] == "activation" && j["object"] == "/UI/LevelSelection/LevelGrid/Level01/Stars" && j["active"] == true)
            starsShown = true;
    EXPECT_TRUE(starsShown) << "level 1's button shows its stars";
    EXPECT_TRUE(has("Level_Selected_M_0_L_2"));
    fs::remove_all(dir);
}

}  // namespace
