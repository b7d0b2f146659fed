// The content hash: the same files give the same hash, whatever order they were made in; any
// change to a byte, a name or the set of files gives another.
#include "app/content_hash.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/store/temp_dir.h"
#include "support/case_names.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::TempDir;

// Writes small content folders into temporary directories and compares their hashes. One test
// builds the same four files in two orders and expects equal results. A table of cases then
// changes one finished folder in different ways, hashing before and after, and each change must
// give a different result. The last test covers a folder that does not exist.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps the bytes as given, without newline translation, since the hash depends on
    // single bytes.
    std::ofstream(file, std::ios::binary) << text;
}

void content(const fs::path& root) {
    write(root / "scenes/gameplay.json", R"({"objects":[]})");
    write(root / "scenes/mainmenu.json", R"({"objects":[{"name":"Menu"}]})");
    write(root / "animators/robot.json", R"({"name":"robot"})");
    write(root / "promotion.json", R"({"titles":[]})");
}

TEST(ContentHash, SameFilesSameHashInAnyOrder) {
    TempDir a, b;
    content(a.path());
    // The same files made the other way round.
    write(b / "promotion.json", R"({"titles":[]})");
    write(b / "animators/robot.json", R"({"name":"robot"})");
    write(b / "scenes/mainmenu.json", R"({"objects":[{"name":"Menu"}]})");
    write(b / "scenes/gameplay.json", R"({"objects":[]})");
    const std::string h = app::contentHash(a.path());
    // A result of 0 from rfind with position 0 means that the text starts with the prefix.
    EXPECT_EQ(h.rfind("fnv1a64:", 0), 0u) << h;
    // The prefix "fnv1a64:" has 8 characters, and the 64-bit value takes 16 more as hexadecimal
    // digits of 4 bits each.
    EXPECT_EQ(h.size(), 8u + 16u);
    EXPECT_EQ(app::contentHash(b.path()), h);
}

struct ChangeCase {
    const char* label;
    std::function<void(const fs::path&)> change;
};

class ContentHashChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ContentHashChange, GivesAnotherHash) {
    TempDir dir;
    content(dir.path());
    const std::string before = app::contentHash(dir.path());
    GetParam().change(dir.path());
    // Both hashes come from the same folder, so its path cannot be what makes them differ.
    EXPECT_NE(app::contentHash(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ContentHashChange,
    ::testing::Values(ChangeCase{"one byte", [](const fs::path& r) { write(r / "scenes/gameplay.json", R"({"objects":[ ]})"); }},
                      ChangeCase{"a space at the end", [](const fs::path& r) { write(r / "promotion.json", R"({"titles":[]} )"); }},
                      ChangeCase{"a file added", [](const fs::path& r) { write(r / "scenes/extra.json", "{}"); }},
                      ChangeCase{"a file removed", [](const fs::path& r) { fs::remove(r / "animators/robot.json"); }},
                      ChangeCase{"a file renamed", [](const fs::path& r) { fs::rename(r / "scenes/mainmenu.json", r / "scenes/menu.json"); }},
                      ChangeCase{"bytes moved between files",
                                 [](const fs::path& r) {
                                     // Moves the closing brace from the end of this file to the
                                     // start of the next. Joined together, the two files hold the
                                     // same bytes as before, so the hash has to take in where each
                                     // file ends and not only the running text.
                                     write(r / "scenes/gameplay.json", R"({"objects":[])");
                                     write(r / "scenes/mainmenu.json", R"(}{"objects":[{"name":"Menu"}]})");
                                 }}),
    testsupport::NameFromLabel{});

// The result is entirely empty, without even the prefix, so a caller can tell a missing folder
// from a hashed one.
TEST(ContentHash, NoFolderNoHash) { EXPECT_EQ(app::contentHash("/nonexistent/ironshift-content"), ""); }

}  // namespace
