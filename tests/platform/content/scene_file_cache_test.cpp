// Scene files read again: the same bytes give the scene parsed and checked the last time, a
// changed file is read afresh, and a bad file gives the very message a fresh library gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/content_library.h"
#include "support/case_names.h"
#include "support/probe.h"

using namespace platform;

namespace {

// Writes small scene files to a temporary folder and loads them through ContentLibrary to pin down
// when a parsed scene may be reused. A test makes its folder, writes scenes/s.json, then calls
// parseFile and, if that gave no error, check. Reading the file a second time with the same
// library exercises what it kept; a second library on the same folder gives the answer without
// that history. An empty message means the file was accepted.
std::filesystem::path freshFolder() {
    // The test's name keeps folders apart. For a parameterized test that name contains a slash, so
    // this becomes a nested path, which create_directories below builds level by level.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                      ("scene_file_cache_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left by an earlier run would otherwise still be there, and the missing-file test
    // depends on knowing what the folder holds.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    return dir;
}

// Binary mode keeps line ends as given, so the bytes on disk match the text on every platform. The
// stream is a temporary and closes at the end of the statement, so the file is complete before the
// next parse.
void write(const std::filesystem::path& dir, const std::string& text) { std::ofstream(dir / "scenes" / "s.json", std::ios::binary) << text; }

// What loading a file comes to: the read or syntax error, else the check's answer.
std::string verdict(ContentLibrary& lib, const std::string& file = "scenes/s.json") {
    // A scene with a read or syntax error is not handed to check; its own error is the answer.
    std::shared_ptr<ParsedScene> parsed = lib.parseFile(file);
    return parsed->error.empty() ? lib.check(*parsed) : parsed->error;
}

const char* const kScene = R"({"templates":{"coin":{"name":"Coin","components":[{"type":"Probe","label":"c","stepHooks":false}]}},
  "objects":[{"name":"A","components":[{"type":"Probe","label":"a","stepHooks":false}]}]})";

class SceneFileCache : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        testsupport::registerProbeTypes();
        dir = freshFolder();
    }
};

TEST_F(SceneFileCache, TheSameBytesAgainGiveTheSceneCheckedLastTime) {
    write(dir, kScene);
    ContentLibrary lib(dir);
    std::shared_ptr<ParsedScene> first = lib.parseFile("scenes/s.json");
    ASSERT_EQ(lib.check(*first), "");
    std::shared_ptr<ParsedScene> again = lib.parseFile("scenes/s.json");
    // Compares the pointers, not the contents: the second read must hand back the very object that
    // was checked, with its `checked` mark still set.
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->checked);
    ASSERT_EQ(again->localTemplates.count("coin"), 1u);
    EXPECT_EQ(again->localTemplates.at("coin")->root()["name"], "Coin") << "a template kept as text is parsed when used";
    EXPECT_EQ(again->wholeDocument(), nlohmann::json::parse(kScene)) << "the whole file, for tools";
}

TEST_F(SceneFileCache, AChangedFileIsReadAfresh) {
    write(dir, kScene);
    ContentLibrary lib(dir);
    std::shared_ptr<ParsedScene> first = lib.parseFile("scenes/s.json");
    ASSERT_EQ(lib.check(*first), "");
    // One byte differs (same length), then the file is broken.
    std::string renamed = kScene;
    // Swapping three characters for three keeps the file size equal, so a library that compared
    // sizes alone would wrongly return the old scene.
    renamed.replace(renamed.find("\"A\""), 3, "\"B\"");
    write(dir, renamed);
    std::shared_ptr<ParsedScene> changed = lib.parseFile("scenes/s.json");
    EXPECT_NE(changed, first);
    ASSERT_EQ(lib.check(*changed), "");
    EXPECT_EQ(changed->doc["objects"][0]["name"], "B");
    write(dir, R"({"objects":[{"name":"A","components":[{"type":"Probe","labell":"a"}]}]})");
    // The same library has now accepted two versions of this path, and must still report the
    // misspelt field in the third.
    EXPECT_NE(verdict(lib).find("labell"), std::string::npos);
}

TEST_F(SceneFileCache, AFileThatGoesAwayIsReportedMissing) {
    write(dir, kScene);
    ContentLibrary lib(dir);
    ASSERT_EQ(verdict(lib), "");
    std::filesystem::remove(dir / "scenes" / "s.json");
    // The library still knows a good scene for this path, but a file that can't be read must not
    // be answered from it.
    EXPECT_NE(verdict(lib).find("cannot read the file"), std::string::npos);
}

// Every kind of fault the loader reports, read twice by one library (the second time from
// what it kept) and once by a library that never saw the file: three equal messages.
struct BadFile {
    // The label becomes the test's name through NameFromLabel, and `mentions` is a piece the
    // message must contain, not the whole of it.
    const char* label;
    std::string text;
    const char* mentions;
};

class SceneFileCacheFaults : public ::testing::TestWithParam<BadFile> {
protected:
    void SetUp() override { testsupport::registerProbeTypes(); }
};

// The piece of text is looked for first, so three equal but empty or unrelated messages can't
// pass. After that the comparisons are exact.
TEST_P(SceneFileCacheFaults, ReadAgainGivesTheFreshMessage) {
    const std::filesystem::path dir = freshFolder();
    write(dir, GetParam().text);
    ContentLibrary kept(dir);
    const std::string first = verdict(kept);
    ASSERT_NE(first.find(GetParam().mentions), std::string::npos) << first;
    EXPECT_EQ(verdict(kept), first);
    ContentLibrary fresh(dir);
    EXPECT_EQ(verdict(fresh), first);
}

// Gives brackets nested to the asked depth, with nothing inside: nested(2) is "[[]]".
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The depth of 1022 is chosen to land just over the limit of 1024. Counted from the template's own
// brace, the template, its component array and the component add three levels, giving 1025;
// counted from the top of the file it is 1027. In the template named twice, just the second
// definition has the bad field, so the message shows that the later one is looked at.
INSTANTIATE_TEST_SUITE_P(
    SceneFileCache, SceneFileCacheFaults,
    ::testing::Values(BadFile{"syntax", "{\"objects\":[\n{\"name\":\"A\",}]}", "syntax error at line 2"},
                      BadFile{"syntax inside a template", "{\"templates\":{\"t\":{\"name\":\"T\",\n\"components\":[}]}},\"objects\":[]}",
                              "syntax error"},
                      BadFile{"number out of range", R"({"objects":[{"name":"A","position":[1e999,0,0]}]})", "out of range"},
                      BadFile{"nested too deep", R"({"objects":[{"name":"A","components":[{"type":"Probe","list":)" + nested(2000) + "}]}]}",
                              "nested deeper"},
                      BadFile{"number out of range inside a template",
                              R"({"templates":{"t":{"name":"T","position":[0,1e999,0]}},"objects":[]})", "(template \"t\"): /T: field \"position\"[1]"},
                      BadFile{"template nested too deep",
                              R"({"templates":{"t":{"name":"T","components":[{"type":"Probe","list":)" + nested(1022) + "}]}},\"objects\":[]}",
                              "nested deeper than 1024"},
                      BadFile{"a template named twice", R"({"templates":{"t":{"name":"A"},"t":{"name":"B","labell":1}},"objects":[]})",
                              "labell"},
                      BadFile{"a control character in a top-level key", "{\"templates\":{},\"obj\x01\":[]}", "syntax error"},
                      BadFile{"unknown field in a template", R"({"templates":{"t":{"name":"T","components":[{"type":"Probe","labell":"x"}]}},"objects":[]})",
                              "labell"},
                      BadFile{"duplicate id", R"({"objects":[{"name":"A","id":"x"},{"name":"B","children":[{"name":"C","id":"x"}]}]})",
                              "/B/C: field \"id\": duplicate id \"x\" (also on /A)"},
                      BadFile{"unknown type deep down", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Nope"}]}]}]})",
                              "/A/B: component 0: field \"type\": unknown component type \"Nope\""}),
    testsupport::NameFromLabel());

}  // namespace
