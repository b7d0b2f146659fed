// Whole-file reads with the reason when they fail.
#include "platform/services/file_read.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

// Finds out why a path cannot be read before any bytes are. readTextFile runs this check first, so
// both word a missing path or a folder alike, and only then opens the stream and copies it out. A
// null why just drops the reason.
bool fileIsThere(const std::filesystem::path& file, std::string* why) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(file, ec);
    std::string reason;
    if (ec) reason = ec == std::errc::no_such_file_or_directory ? "no such file" : ec.message();
    else if (std::filesystem::is_directory(st)) reason = "it is a folder";  // an ifstream would open it and read nothing
    if (reason.empty()) return true;
    if (why) *why = std::move(reason);
    return false;
}

bool readTextFile(const std::filesystem::path& file, std::string& out, std::string* why) {
    out.clear();
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (!fileIsThere(file, why)) return false;
    // Cleared so that a value left by an earlier call is not reported as the reason this open
    // failed.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(errno ? std::strerror(errno) : "cannot open it");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return fail("read error");
    out = std::move(ss).str();
    return true;
}

}  // namespace platform
