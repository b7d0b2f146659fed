// ControlsFile: controls.json written atomically and read back; a bad file set aside with a
// message and the defaults kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/input/controls_file.h"
#include "support/case_names.h"

namespace {

namespace fs = std::filesystem;
using platform::ControlSettings;
using platform::ControlsFile;

// Both actions carry the same moment mask, 1, so neither may take the other's key. The bad-file
// case that puts Jump on "j" relies on Fire holding it here.
ControlSettings defaults() {
    ControlSettings s;
    s.bindings = platform::InputBindings({
        {"Jump", "Jump", 1, {"space"}, "a"},
        {"Fire", "Fire", 1, {"j"}, "righttrigger"},
    });
    return s;
}

// Gives each test its own empty folder, named by process id and test name, so tests run side by
// side do not see each other's files.
class ControlsFileTest : public ::testing::Test {
protected:
    fs::path dir;
    fs::path file;
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("ironshift-controls-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A set-aside file left by an earlier run with the same process id would upset the count
        // of exactly one, so the folder is emptied first.
        fs::remove_all(dir);
        // A parameterized test's name contains a slash, which adds a folder level. That is why the
        // whole path is created and not just its last part.
        fs::create_directories(dir);
        file = dir / ControlsFile::kFileName;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> out;
        // rfind with position 0 can match at the start of the name alone, so this is a prefix
        // test; whatever follows the dash is left open.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("controls.json.corrupt-", 0) == 0) out.push_back(e.path().filename().string());
        return out;
    }
};

TEST_F(ControlsFileTest, SavedSettingsComeBackOnTheNextRun) {
    ControlSettings s = defaults();
    ASSERT_EQ(s.bindings.bindKey("Jump", "l").result, platform::BindOutcome::Result::Bound);
    ASSERT_EQ(s.bindings.bindPad("Fire", "x").result, platform::BindOutcome::Result::Bound);
    s.mouseLook = true;
    s.rumble = false;
    std::string error;
    ASSERT_TRUE(ControlsFile::save(file, s, &error)) << error;
    EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << "the temporary file is renamed over the old one";

    // Starting from the defaults (Jump on "space", Fire on "righttrigger", rumble on) means the
    // changed values below can only have come from the file.
    ControlSettings read = defaults();
    EXPECT_EQ(ControlsFile::load(file, read), "");
    EXPECT_EQ(read.bindings.find("Jump")->keys, (std::vector<std::string>{"l"}));
    EXPECT_EQ(read.bindings.find("Fire")->pad, "x");
    EXPECT_TRUE(read.mouseLook);
    EXPECT_FALSE(read.rumble);
}

// A missing file is not a bad one: load returns the same empty string as on success and leaves the
// settings it was given alone.
TEST_F(ControlsFileTest, NoFileIsTheDefaultsWithNothingToSay) {
    ControlSettings read = defaults();
    EXPECT_EQ(ControlsFile::load(file, read), "");
    EXPECT_TRUE(read.bindings.isDefault());
    EXPECT_TRUE(read.rumble);
}

TEST_F(ControlsFileTest, AFolderInTheWayIsAFailedSaveWithAReason) {
    // A regular file cannot be renamed over a folder, so the save has to fail, and its message
    // must name the path.
    fs::create_directories(file);  // a folder where the file should go
    std::string error;
    EXPECT_FALSE(ControlsFile::save(file, defaults(), &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

// The label names the test, text is the file's whole content, and says is a fragment the message
// must contain.
struct BadFile {
    const char* label;
    const char* text;
    const char* says;
};

class BadControlsFile : public ControlsFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadControlsFile, IsSetAsideAndTheDefaultsStay) {
    // The temporary stream closes at the end of this statement, so the text is on disk before load
    // opens the file.
    std::ofstream(file) << GetParam().text;
    ControlSettings read = defaults();
    const std::string told = ControlsFile::load(file, read);
    EXPECT_NE(told.find(GetParam().says), std::string::npos) << told;
    EXPECT_EQ(told.find('\n'), std::string::npos) << "one line";
    EXPECT_FALSE(fs::exists(file)) << "renamed, so the next save starts clean";
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(told.find(aside.front()), std::string::npos) << "the message names where it went";
    std::ifstream kept(dir / aside.front());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), GetParam().text) << "kept as it was";
    // Checked even where part of the file was good: the last case reads "rumble": false before its
    // bad "pad", and rumble must still be true.
    EXPECT_TRUE(read.bindings.isDefault());
    EXPECT_TRUE(read.rumble);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadControlsFile,
    ::testing::Values(BadFile{"cut short", R"({"version": 1, "keys": {"Jump": ["l")", "not JSON"},
                      BadFile{"empty", "", "not JSON"},
                      BadFile{"no version", R"({"keys": {}})", "version"},
                      BadFile{"a later version", R"({"version": 9})", "version 9"},
                      BadFile{"rumble as text", R"({"version": 1, "rumble": "yes"})", "\"rumble\""},
                      BadFile{"a key no keyboard has", R"({"version": 1, "keys": {"Jump": ["warp"]}})", "\"warp\""},
                      BadFile{"two actions on one key", R"({"version": 1, "keys": {"Jump": ["j"]}})", "\"j\""},
                      BadFile{"the rumble flag alone is still read whole", R"({"version": 1, "rumble": false, "pad": 3})",
                              "\"pad\""}),
    testsupport::NameFromLabel());

TEST_F(ControlsFileTest, AFileThatCannotBeReadIsSetAsideToo) {
    // The path exists but yields no text, which separates this from the missing file: it is
    // reported and moved away.
    fs::create_directories(file);  // a folder by the file's name reads as nothing at all
    ControlSettings read = defaults();
    const std::string told = ControlsFile::load(file, read);
    EXPECT_NE(told.find("cannot be read"), std::string::npos) << told;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(read.bindings.isDefault());
}

}  // namespace
