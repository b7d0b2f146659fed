// A healthy store this account cannot use (after a run with sudo, a chmod, a read-only
// folder) is kept exactly as it is; the game runs from memory and says what to fix.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/store/detail/store_access.h"
#include "platform/store/private_mount.h"
#include "platform/store/refusing_vfs.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/temp_dir.h"
#include "support/case_names.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Permission bits do not stop root, so these cases only mean something for an ordinary account.
#define SKIP_AS_ROOT()                                                                            \
    if (geteuid() == 0) GTEST_SKIP() << "running as root, where file permissions do not refuse " \
                                        "anything; the decision itself is tested with injected codes"

// Counts the direct entries of a folder, including any side files SQLite keeps there. Setting a
// store aside and starting a fresh one would turn 1 into 2. The iterator throws if the folder does
// not exist.
std::size_t entriesIn(const fs::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

// A store holding some progress, closed (so its log is folded into the file).
void saveProgress(const fs::path& dataDir) {
    auto store = SqliteStore::open(dataDir);
    store->setInt("Cash", 777);
    store->setInt("unlockedlevels", 6);
}

// Puts the saved permissions back when the scope ends, also when an ASSERT returns early. Declare
// it before the store, so that the store is destroyed first and meets the refusal for its whole
// life. Without it, the later reads of the file would be refused too.
struct Restore {
    fs::path path;
    fs::perms perms;
    ~Restore() { fs::permissions(path, perms); }
};

TEST(SqliteStoreAccess, AnUnreadableStoreIsKeptAndTheGameRunsFromMemory) {
    SKIP_AS_ROOT();
    TempDir dir;
    saveProgress(dir.path());
    const fs::path file = dir / "progress.db";
    // Read before the chmod, since mode 0000 would stop the test itself from reading the bytes it
    // compares later.
    const std::string before = testing::readFile(file);
    const std::size_t entries = entriesIn(dir.path());
    std::string notice;
    {
        Restore restore{file, fs::status(file).permissions()};
        ASSERT_EQ(chmod(file.c_str(), 0), 0);
        auto store = SqliteStore::open(dir.path(), &notice);
        EXPECT_FALSE(store->persistent());
        store->setInt("Cash", 5);
        EXPECT_EQ(store->getInt("Cash"), 5) << "play goes on from memory";
    }
    EXPECT_EQ(entriesIn(dir.path()), entries) << "nothing was renamed or added";
    EXPECT_TRUE(testing::readFile(file) == before) << "the file was changed";
    // The notice has to stay on one line.
    EXPECT_EQ(notice.find('\n'), std::string::npos);
    EXPECT_NE(notice.find(file.string()), std::string::npos) << notice;
    EXPECT_NE(notice.find("mode 0000"), std::string::npos) << notice;
    EXPECT_NE(notice.find("chmod u+rw " + file.string()), std::string::npos) << notice;
    // A permission problem must not be described as damage, or the player would think the progress
    // is lost.
    EXPECT_EQ(notice.find("damaged"), std::string::npos) << notice;
    // Opened once the mode is back: 777 shows that the 5 set above lived in memory only.
    auto again = SqliteStore::open(dir.path());
    EXPECT_EQ(again->getInt("Cash"), 777);
}

TEST(SqliteStoreAccess, AReadOnlyStoreShowsItsProgressButSavesNothing) {
    SKIP_AS_ROOT();
    TempDir dir;
    saveProgress(dir.path());
    const fs::path file = dir / "progress.db";
    const std::string before = testing::readFile(file);
    std::string notice;
    {
        Restore restore{file, fs::status(file).permissions()};
        ASSERT_EQ(chmod(file.c_str(), 0444), 0);
        auto store = SqliteStore::open(dir.path(), &notice);
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->getInt("Cash"), 777) << "what the file holds is still read";
        EXPECT_EQ(store->getInt("unlockedlevels"), 6);
        // The write changes the copy in memory, so the next read gives 1777 while the file keeps
        // 777.
        store->setInt("Cash", 1777);
        EXPECT_EQ(store->getInt("Cash"), 1777);
    }
    // Looks for a set-aside name instead of counting entries, so a side file left by reading would
    // not fail the case.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
    EXPECT_TRUE(testing::readFile(file) == before) << "the file was changed";
    EXPECT_NE(notice.find(file.string()), std::string::npos) << notice;
    EXPECT_NE(notice.find("mode 0444"), std::string::npos) << notice;
    // The file can still be read at 0444, so the notice must complain about writing, where the
    // 0000 case is about reading.
    EXPECT_NE(notice.find("cannot write it"), std::string::npos) << notice;
    EXPECT_NE(notice.find("will not be saved"), std::string::npos) << notice;
}

TEST(SqliteStoreAccess, AReadOnlyFolderKeepsItsStoreAndNamesTheFolder) {
    SKIP_AS_ROOT();
    TempDir dir;
    // A subfolder takes the chmod, so the temporary folder around it keeps its own permissions.
    const fs::path data = dir / "data";
    saveProgress(data);
    const std::size_t entries = entriesIn(data);
    std::string notice;
    {
        Restore restore{data, fs::status(data).permissions()};
        // The file keeps its own mode; only the folder refuses. SQLite needs to create journal or
        // log files beside the database to write, so a writable file in such a folder still cannot
        // be saved to.
        ASSERT_EQ(chmod(data.c_str(), 0555), 0);
        auto store = SqliteStore::open(data, &notice);
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->getInt("Cash"), 777) << "the file is still read as it stands";
        store->setInt("Cash", 3);
    }
    EXPECT_EQ(entriesIn(data), entries);
    EXPECT_NE(notice.find("folder " + data.string()), std::string::npos) << notice;
    EXPECT_NE(notice.find("mode 0555"), std::string::npos) << notice;
    // A folder needs the x bit as well, to be entered, so the advice is rwx here and rw for a
    // file.
    EXPECT_NE(notice.find("chmod u+rwx " + data.string()), std::string::npos) << notice;
    EXPECT_EQ(notice.find("damaged"), std::string::npos) << notice;
    auto again = SqliteStore::open(data);
    EXPECT_EQ(again->getInt("Cash"), 777);
}

TEST(SqliteStoreAccess, AFolderThatCannotBeWrittenGetsNoFreshStore) {
    SKIP_AS_ROOT();
    TempDir dir;
    const fs::path data = dir / "data";
    // The folder exists but is empty, so there is no store to read and mode 0555 forbids creating
    // one.
    fs::create_directories(data);
    std::string notice;
    {
        Restore restore{data, fs::status(data).permissions()};
        ASSERT_EQ(chmod(data.c_str(), 0555), 0);
        auto store = SqliteStore::open(data, &notice);
        EXPECT_FALSE(store->persistent());
    }
    // No database and no side file may be left behind by the failed attempt.
    EXPECT_EQ(entriesIn(data), 0u);
    EXPECT_NE(notice.find("folder " + data.string()), std::string::npos) << notice;
    EXPECT_NE(notice.find("mode 0555"), std::string::npos) << notice;
}

TEST(SqliteStoreAccess, AStoreOnAReadOnlyFileSystemIsReadAndLeftAlone) {
    TempDir dir;
    // No skip for root here, since mounting needs root. The body runs in a forked child, so its
    // failures reach this process only as exit code 1, and what it writes lives in the child's own
    // mount.
    IN_PRIVATE_TMPFS(dir.path(), "size=1m", [&] {
        const fs::path data = dir / "data";
        saveProgress(data);
        const std::string before = testing::readFile(data / "progress.db");
        const std::size_t entries = entriesIn(data);
        // Works only because saveProgress has closed its store: Linux refuses to make a file
        // system read-only while a file on it is open for writing. A failed ASSERT leaves just the
        // lambda, and the child then exits with 1.
        ASSERT_TRUE(testing::remountReadOnly(dir.path()));
        std::string notice;
        auto store = SqliteStore::open(data, &notice);
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->getInt("Cash"), 777) << "the file is still read as it stands";
        EXPECT_EQ(entriesIn(data), entries);
        EXPECT_TRUE(testing::readFile(data / "progress.db") == before);
        EXPECT_NE(notice.find((data / "progress.db").string() + " is on a read-only file system"), std::string::npos)
            << notice;
        EXPECT_EQ(notice.find("damaged"), std::string::npos) << notice;
    });
}

// ---- the same refusals made by SQLite's file layer, so they bite whoever runs the test ----

TEST(SqliteStoreAccess, AStoreSqliteMayNotOpenIsNeverSetAside) {
    TempDir dir;
    saveProgress(dir.path());
    const fs::path file = dir / "progress.db";
    const std::string before = testing::readFile(file);
    const std::size_t entries = entriesIn(dir.path());
    std::string notice;
    {
        // Becomes SQLite's default file layer until the scope ends. It must be declared before the
        // store, so the store closes first, and must be gone before the open at the end of the
        // test, which needs the real layer.
        testing::RefusingVfs refusing(testing::RefusingVfs::Refusal::Open);
        auto store = SqliteStore::open(dir.path(), &notice);
        EXPECT_FALSE(store->persistent());
        store->setInt("Cash", 5);
        EXPECT_EQ(store->getInt("Cash"), 5);
    }
    EXPECT_EQ(entriesIn(dir.path()), entries) << "nothing was renamed or added";
    EXPECT_TRUE(testing::readFile(file) == before);
    EXPECT_NE(notice.find(file.string()), std::string::npos) << notice;
    EXPECT_NE(notice.find("will not be saved this run"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("damaged"), std::string::npos) << notice;
    // Being refused is not the same as finding unreadable content, so the wording for that case
    // must not appear either.
    EXPECT_EQ(notice.find("could not be read"), std::string::npos) << notice;
    EXPECT_EQ(SqliteStore::open(dir.path())->getInt("Cash"), 777);
}

TEST(SqliteStoreAccess, AStoreSqliteOpensForReadingOnlyIsReadAndLeftAlone) {
    TempDir dir;
    saveProgress(dir.path());
    const fs::path file = dir / "progress.db";
    const std::string before = testing::readFile(file);
    std::string notice;
    {
        // The file's mode is untouched; the layer hands SQLite a read-only handle although it
        // asked for read and write. The store has to notice this from the connection, not from the
        // permission bits.
        testing::RefusingVfs refusing(testing::RefusingVfs::Refusal::WriteOpen);
        auto store = SqliteStore::open(dir.path(), &notice);
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->getInt("Cash"), 777);
        EXPECT_EQ(store->getInt("unlockedlevels"), 6);
        store->setInt("Cash", 1777);
        EXPECT_EQ(store->getInt("Cash"), 1777);
        // Zero failures together with the 1777 above means the write went to memory without being
        // tried on the file.
        EXPECT_EQ(store->failedWrites(), 0u) << "nothing is tried against a file that refuses writes";
    }
    EXPECT_TRUE(testing::readFile(file) == before);
    EXPECT_NE(notice.find(file.string()), std::string::npos) << notice;
    EXPECT_NE(notice.find("will not be saved this run"), std::string::npos) << notice;
    EXPECT_EQ(SqliteStore::open(dir.path())->getInt("Cash"), 777);
}

// ---- the decision, from injected codes and file-system facts (any account) ----

using detail::OpenVerdict;
using detail::StoreAccess;

// The base for the builders below: the file exists and nothing blocks it. A case that uses it
// unchanged is therefore decided by the codes alone.
StoreAccess healthy() {
    StoreAccess a;
    a.file = "/home/ann/.local/share/ironshift/progress.db";
    a.fileExists = true;
    a.account = "ann";
    return a;
}
// Ownership is worked out by comparing names: "root" against "ann" gives false and leads to chown
// advice, "ann" gives true and leads to chmod advice.
StoreAccess blockedFile(unsigned mode, const char* owner, bool readable) {
    StoreAccess a = healthy();
    a.blocked = a.file;
    a.blockedMode = mode;
    a.blockedOwner = owner;
    a.blockedOwnedByUs = a.blockedOwner == a.account;
    a.blockedReadable = readable;
    return a;
}
// Starts as a blocked file and moves the blame to the parent folder. The file itself counts as
// readable.
StoreAccess blockedFolder(unsigned mode, const char* owner) {
    StoreAccess a = blockedFile(mode, owner, true);
    a.blocked = a.file.parent_path();
    a.blockedIsFolder = true;
    return a;
}
// Mode 0755 owned by ann would allow writing, so only the read-only flag can explain the refusal,
// and it has to win over the folder's details.
StoreAccess readOnlyFileSystem() {
    StoreAccess a = blockedFolder(0755, "ann");
    a.readOnlyFileSystem = true;
    return a;
}
// A folder stands where the database file should be, so it holds no database to protect.
StoreAccess folderInTheWay() {
    StoreAccess a = healthy();
    a.fileIsFolder = true;
    return a;
}

// One row of the decision table: the SQLite code, the system's errno and the facts about the file
// go in, one verdict comes out.
struct Judged {
    const char* label;
    int code;
    int systemErrno;
    StoreAccess access;
    OpenVerdict verdict;
};
// Makes GoogleTest print the label instead of the raw bytes of the struct. It is found by argument
// lookup, so it must stay in the same namespace as Judged.
void PrintTo(const Judged& j, std::ostream* os) { *os << j.label; }

class OpenDecision : public ::testing::TestWithParam<Judged> {};

TEST_P(OpenDecision, OnlyAFileThatIsNotADatabaseIsSetAside) {
    const Judged& j = GetParam();
    EXPECT_EQ(detail::judgeOpenFailure(j.code, j.systemErrno, j.access), j.verdict);
}

// The code alone does not decide. SQLITE_CANTOPEN gives SetAside for a folder in the way, NoAccess
// for EACCES, EPERM or a blocked folder, ReadOnlyFileSystem for EROFS, and Unusable when neither
// errno nor facts explain it. Extended codes count as their base code: SQLITE_CORRUPT_INDEX is
// judged like SQLITE_CORRUPT. A busy, failing or full disk says nothing about the content, so the
// file stays where it is.
INSTANTIATE_TEST_SUITE_P(
    Codes, OpenDecision,
    ::testing::Values(
        Judged{"not a database", SQLITE_NOTADB, 0, healthy(), OpenVerdict::SetAside},
        Judged{"corrupt", SQLITE_CORRUPT, 0, healthy(), OpenVerdict::SetAside},
        Judged{"a corrupt index", SQLITE_CORRUPT_INDEX, 0, healthy(), OpenVerdict::SetAside},
        Judged{"a folder in the way", SQLITE_CANTOPEN, EISDIR, folderInTheWay(), OpenVerdict::SetAside},
        Judged{"permission denied", SQLITE_CANTOPEN, EACCES, blockedFile(0, "ann", false), OpenVerdict::NoAccess},
        Judged{"permission denied as root sees it", SQLITE_CANTOPEN, EACCES, healthy(), OpenVerdict::NoAccess},
        Judged{"not permitted", SQLITE_CANTOPEN, EPERM, healthy(), OpenVerdict::NoAccess},
        Judged{"owned by another account", SQLITE_READONLY, 0, blockedFile(0644, "root", true), OpenVerdict::NoAccess},
        Judged{"a read-only folder", SQLITE_READONLY_DIRECTORY, 0, blockedFolder(0555, "ann"), OpenVerdict::NoAccess},
        Judged{"a folder that cannot take the file", SQLITE_CANTOPEN, ENOENT, blockedFolder(0755, "root"), OpenVerdict::NoAccess},
        Judged{"a read-only file system", SQLITE_CANTOPEN, EROFS, readOnlyFileSystem(), OpenVerdict::ReadOnlyFileSystem},
        Judged{"a read-only file system told by errno only", SQLITE_READONLY, EROFS, healthy(), OpenVerdict::ReadOnlyFileSystem},
        Judged{"cannot open for no reason shown", SQLITE_CANTOPEN, 0, healthy(), OpenVerdict::Unusable},
        Judged{"busy", SQLITE_BUSY, 0, healthy(), OpenVerdict::Unusable},
        Judged{"a disk I/O error", SQLITE_IOERR_READ, EIO, healthy(), OpenVerdict::Unusable},
        Judged{"a full disk", SQLITE_FULL, ENOSPC, healthy(), OpenVerdict::Unusable},
        Judged{"some other error", SQLITE_ERROR, 0, healthy(), OpenVerdict::Unusable}),
    testsupport::NameFromLabel());

// Here the open succeeded but gave a read-only connection, so there is no error code and the facts
// decide alone. With nothing blocked the verdict is Unusable, which still leaves the file in
// place.
TEST(OpenDecision, AStoreOpenedForReadingOnlyIsNeverSetAside) {
    EXPECT_EQ(detail::judgeReadOnlyOpen(blockedFile(0644, "root", true)), OpenVerdict::NoAccess);
    EXPECT_EQ(detail::judgeReadOnlyOpen(readOnlyFileSystem()), OpenVerdict::ReadOnlyFileSystem);
    EXPECT_EQ(detail::judgeReadOnlyOpen(healthy()), OpenVerdict::Unusable);
}

// One notice case, with the whole expected text, so any change of wording in explainUnsaved shows
// up here.
struct Explained {
    const char* label;
    OpenVerdict verdict;
    StoreAccess access;
    std::string expected;
};
void PrintTo(const Explained& e, std::ostream* os) { *os << e.label; }

class UnsavedNotice : public ::testing::TestWithParam<Explained> {};

TEST_P(UnsavedNotice, SaysWhatIsWrongAndHowToFixIt) {
    const Explained& e = GetParam();
    // The last argument stands for SQLite's own message. It appears only in the two notices built
    // from healthy(), where no blocked path gives a better reason.
    EXPECT_EQ(detail::explainUnsaved(e.verdict, e.access, "unable to open database file"), e.expected);
}

// Must match the folder of the path in healthy(), and must stay above kFile, which is built from
// it: these initializers run from top to bottom.
const std::string kDir = "/home/ann/.local/share/ironshift";
const std::string kFile = kDir + "/progress.db";
// Shared by the notices that can name a fix. The two that cannot spell out their own ending.
const std::string kUnsaved = ": progress will not be saved this run; fix with: ";

// The owner picks the fix. blockedFile(0644, "root", true) belongs to another account, so chmod
// would be refused and the advice is sudo chown, on the whole folder so that files beside the
// database are covered. blockedFile(0444, "ann", true) is our own, so chmod u+rw is enough. Modes
// are printed as four octal digits: 0 becomes 0000.
INSTANTIATE_TEST_SUITE_P(
    Messages, UnsavedNotice,
    ::testing::Values(
        Explained{"left owned by root by sudo", OpenVerdict::NoAccess, blockedFile(0644, "root", true),
                  kFile + " is owned by root (mode 0644) and this account (ann) cannot write it" + kUnsaved +
                      "sudo chown -R ann " + kDir},
        Explained{"an unreadable own file", OpenVerdict::NoAccess, blockedFile(0, "ann", false),
                  kFile + " has mode 0000 and this account (ann) cannot read it" + kUnsaved + "chmod u+rw " + kFile},
        Explained{"a read-only own file", OpenVerdict::NoAccess, blockedFile(0444, "ann", true),
                  kFile + " has mode 0444 and this account (ann) cannot write it" + kUnsaved + "chmod u+rw " + kFile},
        Explained{"a read-only own folder", OpenVerdict::NoAccess, blockedFolder(0555, "ann"),
                  "the folder " + kDir + " has mode 0555 and this account (ann) cannot write in it" + kUnsaved +
                      "chmod u+rwx " + kDir},
        Explained{"the folder of another account", OpenVerdict::NoAccess, blockedFolder(0755, "root"),
                  "the folder " + kDir + " is owned by root (mode 0755) and this account (ann) cannot write in it" +
                      kUnsaved + "sudo chown -R ann " + kDir},
        Explained{"refused with nothing to see", OpenVerdict::NoAccess, healthy(),
                  "this account (ann) may not use " + kFile +
                      " (unable to open database file): progress will not be saved this run; see who owns it with: "
                      "ls -la " + kDir},
        Explained{"a read-only file system", OpenVerdict::ReadOnlyFileSystem, readOnlyFileSystem(),
                  kFile + " is on a read-only file system" + kUnsaved +
                      "remount it read-write, or start the game with another data folder"},
        Explained{"unusable", OpenVerdict::Unusable, healthy(),
                  "cannot use " + kFile + " (unable to open database file): progress will not be saved this run"}),
    testsupport::NameFromLabel());

}  // namespace
}  // namespace platform
