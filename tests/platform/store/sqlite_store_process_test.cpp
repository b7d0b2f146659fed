// The saved store shared with another process, and killed with SIGKILL mid-write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/services/log.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/quick_check.h"
#include "platform/store/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

using testing::quickCheck;

// A forked child: never returns into the test framework, and skips its exit handlers.
[[noreturn]] void childExit(int code) { _exit(code); }

// Turns the child's end into one number: its exit code, or 128 plus the signal that ended it, so
// SIGKILL (9) gives 137. It gives -1 when the wait itself fails.
int waitExitCode(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

TEST(SqliteStoreProcesses, ConcurrentWritersInTwoProcessesAllLand) {
    TempDir dir;
    constexpr int kWrites = 150;
    // A starting gate: the child blocks on this pipe until the parent has opened its stores, so
    // that the writes overlap.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    // Fork before this process opens the file: an SQLite connection must not cross a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With its own copy of the write end closed, the child's read ends with 0 if the parent
        // dies, and it exits with 3 instead of hanging.
        close(go[1]);
        char c;
        if (read(go[0], &c, 1) != 1) childExit(3);
        auto store = SqliteStore::open(dir.path());
        if (!store->persistent()) childExit(2);
        for (int i = 0; i < kWrites; ++i) {
            store->setInt("child" + std::to_string(i), i);
            store->setInt("shared", i);
        }
        // Ends the process without running the store's destructor, so the child's writes must
        // survive without an orderly close.
        childExit(store->failedWrites() == 0 ? 0 : 1);
    }
    close(go[0]);
    auto a = SqliteStore::open(dir.path());
    // A second connection in the same process, which makes three writers with the child.
    auto b = SqliteStore::open(dir.path());
    ASSERT_EQ(write(go[1], "g", 1), 1);
    close(go[1]);
    for (int i = 0; i < kWrites; ++i) {
        a->setInt("a" + std::to_string(i), i);
        b->setFloat("b" + std::to_string(i), static_cast<float>(i) * 0.25f);
        a->setInt("shared", -i);
    }
    EXPECT_EQ(waitExitCode(child), 0) << "the child's writes failed";
    EXPECT_EQ(a->failedWrites(), 0u);
    EXPECT_EQ(b->failedWrites(), 0u);
    // Both are closed before the check, so what follows is read from disk through new connections.
    a.reset();
    b.reset();

    EXPECT_EQ(quickCheck(dir / "progress.db"), "ok");
    std::string notice;
    auto check = SqliteStore::open(dir.path(), &notice);
    EXPECT_TRUE(notice.empty()) << notice;
    // Three sets of 150 keys and the one "shared" key: 451.
    EXPECT_EQ(check->size(), 3u * kWrites + 1);
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(check->getInt("child" + std::to_string(i), -1), i);
        EXPECT_EQ(check->getInt("a" + std::to_string(i), -1), i);
        EXPECT_EQ(check->getFloat("b" + std::to_string(i), -1.0f), static_cast<float>(i) * 0.25f);
    }
    // Whoever wrote last wins: 149 from the child or -149 from the parent. Any other number is a
    // lost last write.
    const int shared = check->getInt("shared", 12345);
    EXPECT_TRUE(shared == kWrites - 1 || shared == -(kWrites - 1)) << shared;
}

TEST(SqliteStoreProcesses, KillNineMidWriteLosesAtMostTheWriteInFlight) {
    TempDir dir;
    std::random_device seedSource;
    const unsigned seed = seedSource();
    // Prints the seed with any failure, so the same delays can be used again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 30'000);

    int lastA = 0;
    for (int round = 0; round < 5; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            auto store = SqliteStore::open(dir.path());
            if (!store->persistent()) childExit(2);
            // Goes on from the number the last round left, or from 0 in a new store, so the values
            // rise across rounds.
            int a = store->getInt("a");
            // Writes "a" then "b" with the same number, forever; the parent kills it.
            for (int i = 0; i < 1'000'000; ++i) {
                ++a;
                store->setInt("a", a);
                store->setFloat("half", static_cast<float>(a) * 0.5f);
                store->setInt("b", a);
                // Sent only after the first full set of writes, which is why the parent may expect
                // "a" to have grown in each round.
                if (i == 0 && write(ready[1], "r", 1) != 1) childExit(3);
            }
            childExit(0);
        }
        // Without this the parent would hold the pipe open itself and wait forever for a child
        // that died early.
        close(ready[1]);
        char c = 0;
        // Wait for the first complete pair, then kill at a random moment after it.
        ASSERT_EQ(read(ready[0], &c, 1), 1) << "child never wrote";
        close(ready[0]);
        usleep(static_cast<useconds_t>(delayUs(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        // 137 shows that the signal ended the child, not one of its own exits.
        EXPECT_EQ(waitExitCode(child), 128 + SIGKILL);

        ASSERT_EQ(quickCheck(dir / "progress.db"), "ok") << "round " << round;
        std::string notice;
        // Closed at the end of each round, so no connection is open here when the next child is
        // forked.
        auto store = SqliteStore::open(dir.path(), &notice);
        EXPECT_TRUE(notice.empty()) << notice;
        const int a = store->getInt("a", -1);
        const int b = store->getInt("b", -1);
        const float half = store->getFloat("half", -1.0f);
        // Every pair finished before the signal is there; only the one in flight may be missing.
        EXPECT_GT(a, lastA) << "round " << round;
        // The writes go a, half, b. Killed right after a = 8, the store holds b = 7 and half =
        // 3.5; killed after half, it holds b = 7 and half = 4.
        EXPECT_TRUE(b == a || b == a - 1) << "a=" << a << " b=" << b;
        EXPECT_TRUE(half == static_cast<float>(a) * 0.5f || half == static_cast<float>(a - 1) * 0.5f)
            << "a=" << a << " half=" << half;
        lastA = a;
    }
}

}  // namespace
}  // namespace platform
