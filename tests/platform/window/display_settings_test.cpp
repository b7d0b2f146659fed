// DisplaySettings: display.json saved and read back, one bad value defaulted, a bad file set aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "platform/window/display_settings.h"
#include "support/case_names.h"

namespace {

namespace fs = std::filesystem;
using platform::DisplaySettings;

// Settings are saved to and loaded from a real file in a temporary folder, and three things are
// checked each time: the load result, the settings that come out and the message for the player. A
// file that parses to an object counts as loaded even when single values had to be replaced. One
// that does not is renamed within the folder and the defaults are used. Each test has its own
// folder, emptied before and removed after, so the tests can count what a load leaves there.
class DisplayFile : public ::testing::Test {
protected:
    fs::path dir;
    fs::path file;
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps tests apart. For a
        // parameterised test the name holds a slash, as in "ReadsBackWhatWasSaved/TheDefaults", so
        // the path is two levels deep and the folder must be made with its parents.
        dir = fs::path(::testing::TempDir()) /
              ("display_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so files from an earlier run could still be here and would upset
        // the tests that look through the folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = DisplaySettings::fileIn(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next load reads it.
    void write(const std::string& text) const { std::ofstream(file, std::ios::trunc) << text; }
    // Reads the bytes as they are, so that a kept file can be compared exactly with what was
    // written.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

struct SavedCase {
    const char* label;
    DisplaySettings settings;
};
class DisplaySaved : public DisplayFile, public ::testing::WithParamInterface<SavedCase> {};

// Starts from the defaults, so a row states only what it changes. The parameter is a plain
// function pointer, which means the lambdas passed in cannot capture anything.
DisplaySettings with(void (*change)(DisplaySettings&)) {
    DisplaySettings s;
    change(s);
    return s;
}

TEST_P(DisplaySaved, ReadsBackWhatWasSaved) {
    ASSERT_TRUE(GetParam().settings.save(file));
    DisplaySettings back;
    back.uiScale = 175;  // whatever was there before is replaced
    std::string message;
    EXPECT_EQ(back.load(file, &message), DisplaySettings::LoadResult::Loaded);
    EXPECT_EQ(message, "");
    // Compares the whole object, so a field that is not written or not read back shows up in the
    // row that changes it.
    EXPECT_EQ(back, GetParam().settings);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << "written through a temporary file, renamed over";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DisplaySaved,
    ::testing::Values(SavedCase{"the defaults", DisplaySettings{}},
                      SavedCase{"vsync off and a cap", with([](DisplaySettings& s) { s.vsync = false, s.frameRateCap = 144; })},
                      SavedCase{"a fixed render scale", with([](DisplaySettings& s) { s.renderScale = 70; })},
                      SavedCase{"the largest UI", with([](DisplaySettings& s) { s.uiScale = 200; })},
                      SavedCase{"the smallest UI", with([](DisplaySettings& s) { s.uiScale = 75; })},
                      SavedCase{"fast graphics", with([](DisplaySettings& s) { s.graphics = platform::GraphicsQuality::Fast; })},
                      SavedCase{"full graphics", with([](DisplaySettings& s) { s.graphics = platform::GraphicsQuality::Full; })},
                      SavedCase{"every accessibility switch turned",
                                with([](DisplaySettings& s) { s.wrapText = false, s.colourBlindPalette = true, s.pauseOnFocusLoss = false; })}),
    testsupport::NameFromLabel{});

// A value of the wrong kind or out of range costs only itself, with a line naming it.
struct ValueCase {
    const char* label;
    const char* json;
    // The complete settings expected, not just the bad value, which shows that the good values
    // beside it were still taken.
    DisplaySettings want;
    const char* mention;  // in the message; empty: no message
};
class DisplayValues : public DisplayFile, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(DisplayValues, EachBadValueTakesItsNearestOrDefault) {
    write(GetParam().json);
    DisplaySettings s;
    std::string message;
    // A bad value does not make the file a bad one: the result is still Loaded, and only the
    // message tells of the replacement.
    EXPECT_EQ(s.load(file, &message), DisplaySettings::LoadResult::Loaded);
    EXPECT_EQ(s, GetParam().want);
    if (*GetParam().mention) {
        EXPECT_NE(message.find(GetParam().mention), std::string::npos) << message;
    } else {
        EXPECT_EQ(message, "");
    }
    EXPECT_TRUE(fs::exists(file)) << "a readable file stays where it is";
}

// A whole number outside the range goes to the nearest allowed one: uiScale 250 becomes 200, 10
// becomes 75, and a cap of 50 becomes 60. A value of the wrong kind falls back to the default, so
// the fraction 1.5 is not rounded. The huge number does not fit in 32 bits and must still end at
// 200 instead of wrapping round. A renderScale of 0 is valid and equals the default, so it gives
// no message.
INSTANTIATE_TEST_SUITE_P(
    Values, DisplayValues,
    ::testing::Values(
        ValueCase{"an empty object", "{}", DisplaySettings{}, ""},
        ValueCase{"automatic render scale", R"({"renderScale": 0})", DisplaySettings{}, ""},
        ValueCase{"UI scale too large", R"({"uiScale": 250, "vsync": false})", with([](DisplaySettings& s) { s.uiScale = 200, s.vsync = false; }),
                  "\"uiScale\" 250"},
        ValueCase{"UI scale too small", R"({"uiScale": 10})", with([](DisplaySettings& s) { s.uiScale = 75; }), "uiScale"},
        ValueCase{"a cap not offered", R"({"frameRateCap": 50})", with([](DisplaySettings& s) { s.frameRateCap = 60; }), "frameRateCap"},
        ValueCase{"a cap past the last", R"({"frameRateCap": 500})", with([](DisplaySettings& s) { s.frameRateCap = 144; }), "frameRateCap"},
        ValueCase{"render scale below half", R"({"renderScale": 20})", with([](DisplaySettings& s) { s.renderScale = 50; }), "renderScale"},
        ValueCase{"a switch as a word", R"({"colourBlindPalette": "yes", "wrapText": false})",
                  with([](DisplaySettings& s) { s.wrapText = false; }), "\"colourBlindPalette\" must be true or false"},
        ValueCase{"graphics chosen", R"({"graphics": "fast"})", with([](DisplaySettings& s) { s.graphics = platform::GraphicsQuality::Fast; }), ""},
        ValueCase{"graphics not offered", R"({"graphics": "ultra", "uiScale": 125})", with([](DisplaySettings& s) { s.uiScale = 125; }),
                  "\"graphics\" must be"},
        ValueCase{"graphics as a number", R"({"graphics": 2})", DisplaySettings{}, "\"graphics\""},
        ValueCase{"a scale as a fraction", R"({"uiScale": 1.5})", DisplaySettings{}, "whole number"},
        ValueCase{"a huge number", R"({"uiScale": 99999999999999})", with([](DisplaySettings& s) { s.uiScale = 200; }), "uiScale"}),
    testsupport::NameFromLabel{});

struct CorruptCase {
    const char* label;
    const char* text;
};
class DisplayCorrupt : public DisplayFile, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(DisplayCorrupt, IsSetAsideAsFoundAndTheDefaultsUsed) {
    write(GetParam().text);
    DisplaySettings s;
    // Set away from the default, so the comparison below proves that a failed load resets the
    // object and does not just leave it alone.
    s.uiScale = 150;
    std::string message;
    EXPECT_EQ(s.load(file, &message), DisplaySettings::LoadResult::SetAside);
    EXPECT_EQ(s, DisplaySettings{});
    EXPECT_FALSE(fs::exists(file));
    fs::path kept;
    // The end of the kept file's name is not fixed, so it is found by how it starts.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("display.json.corrupt-", 0) == 0) kept = e.path();
    ASSERT_FALSE(kept.empty()) << "the bad file is kept for the player to look at";
    EXPECT_EQ(read(kept), GetParam().text);
    // The message must give the full path, so the player can find the file.
    EXPECT_NE(message.find(kept.string()), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    // The next save starts a good file again.
    ASSERT_TRUE(s.save(file));
    EXPECT_EQ(DisplaySettings{}.load(file, &message), DisplaySettings::LoadResult::Loaded);
}

// The cut-off text still holds a readable uiScale of 150, but nothing is rescued from a broken
// file. The array is valid JSON and is refused because settings must be an object.
INSTANTIATE_TEST_SUITE_P(Files, DisplayCorrupt,
                         ::testing::Values(CorruptCase{"cut off", R"({"uiScale": 150, "vsy)"}, CorruptCase{"not JSON", "\x01\x02garbage"},
                                           CorruptCase{"an array", "[1, 2, 3]"}, CorruptCase{"empty", ""}),
                         testsupport::NameFromLabel{});

// A first start has no file yet, so this is a result of its own and not an error to report.
TEST_F(DisplayFile, AMissingFileIsTheDefaultsWithNothingToSay) {
    DisplaySettings s;
    std::string message;
    EXPECT_EQ(s.load(file, &message), DisplaySettings::LoadResult::Missing);
    EXPECT_EQ(s, DisplaySettings{});
    EXPECT_EQ(message, "");
}

// Gives the same result as no file at all, but with a message, since something is there that could
// not be read.
TEST_F(DisplayFile, AFolderInThePlaceOfTheFileIsLeftAlone) {
    fs::create_directories(file);
    DisplaySettings s;
    std::string message;
    EXPECT_EQ(s.load(file, &message), DisplaySettings::LoadResult::Missing);
    EXPECT_TRUE(fs::is_directory(file)) << "nothing of the player's is moved when it is not a bad settings file";
    EXPECT_NE(message.find("cannot read"), std::string::npos) << message;
}

// The two loads run back to back, so a name made from the time in seconds alone could come out the
// same twice and the second file would replace the first. Passing null for the message is allowed.
TEST_F(DisplayFile, TwoBadFilesInOneSecondAreBothKept) {
    write("{");
    DisplaySettings s;
    ASSERT_EQ(s.load(file, nullptr), DisplaySettings::LoadResult::SetAside);
    write("[");
    ASSERT_EQ(s.load(file, nullptr), DisplaySettings::LoadResult::SetAside);
    int kept = 0;
    // Each comparison adds 1 or 0, so this counts the names that start with the prefix.
    for (const auto& e : fs::directory_iterator(dir)) kept += e.path().filename().string().rfind("display.json.corrupt-", 0) == 0;
    EXPECT_EQ(kept, 2);
}

}  // namespace
