// Test helper: a small file system of the test's own, for cases chmod cannot make (a disk
// that fills up, a file system mounted read-only). Mounting needs root's CAP_SYS_ADMIN, so
// the case runs in a forked child with a mount namespace of its own: nothing is ever mounted
// where the rest of the machine can see it.
#pragma once

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace platform::testing {

// The exit code a child uses when it may not mount: the caller skips.
inline constexpr int kCannotMount = 77;

// Runs body in a child where a tmpfs with `options` (e.g. "size=64k") is mounted at dir, and
// returns the child's exit code: 0 when body's expectations held, kCannotMount when this
// process may not mount. Failures print from the child as they happen.
inline int inPrivateTmpfs(const std::filesystem::path& dir, const std::string& options, const std::function<void()>& body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0) _exit(kCannotMount);
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(kCannotMount);
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) _exit(kCannotMount);
        body();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Makes the tmpfs at dir read-only (from inside the child).
inline bool remountReadOnly(const std::filesystem::path& dir) {
    return mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace platform::testing

// Runs the body in a private tmpfs at dir, skipping the test where mounting is not allowed.
#define IN_PRIVATE_TMPFS(dir, options, body)                                                        \
    do {                                                                                            \
        const int code = ::platform::testing::inPrivateTmpfs(dir, options, body);                   \
        if (code == ::platform::testing::kCannotMount)                                              \
            GTEST_SKIP() << "this account may not mount a file system of its own (root with "      \
                            "CAP_SYS_ADMIN can); the decision is tested with injected codes";       \
        EXPECT_EQ(code, 0) << "the case failed in its child (see above)";                          \
    } while (false)
