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
    // From where the binary is: a build folder has content/ beside it (a link to the source
    // tree's); an installed game has it in <prefix>/share/ironshift beside <prefix>/bin.
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n > 0) {
        self[n] = '\0';
        const std::filesystem::path bin = std::filesystem::path(self).parent_path();
        for (const std::filesystem::path& dir : {bin / "content", bin.parent_path() / "share" / "ironshift"})
            if (std::filesystem::is_directory(dir / "scenes", ec)) return dir;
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
