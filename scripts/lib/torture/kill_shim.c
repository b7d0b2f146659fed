/* Preloaded into the game by scripts/torture-store: counts the write and sync calls made on
 * the saved store's files (progress.db and its -wal, -shm and -journal) and kills the process
 * with SIGKILL at the Nth one, before or after the call runs.
 *
 *   IRONSHIFT_KILL_AT=N          the call to die at (1 is the first); unset or 0: never
 *   IRONSHIFT_KILL_AFTER=1       die just after the Nth call instead of just before it
 *   IRONSHIFT_COUNT_FILE=PATH    at a normal exit, write the number of calls seen to PATH
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static long killAt = -1;
static int killAfter = 0;
static long calls = 0;

static void setup(void) {
    if (killAt >= 0) return;
    const char* at = getenv("IRONSHIFT_KILL_AT");
    killAt = at ? atol(at) : 0;
    const char* after = getenv("IRONSHIFT_KILL_AFTER");
    killAfter = after && after[0] == '1';
}

/* The store's files, by the name the descriptor was opened under. */
static int isStoreFile(int fd) {
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return 0;
    target[n] = '\0';
    return strstr(target, "/progress.db") != NULL && strstr(target, ".corrupt-") == NULL;
}

/* Counts a call on fd; returns 1 when the process is to die after it. */
static int before(int fd) {
    setup();
    if (!isStoreFile(fd)) return 0;
    ++calls;
    if (killAt <= 0 || calls != killAt) return 0;
    if (!killAfter) raise(SIGKILL);
    return 1;
}

static void after(int die) {
    if (die) raise(SIGKILL);
}

#define NEXT(name) static __typeof__(name)* real_##name; if (!real_##name) real_##name = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

ssize_t write(int fd, const void* buf, size_t count) {
    NEXT(write);
    const int die = before(fd);
    const ssize_t r = real_write(fd, buf, count);
    after(die);
    return r;
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    NEXT(pwrite);
    const int die = before(fd);
    const ssize_t r = real_pwrite(fd, buf, count, offset);
    after(die);
    return r;
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
    NEXT(pwrite64);
    const int die = before(fd);
    const ssize_t r = real_pwrite64(fd, buf, count, offset);
    after(die);
    return r;
}

ssize_t writev(int fd, const struct iovec* iov, int n) {
    NEXT(writev);
    const int die = before(fd);
    const ssize_t r = real_writev(fd, iov, n);
    after(die);
    return r;
}

int fsync(int fd) {
    NEXT(fsync);
    const int die = before(fd);
    const int r = real_fsync(fd);
    after(die);
    return r;
}

int fdatasync(int fd) {
    NEXT(fdatasync);
    const int die = before(fd);
    const int r = real_fdatasync(fd);
    after(die);
    return r;
}

__attribute__((destructor)) static void report(void) {
    const char* path = getenv("IRONSHIFT_COUNT_FILE");
    if (!path) return;
    FILE* f = fopen(path, "w");
    if (!f) return;
    fprintf(f, "%ld\n", calls);
    fclose(f);
}
