// The game run end to end, headless: first scene, trace, bad store, bad content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/type_registry.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "support/case_names.h"

namespace fs = std::filesystem;

namespace {

// A component with a single integer field, registered as "TestMarker", so the content tests can
// misspell the field or overfill it without leaning on a real game type.
struct Marker : platform::Component {
    int value = 0;
};

// Gives each test a folder of its own, named after the process and the test, so that test programs
// running side by side do not share a store. The game runs inside the test process through runGame
// unless a test wraps it in EXPECT_EXIT.
class RunGame : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("ironshift-run-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        // Clears whatever an earlier process with the same number may have left, so each test
        // begins with an empty data folder.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        app::registerAllTypes();
        // SetUp runs before each test, but the registry is shared by the whole process, so the
        // flag makes sure Marker is added only once.
        static bool registered = false;
        if (!registered) {
            registered = true;
            platform::Registry::instance().add<Marker>("TestMarker").field("value", &Marker::value);
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    // The base options for these tests: no window, a fixed number of frames so the run ends by
    // itself, and the store inside the test's folder rather than the player's own.
    app::Options headless(int frames) {
        app::Options o;
        o.headless = true;
        o.frames = frames;
        o.dataDir = (dir / "data").string();
        return o;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(RunGame, StartsTheSplashAndTracesTheSceneLoad) {
    app::Options o = headless(60);
    o.tracePath = (dir / "t.jsonl").string();
    // In a child process: the splash switches the debug log off for the rest of its process.
    EXPECT_EXIT(std::exit(app::runGame(o)), ::testing::ExitedWithCode(0), "");
    // The game ran in a child process, so nothing it changed in memory is visible here. The trace
    // file is how its work reaches the test.
    const std::string trace = read(dir / "t.jsonl");
    EXPECT_NE(trace.find(R"("kind":"scene_load")"), std::string::npos) << trace;
    EXPECT_NE(trace.find(R"("scene":"splash")"), std::string::npos) << trace;
}

TEST_F(RunGame, LevelAndCharacterAreWrittenBeforeTheFirstScene) {
    app::Options o = headless(1);
    o.scene = "mainmenu";
    o.level = 3;
    o.character = 2;
    o.tracePath = (dir / "t.jsonl").string();
    EXPECT_EQ(app::runGame(o), 0);
    const std::string trace = read(dir / "t.jsonl");
    // Positions in the trace stand for order in time: the first write of the chosen level must
    // come before the first scene load, because a scene may read it while it is being built.
    const auto write = trace.find(R"("key":"selectedlevel")");
    ASSERT_NE(write, std::string::npos) << trace;
    EXPECT_LT(write, trace.find(R"("kind":"scene_load")"));
    EXPECT_NE(trace.find(R"("key":"Gun")"), std::string::npos);
}

TEST_F(RunGame, AGarbageStoreIsMovedAsideAndTheGameRuns) {
    // The unnamed stream is destroyed at the end of this statement, which closes the file, so all
    // of its bytes are there when the game opens it.
    std::ofstream(dir / "data" / "progress.db") << std::string(4096, '\x5a');
    ::testing::internal::CaptureStderr();
    app::Options o = headless(5);
    o.scene = "mainmenu";
    EXPECT_EQ(app::runGame(o), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("corrupt"), std::string::npos) << err;
    // The moved file's name has a changing part after the prefix, so the test counts the names
    // that begin with it. Exactly one means a single move, with the bytes kept.
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir / "data"))
        if (e.path().filename().string().find("progress.db.corrupt") == 0) ++kept;
    EXPECT_EQ(kept, 1) << "the bad file is kept, never deleted";
}

TEST_F(RunGame, ABadControlsFileIsSetAsideAndTheGameRunsOnTheDefaultKeys) {
    // The text stops inside an open list, as after a write cut short, so it is not JSON at all
    // rather than JSON with wrong values.
    std::ofstream(dir / "data" / "controls.json") << R"({"version": 1, "keys": {"Jump": [)";
    ::testing::internal::CaptureStderr();
    app::Options o = headless(5);
    o.scene = "mainmenu";
    EXPECT_EQ(app::runGame(o), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Controls file was unusable (not JSON)"), std::string::npos) << err;
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir / "data"))
        if (e.path().filename().string().find("controls.json.corrupt-") == 0) ++kept;
    EXPECT_EQ(kept, 1) << "the bad file is kept, never deleted";
    EXPECT_FALSE(fs::exists(dir / "data" / "controls.json")) << "nothing rewritten until the player changes a control";
}

// The trace's "notice" lines: what the save notice put on screen, in order.
std::vector<std::string> noticesIn(const std::string& trace) {
    std::vector<std::string> out;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        // Only notice lines are parsed; the other lines are passed over as plain text, whatever
        // they hold.
        if (line.find(R"("kind":"notice")") == std::string::npos) continue;
        const auto j = nlohmann::json::parse(line);
        // A null text means the notice was taken down and becomes "(gone)". Otherwise the entry is
        // the tone and the text, such as "info: Saved progress ...", so one string can check both.
        out.push_back(j["text"].is_null() ? "(gone)" : j["tone"].get<std::string>() + ": " + j["text"].get<std::string>());
    }
    return out;
}

TEST_F(RunGame, AStoreSetAsideAtStartIsToldOnScreen) {
    std::ofstream(dir / "data" / "progress.db") << std::string(4096, '\x5a');
    app::Options o = headless(5);
    o.scene = "mainmenu";
    o.tracePath = (dir / "t.jsonl").string();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app::runGame(o), 0);
    ::testing::internal::GetCapturedStderr();
    const auto notices = noticesIn(read(dir / "t.jsonl"));
    // A single entry also means the notice was neither repeated nor taken down within the five
    // frames.
    ASSERT_EQ(notices.size(), 1u);
    // rfind with position 0 can only match at the very beginning, so this tests a prefix: both the
    // tone and the opening words must be right.
    EXPECT_EQ(notices[0].rfind("info: Saved progress could not be read", 0), 0u) << notices[0];
    EXPECT_NE(notices[0].find("progress.db.corrupt-"), std::string::npos) << notices[0];
}

struct SceneCase {
    const char* label;
    const char* scene;
};

// RunGame is already a gtest Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class RunGameInMemory : public RunGame, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(RunGameInMemory, AStoreThatCannotBeUsedIsShownOnScreenAllRun) {
    // A plain file stands where the parent folder should be, so creating the data folder fails
    // whoever runs the test. Taking away permissions would not stop an administrator account.
    std::ofstream(dir / "not-a-folder") << "x";
    // A long run, so that a notice that fades after a while would show up as a second entry,
    // "(gone)".
    app::Options o = headless(600);
    o.dataDir = (dir / "not-a-folder" / "data").string();
    o.scene = GetParam().scene;
    o.tracePath = (dir / "t.jsonl").string();
    // In a child process (which keeps its stderr): the menu may switch the debug log off for good.
    EXPECT_EXIT(std::exit(app::runGame(o)), ::testing::ExitedWithCode(0), "");
    const auto notices = noticesIn(read(dir / "t.jsonl"));
    ASSERT_EQ(notices.size(), 1u) << "shown from the first frame and never taken down";
    EXPECT_EQ(notices[0].rfind("trouble: Cannot create " + o.dataDir, 0), 0u) << notices[0];
    EXPECT_NE(notices[0].find("will not be saved this run"), std::string::npos) << notices[0];
}

INSTANTIATE_TEST_SUITE_P(Scenes, RunGameInMemory,
                         ::testing::Values(SceneCase{"the main menu", "mainmenu"}, SceneCase{"play", "gameplay"}),
                         testsupport::NameFromLabel());

TEST_F(RunGame, ContentWithAnUnknownFieldFailsNamingFileObjectAndField) {
    fs::create_directories(dir / "content" / "scenes");
    // The field name "valeu" is misspelled on purpose: the type is known and only the field is
    // not. The file takes the place of the splash scene, which is the one loaded when no scene is
    // chosen, and the error must give the path through the object names, /Canvas/Panel.
    std::ofstream(dir / "content" / "scenes" / "splash.json")
        << R"({"objects":[{"name":"Canvas","children":[{"name":"Panel","components":[{"type":"TestMarker","valeu":1}]}]}]})";
    app::Options o = headless(5);
    o.contentDir = (dir / "content").string();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app::runGame(o), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("scenes/splash.json"), std::string::npos) << err;
    EXPECT_NE(err.find("/Canvas/Panel"), std::string::npos) << err;
    EXPECT_NE(err.find("valeu"), std::string::npos) << err;
}

TEST_F(RunGame, AnInputScriptThatCannotBeReadIsOneLineAndExitTwo) {
    fs::create_directories(dir / "a-folder");
    // Two ways to be unreadable: a path that does not exist, and a folder, which exists but has no
    // text to read. Both must give the same message, with exit code 2 where bad content gives 1.
    for (const fs::path& script : {dir / "no-such-script.txt", dir / "a-folder"}) {
        app::Options o = headless(5);
        o.scene = "mainmenu";
        o.inputScript = script.string();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(app::runGame(o), 2) << script;
        // Fetching the captured text also ends the capture, which must happen before the next
        // round starts another.
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("bad input script: " + script.string() + ": cannot read the input script"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST_F(RunGame, ANumberBeyondRangeInContentIsOneLineNotAnAbort) {
    fs::create_directories(dir / "content" / "scenes");
    std::ofstream(dir / "content" / "scenes" / "splash.json")
        << R"({"objects":[{"name":"Canvas","children":[{"name":"Panel","components":[{"type":"TestMarker","value":1e400}]}]}]})";
    app::Options o = headless(5);
    o.contentDir = (dir / "content").string();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app::runGame(o), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("scenes/splash.json: /Canvas/Panel: TestMarker field \"value\": the number 1e400 is out of range"),
              std::string::npos)
        << err;
}

TEST_F(RunGame, APromotionListWithANumberBeyondRangeLeavesTheAdvertsBlankAndTheGameRuns) {
    fs::create_directories(dir / "content" / "scenes");
    // A valid, nearly empty scene, so that the promotion list is the only faulty file.
    std::ofstream(dir / "content" / "scenes" / "splash.json") << R"({"objects":[{"name":"Empty"}]})";
    std::ofstream(dir / "content" / "promotion.json") << R"({"titles":[{"name":"A","tagline":"t","colors":[1e400]}]})";
    app::Options o = headless(5);
    o.contentDir = (dir / "content").string();
    ::testing::internal::CaptureStderr();
    // The same number that stops the run when it is in a scene is only reported here: the game
    // plays on without its adverts and exits with 0, after one line on stderr.
    EXPECT_EQ(app::runGame(o), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("promotion.json: titles[0].colors[0]: the number 1e400 is out of range"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(RunGame, AnUnknownSceneIsAClearFailure) {
    app::Options o = headless(5);
    o.scene = "no-such-scene";
    ::testing::internal::CaptureStderr();
    // Only a nonzero code is asked for, together with a message that names the scene.
    EXPECT_NE(app::runGame(o), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("no-such-scene"), std::string::npos);
}

}  // namespace
