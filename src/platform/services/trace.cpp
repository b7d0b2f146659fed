// The --trace file: one JSON line per thing the game did, stamped with frame and times.
#include "platform/services/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/services/log.h"

namespace platform {

Trace::~Trace() { close(); }

bool Trace::open(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int openErrno = errno;
    {
        std::lock_guard lock(mutex_);
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
        lines_ = 0;
    }
    if (fd < 0) {
        // Reported outside the lock: the diagnostics may themselves be traced.
        const std::string why = "cannot write trace " + file.string() + ": " + std::strerror(openErrno);
        diag::error("trace", why);
        if (error) *error = why;
        return false;
    }
    return true;
}

void Trace::close() {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool Trace::isOpen() const {
    std::lock_guard lock(mutex_);
    return fd_ >= 0;
}

void Trace::setClock(std::function<TraceClock()> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

std::uint64_t Trace::linesWritten() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void Trace::record(std::string_view kind, nlohmann::json fields) {
    // Never calls diag under this lock: diagnostics may be traced into this very file.
    std::lock_guard lock(mutex_);
    if (fd_ < 0) return;
    const TraceClock now = clock_ ? clock_() : TraceClock{};
    // Stamps first so the file reads well; the fields follow in their own order.
    nlohmann::ordered_json line;
    line["kind"] = std::string(kind);
    line["frame"] = now.frame;
    line["game_time"] = now.gameTime;
    line["real_time"] = now.realTime;
    if (fields.is_object()) {
        for (auto& [name, value] : fields.items()) {
            if (name == "kind" || name == "frame" || name == "game_time" || name == "real_time") continue;
            line[name] = std::move(value);
        }
    } else if (!fields.is_null()) {
        line["value"] = std::move(fields);
    }
    // Log lines may carry any bytes; bad UTF-8 is replaced rather than thrown on.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text.push_back('\n');
    // A plain write per line: once it returns the line is the kernel's, whatever happens to us.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
    ++lines_;
}

}  // namespace platform
