// The content check (--validate-content): clean content gives no line; each broken file gives
// its line, naming the file, the object and the field.
#include "app/content_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/store/temp_dir.h"
#include "support/engine_fixture.h"
#include "support/case_names.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::testing::TempDir;

// A small content folder that passes: the three build-list scenes, a gameplay scene whose level
// controller has its 40-entry arrays, a walking form with its animator files, the promotion list.
struct Content {
    // Each member holds the JSON of one file, so a test can alter it in memory before write() puts
    // it on disk.
    json splash, mainmenu, gameplay, controller, avatar, promotion;

    // Objects refer to each other by id: "#robot", "#cam" and "#start" in the manager's fields
    // point to the objects whose ids are robot, cam and start. An id and its references must
    // change together, or the fixture itself stops passing.
    Content() {
        splash = {{"objects", json::array({{{"name", "Camera"}, {"tag", "MainCamera"}, {"components", json::array({{{"type", "Camera"}}})}}})}};
        // A copy, not a shared value, so a case that breaks the splash scene leaves the main menu
        // intact.
        mainmenu = splash;
        json levels = json::array(), numbers = json::array(), starts = json::array(), times = json::array(), lines = json::array();
        // One entry for each of the 40 levels in every array. The numbers run from 1 to 40 and
        // serve as both the targets and the target coins.
        for (int i = 0; i < 40; ++i) {
            levels.push_back("level");
            numbers.push_back(i + 1);
            starts.push_back("#start");
            times.push_back(120);
            lines.push_back("Collect the coins");
        }
        json manager = {{"name", "Manager"},
                        {"tag", "manager"},
                        {"components", json::array({{{"type", "levelmanager"},
                                                     {"levels", levels},
                                                     {"targets", numbers},
                                                     {"targetcoins", numbers},
                                                     {"playerpos", starts},
                                                     {"players", json::array({"#robot"})},
                                                     {"cameras", json::array({"#cam"})}},
                                                    {{"type", "TimeController"}, {"timeToCompleteLevels", times}},
                                                    {{"type", "missions"}, {"bottomstatements", lines}}})}};
        // The Animator fields name files by their bare stem: "robot" means animators/robot.json
        // and "robot_avatar" means animators/robot_avatar.json. write() creates both.
        // ThirdPersonUserControl is what makes this a walking form, which needs a MainCamera in
        // the scene.
        json robot = {{"name", "robot"},
                      {"id", "robot"},
                      {"tag", "Player"},
                      {"components", json::array({{{"type", "Animator"}, {"controller", "robot"}, {"avatar", "robot_avatar"}},
                                                  {{"type", "ThirdPersonUserControl"}}})}};
        json cam = {{"name", "RobotCamera"}, {"id", "cam"}, {"tag", "MainCamera"}, {"components", json::array({{{"type", "Camera"}}})}};
        // A second MainCamera that the manager's "cameras" list does not name. When a case retags
        // RobotCamera, the walking form still has this one, so only the wrong tag is reported.
        json overview = {{"name", "Overview"}, {"tag", "MainCamera"}, {"components", json::array({{{"type", "Camera"}}})}};
        json start = {{"name", "Start"}, {"id", "start"}};
        // The order is relied on below: Manager is object 0, Player with its robot child 1,
        // RobotCamera 2 and Overview 3. Cases reach these by index, so a new object belongs at the
        // end.
        gameplay = {{"objects", json::array({manager, {{"name", "Player"}, {"children", json::array({robot})}}, cam, overview, start})},
                    {"templates", {{"level", {{"name", "Level"}, {"children", json::array({{{"name", "Coin"}, {"tag", "coin"}}})}}}}}};
        // The names chain together: the default state is in the list of states, and that state's
        // clip is in the list of clips.
        controller = {{"name", "robot"},
                      {"parameters", json::array({{{"name", "Forward"}, {"type", "float"}}})},
                      {"defaultState", "Grounded"},
                      {"clips", json::array({{{"name", "walk"}, {"length", 0.8}, {"loop", true}, {"tracks", json::array()}}})},
                      {"states", json::array({{{"name", "Grounded"}, {"clip", "walk"}}})}};
        avatar = {{"name", "robot_avatar"}, {"parts", {{"Body", "Body"}}}};
        promotion = {{"titles", json::array({{{"name", "Harbour Run"},
                                              {"tagline", "Outrun the tide"},
                                              {"colors", json::array({"#1f6f8b", "#f2c14e"})},
                                              {"url", "https://ironshift.example/games/harbour-run"}}})}};
    }

    // The index follows the order in the constructor: 0 is levelmanager, 1 is TimeController, 2 is
    // missions. The reference points into the gameplay JSON, so an assignment through it changes
    // what write() puts out.
    json& manager(int component) { return gameplay["objects"][0]["components"][component]; }
    json& robot() { return gameplay["objects"][1]["children"][0]; }
    json& camera() { return gameplay["objects"][2]; }

    // Creates the root as well when it does not exist yet. Each stream is a temporary that closes
    // at the end of its statement, so the files are complete before a check reads them. No
    // templates folder is made.
    void write(const fs::path& root) const {
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "animators");
        std::ofstream(root / "scenes/splash.json") << splash;
        std::ofstream(root / "scenes/mainmenu.json") << mainmenu;
        std::ofstream(root / "scenes/gameplay.json") << gameplay;
        std::ofstream(root / "animators/robot.json") << controller;
        std::ofstream(root / "animators/robot_avatar.json") << avatar;
        std::ofstream(root / "promotion.json") << promotion;
    }
};

// Turns the whole list into one string, so a failing comparison shows every unexpected problem,
// and an empty list equals "".
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The broken cases rest on this: they expect one line from one fault, which holds only while the
// untouched fixture gives none.
TEST(ContentCheck, TheFixtureIsClean) {
    TempDir dir;
    Content().write(dir.path());
    EXPECT_EQ(joined(app::checkContent(dir.path())), "");
}

// Runs on the real content folder, so a mistake made while editing the game's content fails here
// too.
TEST(ContentCheck, TheShippedContentIsClean) {
    EXPECT_EQ(joined(app::checkContent(testsupport::contentDir())), "");
}

struct BrokenCase {
    const char* label;
    std::function<void(Content&, const fs::path& root)> breakIt;  // runs on the fixture, then on the written folder
    std::vector<std::string> mentions;                              // the file, the object and the field
};

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContent, GivesOneLineNamingFileObjectAndField) {
    const BrokenCase& c = GetParam();
    TempDir dir;
    Content content;
    // The empty path marks the first call, on which onFixture cases act and onFiles cases do
    // nothing. Edits to the JSON have to happen before write() to reach the disk.
    c.breakIt(content, {});
    content.write(dir.path());
    // The second call passes the written folder, for onFiles cases. Done any earlier, their damage
    // would be overwritten by write() with good files, or a removed file would be made again.
    c.breakIt(content, dir.path());
    const std::vector<std::string> lines = app::checkContent(dir.path());
    // One fault must give exactly one line, without follow-up complaints about the same cause. The
    // assertion also guards lines[0] below.
    ASSERT_EQ(lines.size(), 1u) << joined(lines);
    // Each text is looked for separately, so the wording between them and their order are left
    // free.
    for (const std::string& m : c.mentions) EXPECT_NE(lines[0].find(m), std::string::npos) << "no \"" << m << "\" in: " << lines[0];
}

// Steps that change the fixture before it is written (root empty) or the files after.
auto onFixture(std::function<void(Content&)> f) {
    // Captures f by value, because the returned function is stored in the table of cases and
    // outlives this call.
    return [f](Content& c, const fs::path& root) {
        if (root.empty()) f(c);
    };
}
auto onFiles(std::function<void(const fs::path&)> f) {
    return [f](Content&, const fs::path& root) {
        if (!root.empty()) f(root);
    };
}

// Object paths are names joined from the scene's top: the robot, a child of Player, is
// "/Player/robot". Each case makes one fault and leaves the rest valid. The misspelt "controler",
// for example, is added beside the correct field, so no missing controller is reported as well.
// Erasing entry 39 of 40 leaves 39 entries, and pushing one more makes 41.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenContent,
    ::testing::Values(
        BrokenCase{"unknown component type", onFixture([](Content& c) { c.camera()["components"].push_back({{"type", "Hovercraft"}}); }),
                   {"scenes/gameplay.json", "/RobotCamera", "\"type\"", "Hovercraft"}},
        BrokenCase{"unknown field of a component", onFixture([](Content& c) { c.robot()["components"][0]["controler"] = "robot"; }),
                   {"scenes/gameplay.json", "/Player/robot", "Animator field \"controler\""}},
        BrokenCase{"wrong value type", onFixture([](Content& c) { c.manager(0)["targets"][3] = "many"; }),
                   {"scenes/gameplay.json", "/Manager", "levelmanager field \"targets\"", "[3]"}},
        BrokenCase{"reference to no object", onFixture([](Content& c) { c.manager(0)["players"][0] = "#ghost"; }),
                   {"scenes/gameplay.json", "/Manager", "levelmanager field \"players\"", "ghost"}},
        BrokenCase{"level template missing", onFixture([](Content& c) { c.manager(0)["levels"][5] = "nolevel"; }),
                   {"scenes/gameplay.json", "/Manager", "levelmanager field \"levels\"", "nolevel"}},
        BrokenCase{"a level short", onFixture([](Content& c) { c.manager(0)["targetcoins"].erase(39); }),
                   {"scenes/gameplay.json", "/Manager", "levelmanager field \"targetcoins\"", "39 entries", "40"}},
        BrokenCase{"a level too many", onFixture([](Content& c) { c.manager(2)["bottomstatements"].push_back("One more"); }),
                   {"scenes/gameplay.json", "/Manager", "missions field \"bottomstatements\"", "41 entries"}},
        BrokenCase{"level times missing", onFixture([](Content& c) { c.manager(1).erase("timeToCompleteLevels"); }),
                   {"scenes/gameplay.json", "/Manager", "TimeController field \"timeToCompleteLevels\"", "missing"}},
        BrokenCase{"start points short", onFixture([](Content& c) { c.manager(0)["playerpos"] = json::array({"#start"}); }),
                   {"scenes/gameplay.json", "/Manager", "levelmanager field \"playerpos\"", "1 entries"}},
        BrokenCase{"animator file missing", onFixture([](Content& c) { c.robot()["components"][0]["controller"] = "robotx"; }),
                   {"scenes/gameplay.json", "/Player/robot", "Animator field \"controller\"", "animators/robotx.json"}},
        BrokenCase{"avatar file wrong inside", onFiles([](const fs::path& root) {
                       // Valid JSON with a wrong value: Body maps to the number 3 where the
                       // fixture has a string. The line is expected to name the scene object that
                       // uses the file as well as the file itself.
                       std::ofstream(root / "animators/robot_avatar.json") << R"({"name": "robot_avatar", "parts": {"Body": 3}})";
                   }),
                   {"scenes/gameplay.json", "/Player/robot", "Animator field \"avatar\"", "animators/robot_avatar.json", "Body"}},
        BrokenCase{"controller file not JSON",
                   onFiles([](const fs::path& root) { std::ofstream(root / "animators/robot.json") << "{\"name\": "; }),
                   {"scenes/gameplay.json", "/Player/robot", "Animator field \"controller\"", "animators/robot.json", "not valid JSON"}},
        BrokenCase{"controller not tagged manager", onFixture([](Content& c) { c.gameplay["objects"][0]["tag"] = "Untagged"; }),
                   {"scenes/gameplay.json", "/Manager", "field \"tag\"", "\"manager\""}},
        BrokenCase{"form not tagged Player", onFixture([](Content& c) { c.robot().erase("tag"); }),
                   {"scenes/gameplay.json", "/Player/robot", "field \"tag\"", "untagged", "players\"[0]", "\"Player\""}},
        BrokenCase{"form camera not tagged MainCamera", onFixture([](Content& c) { c.camera()["tag"] = "Rig"; }),
                   {"scenes/gameplay.json", "/RobotCamera", "field \"tag\"", "\"Rig\"", "cameras\"[0]", "\"MainCamera\""}},
        BrokenCase{"a button of no action", onFixture([](Content& c) {
                       // Button is a known component type, so the complaint must be about the
                       // action and not about the type.
                       c.camera()["components"].push_back({{"type", "Button"}, {"action", "Teleport"}});
                   }),
                   {"scenes/gameplay.json", "/RobotCamera", "Button field \"action\"", "\"Teleport\""}},
        BrokenCase{"walking form with no MainCamera",
                   onFixture([](Content& c) {
                       // Takes the tag from the spare camera too; with Overview still tagged, the
                       // walking form would have its MainCamera and no line would come.
                       c.gameplay["objects"][3]["tag"] = "Spare";
                       // Empties the list so that RobotCamera is no longer a form's camera.
                       // Otherwise its new tag would add a second line, the one that "form camera
                       // not tagged MainCamera" expects.
                       c.manager(0)["cameras"] = json::array();
                       c.camera()["tag"] = "Rig";
                   }),
                   {"scenes/gameplay.json", "/Player/robot", "ThirdPersonUserControl", "\"MainCamera\""}},
        BrokenCase{"scene not JSON", onFiles([](const fs::path& root) { std::ofstream(root / "scenes/splash.json") << "{\"objects\": [}"; }),
                   {"scenes/splash.json", "syntax error", "line 1"}},
        BrokenCase{"object field misspelt", onFixture([](Content& c) { c.splash["objects"][0]["postion"] = json::array({0, 0, 0}); }),
                   {"scenes/splash.json", "/Camera", "field \"postion\""}},
        BrokenCase{"template file broken", onFiles([](const fs::path& root) {
                       // write() makes no templates folder, and an ofstream does not create
                       // missing directories.
                       fs::create_directories(root / "templates");
                       // No scene of the fixture uses this template, so the case also shows that
                       // template files are checked on their own. The path in the line comes from
                       // the object's name, "/Crate", not from the file's.
                       std::ofstream(root / "templates/crate.json") << R"({"name": "Crate", "colour": "red"})";
                   }),
                   {"templates/crate.json", "/Crate", "field \"colour\""}},
        BrokenCase{"promotion title without a link", onFixture([](Content& c) { c.promotion["titles"][0].erase("url"); }),
                   {"promotion.json", "url"}},
        BrokenCase{"build-list scene missing", onFiles([](const fs::path& root) { fs::remove(root / "scenes/mainmenu.json"); }),
                   {"scenes/mainmenu.json", "missing", "\"mainmenu\""}}),
    testsupport::NameFromLabel{});

TEST(ContentCheck, ADevelopmentSceneMayPlayFewerLevels) {
    TempDir dir;
    Content c;
    json demo = c.gameplay;
    // Leaves 37 targets and 37 statements beside 40 entries in the other arrays, which would be an
    // error in the gameplay scene.
    for (int i = 0; i < 3; ++i) {
        // Erasing index 0 shifts the rest down, so three rounds remove the targets 1, 2 and 3.
        demo["objects"][0]["components"][0]["targets"].erase(0);
        demo["objects"][0]["components"][2]["bottomstatements"].erase(0);
    }
    c.write(dir.path());
    std::ofstream(dir / "scenes/traffic-demo.json") << demo;
    EXPECT_EQ(joined(app::checkContent(dir.path())), "") << "only the build list's gameplay scene plays all 40";
    demo["objects"][0].erase("tag");
    // Opening the file again truncates it, so the untagged version replaces the first one. The
    // rest of the folder stays valid, and the single line must come from this scene.
    std::ofstream(dir / "scenes/traffic-demo.json") << demo;
    const std::vector<std::string> lines = app::checkContent(dir.path());
    ASSERT_EQ(lines.size(), 1u) << joined(lines);
    EXPECT_NE(lines[0].find("scenes/traffic-demo.json: /Manager: field \"tag\""), std::string::npos) << "its tags are checked all the same";
}

TEST(ContentCheck, ASecondManagerAndTheCameraItTookAreBothNamed) {
    TempDir dir;
    Content c;
    // One changed tag breaks two rules: a camera listed by the manager is not tagged MainCamera,
    // and the scene has a second manager. Overview keeps its MainCamera tag, so the walking form
    // adds no third line.
    c.camera()["tag"] = "manager";
    c.write(dir.path());
    const std::vector<std::string> lines = app::checkContent(dir.path());
    ASSERT_EQ(lines.size(), 2u) << joined(lines);
    // The controller's list first (its object comes first in the file), then the tag itself.
    EXPECT_NE(lines[0].find("scenes/gameplay.json: /RobotCamera: field \"tag\": tagged \"manager\", but levelmanager field \"cameras\"[0]"),
              std::string::npos)
        << lines[0];
    // Manager is object 0 and counts as the first, so the later object is the one reported and the
    // line names both.
    EXPECT_NE(lines[1].find("scenes/gameplay.json: /RobotCamera: field \"tag\": a second object tagged \"manager\" (the first is /Manager)"),
              std::string::npos)
        << lines[1];
}

TEST(ContentCheck, EveryProblemOfEveryFileIsPrinted) {
    TempDir dir;
    Content c;
    c.manager(0)["targets"].erase(0);                                        // a rule in gameplay
    // write() creates no walker.json, so the controller's name leads to no file.
    c.robot()["components"][0]["controller"] = "walker";                     // a named file in gameplay
    c.mainmenu["objects"][0]["components"][0]["type"] = "Kamera";            // the loader, in another scene
    c.write(dir.path());
    // Written after the fixture, which would otherwise replace it with the valid splash scene.
    std::ofstream(dir / "scenes/splash.json") << "[";                        // and a third file
    const std::vector<std::string> lines = app::checkContent(dir.path());
    // Four faults in three scenes give four lines: the check goes on after a problem, within a
    // scene and across scenes. The scenes come as gameplay, mainmenu, splash. Within gameplay the
    // missing animator file comes before the short array, although Manager stands ahead of the
    // robot in the file.
    ASSERT_EQ(lines.size(), 4u) << joined(lines);
    EXPECT_NE(lines[0].find("animators/walker.json"), std::string::npos) << joined(lines);
    EXPECT_NE(lines[1].find("\"targets\": 39 entries"), std::string::npos) << joined(lines);
    EXPECT_NE(lines[2].find("scenes/mainmenu.json: /Camera"), std::string::npos) << joined(lines);
    EXPECT_NE(lines[3].find("scenes/splash.json: syntax error"), std::string::npos) << joined(lines);
}

struct ExitCase {
    const char* label;
    bool broken;
    bool folderExists;
    // 0 when nothing is wrong, 1 when the content has problems, 2 when there is no folder to
    // check.
    int exitCode;
    bool printsLines;
};

class ContentCheckExit : public ::testing::TestWithParam<ExitCase> {};

// Goes through runContentCheck, the whole command, while the tests above call checkContent for its
// list of lines.
TEST_P(ContentCheckExit, ExitCodeAndOutput) {
    const ExitCase& c = GetParam();
    TempDir dir;
    Content content;
    if (c.broken) content.manager(0)["targets"].erase(0);
    // When skipped, the temporary directory exists but its "content" subfolder does not, which is
    // the path the options name.
    if (c.folderExists) content.write(dir / "content");
    app::Options o;
    o.validateContent = true;
    o.contentDir = (dir / "content").string();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app::runContentCheck(o), c.exitCode);
    // Fetching the text also ends the capture, so failures reported after these two lines print as
    // usual.
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Compares only whether something was printed; the wording of the lines is covered by the
    // tests above.
    EXPECT_EQ(!out.empty(), c.printsLines) << out;
    // A missing folder is told on stderr and leaves stdout empty, so a reader of stdout gets
    // nothing but content problems.
    if (c.folderExists) EXPECT_EQ(err, "") << "problems go to stdout, one per line";
    else EXPECT_NE(err.find("no content folder at"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Runs, ContentCheckExit,
                         ::testing::Values(ExitCase{"clean content", false, true, 0, false},
                                           ExitCase{"a problem", true, true, 1, true},
                                           ExitCase{"no such folder", false, false, 2, false}),
                         testsupport::NameFromLabel{});

}  // namespace
