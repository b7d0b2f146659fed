// Writes the disk refuses after the store opened (a full disk, a file gone read-only) are
// held in memory, read back, tried again and saved when the disk takes them again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>

#include "platform/services/log.h"
#include "platform/store/private_mount.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Caps the size any file of this process may grow to, as a full disk would: a write past it
// fails (EFBIG) instead of killing the process. Lifted again when it goes.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes) {
        previousSignal_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        // Only the soft limit changes. The hard limit is copied from the old value, because an
        // unprivileged process that lowers it cannot raise it again, and lift() must be able to
        // restore the limit.
        rlimit cap = previous_;
        cap.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &cap) == 0;
    }
    ~FileSizeCap() { lift(); }
    void lift() {
        // A second call does nothing, so a test may lift the cap early and leave the destructor to
        // run as usual.
        if (!active_) return;
        // The limit goes back before the signal does. In the other order, a write in between could
        // still meet the cap while SIGXFSZ had its default action, which ends the process.
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousSignal_);
        active_ = false;
    }
    bool active() const { return active_; }

private:
    rlimit previous_{};
    sighandler_t previousSignal_ = SIG_DFL;
    bool active_ = false;
};

TEST(SqliteStoreRetry, AWriteToAFullDiskIsHeldAndSavedWhenTheDiskHasRoomAgain) {
    TempDir dir;
    {
        auto store = SqliteStore::open(dir.path());
        store->setInt("Cash", 100);
        // A key the refused write never touches. It is read again after the reopen to show that
        // holding one write costs the others nothing.
        store->setInt("unlockedlevels", 3);
        // Every file stays as large as it is now: the log cannot take another page.
        FileSizeCap full(fs::file_size(dir / "progress.db-wal"));
        ASSERT_TRUE(full.active());
        store->setInt("Cash", 1100);
        EXPECT_EQ(store->getInt("Cash"), 1100) << "the game reads what it wrote";
        EXPECT_GT(store->failedWrites(), 0u) << "the capped disk took the write after all";
        // A second store loads from the file and not from the first one's memory, so it still sees
        // the 100 written before the cap.
        EXPECT_EQ(SqliteStore::open(dir.path())->getInt("Cash"), 100) << "not on disk yet";
        // The store closes at the brace below and makes its last attempt there, so the cap has to
        // be gone by then.
        full.lift();
    }  // at exit the held write is tried once more
    auto reopened = SqliteStore::open(dir.path());
    EXPECT_EQ(reopened->getInt("Cash"), 1100);
    EXPECT_EQ(reopened->getInt("unlockedlevels"), 3);
}

TEST(SqliteStoreRetry, ADiskThatFillsUpHoldsWritesUntilThereIsRoomAgain) {
    TempDir dir;
    IN_PRIVATE_TMPFS(dir.path(), "size=256k", [&] {
        // The store gets a subfolder of its own, apart from the filler, which is removed later to
        // make room.
        auto store = SqliteStore::open(dir / "data");
        double clock = 0.0;
        store->setClock([&] { return clock; });
        store->setInt("Cash", 100);
        // Fill every free block of the small disk.
        {
            std::ofstream filler(dir / "filler", std::ios::binary);
            const std::string block(4096, 'f');
            // Each block is flushed at once, so the loop ends at the block that does not fit
            // instead of leaving it in the stream's buffer. At 4096 bytes a block, 256 KiB holds
            // at most 64 of them.
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
            }
        }
        store->setInt("Cash", 1100);
        EXPECT_EQ(store->getInt("Cash"), 1100);
        EXPECT_EQ(store->status().saving, StoreStatus::Saving::Retrying);
        EXPECT_NE(store->status().problem.find("full"), std::string::npos) << store->status().problem;
        fs::remove(dir / "filler");
        // The store reads time from the test's clock, so moving it by one retry interval makes the
        // held write due without any real waiting.
        clock += SqliteStore::kRetrySeconds;
        store->retryIfDue();
        EXPECT_EQ(store->status().saving, StoreStatus::Saving::Saved);
        EXPECT_EQ(SqliteStore::open(dir / "data")->getInt("Cash"), 1100);
    });
}

// A store with the test seams: a clock the test moves and a disk the test fills.
struct Refusing {
    // Declared first, so the folder exists before the store opens in it and is removed only after
    // the store is gone. TempDir can't be copied or moved, so neither can this struct, and the
    // callbacks below rely on that because they keep its address.
    TempDir dir;
    std::unique_ptr<SqliteStore> store = SqliteStore::open(dir.path());
    double clock = 100.0;
    bool full = false;
    int tries = 0;  // write transactions that reached the disk's door
    std::vector<StoreWrite> writes;

    Refusing() {
        store->setClock([this] { return clock; });
        // Answering true refuses the transaction. Refused and accepted tries both count, so a test
        // can tell a store that waited from one that tried and failed.
        store->setWriteRefusal([this] {
            ++tries;
            return full;
        });
        store->setWriteObserver([this](const StoreWrite& w) { writes.push_back(w); });
    }
    // What another look at the file finds.
    std::unique_ptr<SqliteStore> onDisk() const { return SqliteStore::open(dir.path()); }
};

// Collects the engine's diagnostics for the test's duration.
struct Diagnostics {
    std::vector<std::string> lines;
    Diagnostics() {
        diag::setObserver([this](diag::Severity, std::string_view, std::string_view m) { lines.emplace_back(m); });
    }
    // The observer holds this object's address, so it is cleared before lines is destroyed.
    ~Diagnostics() { diag::setObserver(nullptr); }
};

TEST(SqliteStoreRetry, HeldWritesAreReadBackAndLandOnTheFirstTryAfterTheDiskRecovers) {
    Refusing r;
    r.store->setInt("Cash", 100);
    ASSERT_EQ(r.store->status().saving, StoreStatus::Saving::Saved);
    r.full = true;
    r.store->setInt("Cash", 1100);
    EXPECT_EQ(r.store->getInt("Cash"), 1100);
    EXPECT_EQ(r.store->status().saving, StoreStatus::Saving::Retrying);
    EXPECT_NE(r.store->status().problem.find(r.store->file().string()), std::string::npos) << r.store->status().problem;
    EXPECT_NE(r.store->status().problem.find("full"), std::string::npos) << r.store->status().problem;
    EXPECT_EQ(r.store->status().held, 1u);
    EXPECT_EQ(r.onDisk()->getInt("Cash"), 100);

    // More writes while it refuses wait for the next try instead of each knocking on the disk.
    const int triesBefore = r.tries;
    r.store->setFloat("music", 0.5f);
    // Held writes are kept by key. Cash 1100 is already held, music makes two, this delete
    // replaces the Cash entry, and the 1200 replaces the delete, so the count stays at 2.
    r.store->deleteKey("Cash");
    r.store->setInt("Cash", 1200);
    EXPECT_EQ(r.tries, triesBefore);
    EXPECT_EQ(r.store->status().held, 2u) << "the newest value of each key";
    EXPECT_FLOAT_EQ(r.store->getFloat("music"), 0.5f);

    // The clock stops 0.1 s short of the interval, then moves 0.2 s to land 0.1 s past it. Neither
    // check sits on the exact boundary, where rounding could decide the result.
    r.clock += SqliteStore::kRetrySeconds - 0.1;
    r.store->retryIfDue();
    EXPECT_EQ(r.tries, triesBefore) << "not due yet";
    r.clock += 0.2;
    r.store->retryIfDue();
    EXPECT_EQ(r.tries, triesBefore + 1);
    EXPECT_EQ(r.store->status().saving, StoreStatus::Saving::Retrying) << "still full";

    r.full = false;
    r.clock += SqliteStore::kRetrySeconds;
    r.store->retryIfDue();
    EXPECT_EQ(r.store->status().saving, StoreStatus::Saving::Saved);
    EXPECT_TRUE(r.store->status().problem.empty());
    EXPECT_EQ(r.store->status().held, 0u);
    // Two keys landed, but the disk came back once. The count is of recoveries, not of writes
    // saved.
    EXPECT_EQ(r.store->status().recoveries, 1u);
    auto disk = r.onDisk();
    EXPECT_EQ(disk->getInt("Cash"), 1200);
    EXPECT_FLOAT_EQ(disk->getFloat("music"), 0.5f);
    r.store->retryIfDue();
    // The two tries are the one that found the disk still full and the one that saved. The last
    // call adds none.
    EXPECT_EQ(r.tries, triesBefore + 2) << "nothing held, nothing tried";
}

TEST(SqliteStoreRetry, TheObserverHearsWhichWritesLandedAndWhenHeldOnesLandLater) {
    Refusing r;
    r.store->setInt("Gun", 1);
    r.full = true;
    r.store->setInt("Cash", 7);
    r.store->setInt("Cash", 8);
    r.full = false;
    r.clock += SqliteStore::kRetrySeconds;
    r.store->retryIfDue();
    r.store->setInt("Gun", 2);
    // Gun lands at once (1), Cash 7 and 8 are each reported as held (2), the retry lands Cash 8
    // (1), and Gun 2 lands directly (1), which makes five.
    ASSERT_EQ(r.writes.size(), 5u);
    auto is = [](const StoreWrite& w, const char* key, int value, bool landed, bool retried) {
        return w.key == key && w.intValue == value && w.landed == landed && w.retried == retried;
    };
    EXPECT_TRUE(is(r.writes[0], "Gun", 1, true, false));
    EXPECT_TRUE(is(r.writes[1], "Cash", 7, false, false));
    EXPECT_TRUE(is(r.writes[2], "Cash", 8, false, false));
    EXPECT_TRUE(is(r.writes[3], "Cash", 8, true, true)) << "only the newest value of a key is written";
    EXPECT_TRUE(is(r.writes[4], "Gun", 2, true, false));
}

TEST(SqliteStoreRetry, OneLineWhenSavingStopsAndOneWhenItComesBack) {
    Refusing r;
    // Created after the store is open, so lines logged while opening are not counted.
    Diagnostics diagnostics;
    r.full = true;
    // Each round writes a new value and also makes a retry due, so the refusals pile up. The
    // single line must come from the change of state, not from each failure.
    for (int i = 0; i < 20; ++i) {
        r.store->setInt("Cash", i);
        r.clock += SqliteStore::kRetrySeconds;
        r.store->retryIfDue();
    }
    ASSERT_EQ(diagnostics.lines.size(), 1u);
    EXPECT_NE(diagnostics.lines[0].find(r.store->file().string()), std::string::npos) << diagnostics.lines[0];
    r.full = false;
    r.clock += SqliteStore::kRetrySeconds;
    r.store->retryIfDue();
    ASSERT_EQ(diagnostics.lines.size(), 2u);
    EXPECT_NE(diagnostics.lines[1].find("saved again"), std::string::npos) << diagnostics.lines[1];
}

TEST(SqliteStoreRetry, HeldWritesAreTriedOnceMoreAtExit) {
    Refusing r;
    r.full = true;
    r.store->setInt("unlockedlevels", 9);
    r.store->deleteKey("nothing");
    r.full = false;
    // The clock has not moved since the refusal, so no retry is due. The destructor must try
    // without waiting for the interval.
    r.store.reset();
    EXPECT_EQ(r.onDisk()->getInt("unlockedlevels"), 9);
}

TEST(SqliteStoreRetry, ADeleteHeldWhileTheDiskRefusesLandsAsADelete) {
    Refusing r;
    r.store->setInt("costgun1", 500);
    r.full = true;
    // The delete must be held as an entry of its own. Merely forgetting the key in memory would
    // let the old row come back at the next open.
    r.store->deleteKey("costgun1");
    EXPECT_FALSE(r.store->hasKey("costgun1"));
    EXPECT_TRUE(r.onDisk()->hasKey("costgun1"));
    r.full = false;
    r.clock += SqliteStore::kRetrySeconds;
    r.store->retryIfDue();
    EXPECT_FALSE(r.onDisk()->hasKey("costgun1"));
}

TEST(SqliteStoreRetry, AStoreInMemoryReportsSavingOffWithItsReason) {
    TempDir dir;
    // A plain file stands where a parent folder is needed, so the data folder can't be created and
    // the store falls back to memory.
    testing::writeFile(dir / "not-a-folder", "x");
    std::string notice;
    auto store = SqliteStore::open(dir / "not-a-folder/data", &notice);
    std::vector<StoreWrite> writes;
    store->setWriteObserver([&](const StoreWrite& w) { writes.push_back(w); });
    EXPECT_EQ(store->status().saving, StoreStatus::Saving::Off);
    EXPECT_EQ(store->status().problem, notice);
    EXPECT_EQ(store->status().startNotice, notice);
    store->setInt("Cash", 3);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_FALSE(writes[0].landed);
    // The value is held as during a refusal, but the state is Off and not Retrying, so
    // retryIfDue() leaves it there.
    EXPECT_EQ(store->status().held, 1u);
    store->retryIfDue();
    EXPECT_EQ(store->status().saving, StoreStatus::Saving::Off) << "nothing is ever written this run";
}

TEST(SqliteStoreRetry, AFileSetAsideIsAStartNoticeAndSavingGoesOn) {
    TempDir dir;
    testing::writeFile(dir / "progress.db", std::string(5000, 'g'));
    std::string notice;
    auto store = SqliteStore::open(dir.path(), &notice);
    EXPECT_EQ(store->status().saving, StoreStatus::Saving::Saved);
    EXPECT_EQ(store->status().startNotice, notice);
    EXPECT_NE(notice.find("progress.db.corrupt-"), std::string::npos) << notice;
    // The first open put a valid file in place of the damaged one, so the next open has nothing to
    // report.
    EXPECT_TRUE(SqliteStore::open(dir.path())->status().startNotice.empty());
}

}  // namespace
}  // namespace platform
