// Data and content locations, and the display check.
#include "app/paths.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace app {

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "ironshift";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/ironshift";
    return std::filesystem::current_path() / "ironshift-data";
}

std::filesystem::path findContentDir(const std::string& override) {
    std::error_code ec;
    if (!override.empty()) return std::filesystem::is_directory(override, ec) ? std::filesystem::path(override) : std::filesystem::path();
    // Installed beside the binary.
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n > 0) {
        self[n] = '\0';
        const auto beside = std::filesystem::path(self).parent_path() / "content";
        if (std::filesystem::is_directory(beside / "scenes", ec)) return beside;
    }
    const std::filesystem::path source = IRONSHIFT_SOURCE_CONTENT_DIR;
    return std::filesystem::is_directory(source / "scenes", ec) ? source : std::filesystem::path();
}

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace app
