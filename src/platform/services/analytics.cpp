// Game analytics events: kept on this machine only, as JSON lines in the data folder.
#include "platform/services/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/services/log.h"

namespace platform {

FileAnalyticsLog::FileAnalyticsLog(const std::filesystem::path& file, Clock clock) : clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        };
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // O_APPEND so two game processes on one data folder never interleave inside a line.
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) diag::warn("analytics", "cannot open " + file.string() + ": " + std::strerror(errno));
}

FileAnalyticsLog::~FileAnalyticsLog() {
    if (fd_ >= 0) ::close(fd_);
}

void FileAnalyticsLog::logEvent(std::string_view name) {
    if (fd_ < 0) return;
    nlohmann::ordered_json line;
    line["event"] = std::string(name);
    line["unix_ms"] = clock_();
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text.push_back('\n');
    // One write per line: the kernel appends it whole.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            diag::warn("analytics", std::string("write failed: ") + std::strerror(errno));
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

std::filesystem::path FileAnalyticsLog::defaultFile(const std::filesystem::path& dataDir) {
    return dataDir / "analytics.jsonl";
}

}  // namespace platform
