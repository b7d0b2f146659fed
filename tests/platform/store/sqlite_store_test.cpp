// The saved store on disk: surviving reopen, and setting damaged files aside.
#include "platform/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <regex>

#include "platform/services/log.h"
#include "platform/store/quick_check.h"
#include "platform/store/temp_dir.h"
#include "support/case_names.h"
#include "support/case_names.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::writeFile;

using testing::quickCheck;

// Checks the store against real files: what a reopen finds, what happens to a file that can't be
// used, and how odd rows are read. Most tests prepare a folder, open a store on it, and then look
// from outside, through a second store, a plain SQLite connection or the folder listing, because
// the first store answers from its own cache. Two parameterised suites carry the variety: one
// damages progress.db before the open, the other inserts raw rows behind the store's back.
// Diagnostics are captured only after that preparation, so the lines counted come from the open
// under test and what follows it.
std::string pragma(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string result;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    // The statement goes before the connection, since sqlite3_close refuses to close while one is
    // open. Finalizing a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// Files in dir whose names start with prefix.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path());
    }
    // A directory listing has no promised order. Sorted, a kept file comes before its own "-shm"
    // and "-wal" companions, and the tests index the result on that basis.
    std::sort(out.begin(), out.end());
    return out;
}

// Collects the engine's diagnostics for the test's duration.
struct DiagCapture {
    std::vector<std::string> lines;
    DiagCapture() {
        diag::setObserver([this](diag::Severity, std::string_view tag, std::string_view message) {
            lines.push_back(std::string(tag) + ": " + std::string(message));
        });
    }
    // The observer points at this object, so it must be gone before lines is.
    ~DiagCapture() { diag::setObserver(nullptr); }
};

TEST(SqliteStore, CreatesTheFileAndFoldersInWalMode) {
    TempDir dir;
    const fs::path dataDir = dir / "nested/data";
    // Filled beforehand to show that a clean open empties the notice and does not just leave it
    // alone.
    std::string notice = "stale";
    auto store = SqliteStore::open(dataDir, &notice);
    EXPECT_TRUE(notice.empty());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->file(), dataDir / "progress.db");
    EXPECT_TRUE(fs::exists(dataDir / "progress.db"));
    // WAL mode is recorded in the database file itself, so a separate connection can report it.
    EXPECT_EQ(pragma(store->file(), "PRAGMA journal_mode"), "wal");
}

TEST(SqliteStore, ValuesSurviveReopen) {
    TempDir dir;
    {
        auto store = SqliteStore::open(dir.path());
        store->setInt("coinsearned", 420);
        store->setInt("selectedlevel", 12);
        store->setFloat("musicvolume", 0.35f);
        // SQLite turns a bound NaN into NULL, so this value comes back only if the store allows
        // for that.
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->setFloat("inf", std::numeric_limits<float>::infinity());
        store->setInt("swapped", 1);
        // The same key changes from int to float. The later kind replaces the earlier one, so
        // getInt below returns its default of -1 and not the old 1.
        store->setFloat("swapped", 9.25f);
        store->setInt("gone", 3);
        store->deleteKey("gone");
        EXPECT_EQ(store->failedWrites(), 0u);
    }
    auto store = SqliteStore::open(dir.path());
    // Nine calls leave six keys: swapped was written twice and counts once, and gone was set and
    // then deleted.
    EXPECT_EQ(store->size(), 6u);
    EXPECT_EQ(store->getInt("coinsearned"), 420);
    EXPECT_EQ(store->getInt("selectedlevel"), 12);
    EXPECT_EQ(store->getFloat("musicvolume"), 0.35f);
    // The default is a real number, so a lost key would give 1.0 and fail the check.
    EXPECT_TRUE(std::isnan(store->getFloat("nan", 1.0f)));
    EXPECT_EQ(store->getFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->getFloat("swapped"), 9.25f);
    EXPECT_EQ(store->getInt("swapped", -1), -1);
    EXPECT_FALSE(store->hasKey("gone"));
}

TEST(SqliteStore, EveryWriteIsOnDiskBeforeTheCallReturns) {
    TempDir dir;
    auto writer = SqliteStore::open(dir.path());
    writer->setInt("Gun", 3);
    // A second connection, opened while the writer is still open, sees the write at once.
    auto reader = SqliteStore::open(dir.path());
    EXPECT_EQ(reader->getInt("Gun"), 3);
    writer->deleteKey("Gun");
    // The first reader keeps the values it loaded when it opened, so seeing the delete takes a new
    // one.
    auto reader2 = SqliteStore::open(dir.path());
    EXPECT_FALSE(reader2->hasKey("Gun"));
}

TEST(SqliteStore, TwoInstancesOnOneFolderShareTheFile) {
    TempDir dir;
    auto a = SqliteStore::open(dir.path());
    auto b = SqliteStore::open(dir.path());
    for (int i = 0; i < 50; ++i) {
        a->setInt("a" + std::to_string(i), i);
        b->setFloat("b" + std::to_string(i), static_cast<float>(i) + 0.5f);
        // Both stores write this key in each round, b last, so the final value is 1000 + 49 =
        // 1049.
        a->setInt("both", i);
        b->setInt("both", 1000 + i);
    }
    // Two connections take turns writing to one file, and neither may lose a write to the other's
    // lock.
    EXPECT_EQ(a->failedWrites() + b->failedWrites(), 0u);
    // Each reads its own cache; the other's writes show after a reopen.
    EXPECT_FALSE(a->hasKey("b0"));
    auto c = SqliteStore::open(dir.path());
    // 50 keys from a, 50 from b and the shared one make 101.
    EXPECT_EQ(c->size(), 101u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(c->getInt("a" + std::to_string(i), -1), i);
        EXPECT_EQ(c->getFloat("b" + std::to_string(i), -1.0f), static_cast<float>(i) + 0.5f);
    }
    EXPECT_EQ(c->getInt("both"), 1049);
    EXPECT_EQ(quickCheck(c->file()), "ok");
}

TEST(SqliteStore, AsideNameCarriesTheLocalTime) {
    const std::string name = SqliteStore::asideName(1'800'000'000);
    // The digits depend on the machine's time zone, so only their shape is checked.
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(progress\.db\.corrupt-\d{8}-\d{6})"))) << name;
    // The stamp goes down to the second, so times one second apart give different names.
    EXPECT_NE(SqliteStore::asideName(1'800'000'000), SqliteStore::asideName(1'800'000'001));
}

// A damaged file of each sort is set aside, kept byte for byte, and the game gets a fresh store.
struct DamagedFile {
    const char* label;
    // Receives the path of progress.db in an empty folder and must leave something there that the
    // store can't open as its own.
    std::function<void(const fs::path& file)> damage;
};

// GoogleTest finds this by name and uses it to print the parameter in its messages.
void PrintTo(const DamagedFile& d, std::ostream* os) { *os << d.label; }

class SqliteStoreDamage : public ::testing::TestWithParam<DamagedFile> {};

// Leaves a filled, closed store behind. When the last connection closes, SQLite normally folds the
// log into the main file and removes it, so the damage then done to progress.db can't be repaired
// from a leftover log.
void fillStore(const fs::path& dataDir) {
    auto store = SqliteStore::open(dataDir);
    // Enough rows for several pages, so cutting the file loses some of them.
    for (int i = 0; i < 400; ++i) store->setInt("a-rather-long-key-name-to-fill-pages-" + std::to_string(i), i);
}

TEST_P(SqliteStoreDamage, IsMovedAsideAndDefaultsLoad) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    GetParam().damage(file);
    // Type and bytes are taken before the open, because the open moves the damaged file away and
    // puts a fresh one under the same name.
    const bool wasDirectory = fs::is_directory(file);
    const std::string damagedBytes = wasDirectory ? std::string() : testing::readFile(file);

    DiagCapture diagnostics;
    std::string notice;
    auto store = SqliteStore::open(dir.path(), &notice);

    const auto kept = filesStartingWith(dir.path(), "progress.db.corrupt-");
    ASSERT_FALSE(kept.empty()) << "damaged file was not kept";
    // The list is sorted, so the first entry is the file itself, ahead of any companions.
    const fs::path keptFile = kept.front();
    EXPECT_TRUE(std::regex_match(keptFile.filename().string(),
                                 std::regex(R"(progress\.db\.corrupt-\d{8}-\d{6})")))
        << keptFile;
    // A directory has no bytes to compare, so its inner folder shows that it was moved whole.
    if (wasDirectory) EXPECT_TRUE(fs::is_directory(keptFile / "inside"));
    else EXPECT_TRUE(testing::readFile(keptFile) == damagedBytes) << "kept file was altered";

    EXPECT_NE(notice.find(keptFile.string()), std::string::npos) << notice;
    EXPECT_EQ(notice.find('\n'), std::string::npos) << "notice is one line";
    ASSERT_FALSE(diagnostics.lines.empty());
    EXPECT_NE(diagnostics.lines.front().find(keptFile.string()), std::string::npos);

    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->size(), 0u);
    EXPECT_EQ(store->getInt("coinsearned", 5), 5);
    store->setInt("coinsearned", 6);
    // Closed before the reopen, so the second open reads a finished file. It must find the 6 and
    // give no notice, which shows that the damage is dealt with once.
    store.reset();

    std::string secondNotice;
    auto reopened = SqliteStore::open(dir.path(), &secondNotice);
    EXPECT_TRUE(secondNotice.empty()) << secondNotice;
    EXPECT_EQ(reopened->getInt("coinsearned"), 6);
    EXPECT_EQ(quickCheck(file), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Damage, SqliteStoreDamage,
    ::testing::Values(
        DamagedFile{"Garbage",
                    [](const fs::path& file) {
                        std::string junk;
                        for (int i = 0; i < 300; ++i) junk += "this is not a database, just words. ";
                        writeFile(file, junk);
                    }},
        DamagedFile{"Truncated",
                    [](const fs::path& file) {
                        fillStore(file.parent_path());
                        // The cut falls inside a page. With ten pages of 4096 bytes, 40960 / 2 +
                        // 100 = 20580, which is five pages and 100 bytes.
                        const auto size = fs::file_size(file);
                        ASSERT_GT(size, 4u * 4096u);
                        fs::resize_file(file, size / 2 + 100);
                    }},
        DamagedFile{"HeaderOnly",
                    [](const fs::path& file) {
                        fillStore(file.parent_path());
                        // An SQLite header is 100 bytes long, so 60 bytes cut it short.
                        fs::resize_file(file, 60);
                    }},
        DamagedFile{"OverwrittenPages",
                    [](const fs::path& file) {
                        fillStore(file.parent_path());
                        // Scribble over the middle of the file, leaving the header intact.
                        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
                        // With the header intact the file still looks like a database, so the
                        // damage shows only when the later pages are examined. The 6000 bytes are
                        // longer than a 4096-byte page and reach into a second one.
                        f.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
                        const std::string junk(6000, '\x5a');
                        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                    }},
        DamagedFile{"DirectoryInTheWay", [](const fs::path& file) { fs::create_directories(file / "inside"); }}),
    testsupport::NameFromLabel());

TEST(SqliteStore, CompanionLogFilesAreKeptWithTheDamagedFile) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    writeFile(file, std::string(5000, 'g'));
    writeFile(dir / "progress.db-wal", "wal bytes");
    writeFile(dir / "progress.db-shm", "shm bytes");
    std::string notice;
    auto store = SqliteStore::open(dir.path(), &notice);
    const auto kept = filesStartingWith(dir.path(), "progress.db.corrupt-");
    ASSERT_EQ(kept.size(), 3u);
    // SQLite looks for a log under the database's own name plus the suffix, so the companions must
    // take the new name to stay with the kept file. Left behind, they would sit beside the fresh
    // progress.db.
    EXPECT_EQ(kept[1].string(), kept[0].string() + "-shm");
    EXPECT_EQ(kept[2].string(), kept[0].string() + "-wal");
    EXPECT_EQ(testing::readLines(kept[2]), std::vector<std::string>{"wal bytes"});
    EXPECT_TRUE(store->persistent());
}

TEST(SqliteStore, RepeatedDamageKeepsEveryCopy) {
    TempDir dir;
    for (int i = 0; i < 3; ++i) {
        // Overwrites the fresh store the previous round left, so each open meets new damage.
        writeFile(dir / "progress.db", "garbage number " + std::to_string(i) + std::string(3000, '#'));
        std::string notice;
        auto store = SqliteStore::open(dir.path(), &notice);
        EXPECT_FALSE(notice.empty());
    }
    // Three corruptions within a second or three: three distinct kept files.
    EXPECT_EQ(filesStartingWith(dir.path(), "progress.db.corrupt-").size(), 3u);
}

TEST(SqliteStore, UnusableFolderRunsFromMemoryWithANotice) {
    TempDir dir;
    writeFile(dir / "not-a-folder", "x");
    DiagCapture diagnostics;
    std::string notice;
    auto store = SqliteStore::open(dir / "not-a-folder/data", &notice);
    EXPECT_FALSE(store->persistent());
    EXPECT_FALSE(notice.empty());
    EXPECT_EQ(notice.find('\n'), std::string::npos);
    EXPECT_FALSE(diagnostics.lines.empty());
    store->setInt("coins", 3);
    EXPECT_EQ(store->getInt("coins"), 3);
    // A store running from memory has no disk to fail, so its writes don't count as failed.
    EXPECT_EQ(store->failedWrites(), 0u);
}

TEST(SqliteStore, ForeignDatabaseIsSetAsideNotMixedIn) {
    TempDir dir;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "progress.db").c_str(), &db), SQLITE_OK);
        // A table with our name but another shape.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string before = testing::readFile(dir / "progress.db");
    std::string notice;
    auto store = SqliteStore::open(dir.path(), &notice);
    EXPECT_FALSE(notice.empty());
    const auto kept = filesStartingWith(dir.path(), "progress.db.corrupt-");
    ASSERT_EQ(kept.size(), 1u) << "a rollback-journal file has no companions to move";
    // Switching a file to WAL rewrites bytes in its header, so the table's shape has to be checked
    // before any such change.
    EXPECT_TRUE(testing::readFile(kept[0]) == before) << "the foreign file was changed before being set aside";
    store->setInt("x", 1);
    EXPECT_EQ(store->failedWrites(), 0u);
}

// A store edited by hand, or written by a later version, may hold numbers past what the game
// reads. Each is read as the nearest value the game can hold (a balance of five billion
// stays as large as it can be, rather than becoming 0), with one line naming the key.
struct RawRow {
    const char* label;
    const char* insert;     // VALUES(...) of one prefs row under key 'k'
    bool present;           // the key is read at all
    bool isInt;             // read as an int (else a float)
    double expected;        // the value read
    bool warned;            // one diagnostic line names the key
};

void PrintTo(const RawRow& r, std::ostream* os) { *os << r.label; }

class SqliteStoreRawValues : public ::testing::TestWithParam<RawRow> {};

TEST_P(SqliteStoreRawValues, ReadsTheNearestValueTheGameCanHold) {
    const RawRow& row = GetParam();
    TempDir dir;
    { auto store = SqliteStore::open(dir.path()); }  // the table, as the game makes it
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "progress.db").c_str(), &db), SQLITE_OK);
        // The row is pasted in as SQL text, which allows kinds and values that the store's own
        // setters would never write.
        const std::string sql = std::string("INSERT INTO prefs(key, kind, value) VALUES") + row.insert;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    DiagCapture diagnostics;
    auto store = SqliteStore::open(dir.path());
    EXPECT_EQ(store->hasKey("k"), row.present);
    if (row.present && row.isInt) {
        // The default differs from the int values expected in the table, so a key that was not
        // read can't pass by chance. The float default of 0.5 below works the same way.
        EXPECT_EQ(store->getInt("k", 12345), static_cast<int>(row.expected));
    } else if (row.present) {
        EXPECT_EQ(store->getFloat("k", 0.5f), static_cast<float>(row.expected));
    }
    int naming = 0;
    for (const std::string& line : diagnostics.lines) naming += line.find("\"k\"") != std::string::npos;
    EXPECT_EQ(naming, row.warned ? 1 : 0) << ::testing::PrintToString(diagnostics.lines);
    // Together with the count above, this rules out any extra line that doesn't name the key.
    EXPECT_EQ(diagnostics.lines.size(), row.warned ? 1u : 0u);
}

// Kind 0 is an int and 1 a float. Cutting to 32 bits would give believable wrong answers:
// 5000000000 would become 705032704, and kind 4294967296 would become 0 and pass for an int, so
// both need checking at full width. Losing precision is not worth a warning: 1e-300 reads as 0 and
// the largest 64-bit integer as the nearest float, both silently.
INSTANTIATE_TEST_SUITE_P(
    Values, SqliteStoreRawValues,
    ::testing::Values(
        RawRow{"the largest int", "('k', 0, 2147483647)", true, true, 2147483647.0, false},
        RawRow{"an int past the top", "('k', 0, 5000000000)", true, true, 2147483647.0, true},
        RawRow{"an int past the bottom", "('k', 0, -5000000000)", true, true, -2147483648.0, true},
        RawRow{"an int at the 64-bit limit", "('k', 0, 9223372036854775807)", true, true, 2147483647.0, true},
        RawRow{"an ordinary float", "('k', 1, 0.25)", true, false, 0.25, false},
        RawRow{"a float too small to hold", "('k', 1, 1e-300)", true, false, 0.0, false},
        RawRow{"a float past the top", "('k', 1, 1e300)", true, false, std::numeric_limits<float>::max(), true},
        RawRow{"a float past the bottom", "('k', 1, -1e300)", true, false, -std::numeric_limits<float>::max(), true},
        RawRow{"a float key holding a huge integer", "('k', 1, 9223372036854775807)", true, false, 9223372036854775807.0, false},
        RawRow{"a kind past int", "('k', 4294967296, 5)", false, true, 0.0, true},
        RawRow{"an unknown kind", "('k', 7, 5)", false, true, 0.0, true},
        RawRow{"an int stored as text", "('k', 0, '12')", false, true, 0.0, true}),
    testsupport::NameFromLabel());

}  // namespace
}  // namespace platform
