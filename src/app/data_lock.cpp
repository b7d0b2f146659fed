// One game process per data folder, by an OS lock held for the process's life.
#include "app/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace app {

DataFolderLock::DataFolderLock(const std::filesystem::path& dataDir) : file_(dataDir / "ironshift.lock") {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // Not inherited by programs the game starts (a browser must not keep the folder locked).
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file left by another account can still be locked through a read-only handle.
    if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        problem_ = "cannot open " + file_.string() + " (" + std::strerror(errno) + ")";
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) state_ = State::InUse;
    else problem_ = "cannot lock " + file_.string() + " (" + std::strerror(error) + ")";
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last handle releases the lock
}

}  // namespace app
