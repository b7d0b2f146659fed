// Where the game keeps its data and finds its content.
#pragma once

#include <filesystem>
#include <string>

namespace app {

std::filesystem::path defaultDataDir();  // $XDG_DATA_HOME/ironshift, else ~/.local/share/ironshift
// The content folder: the override when given; else content/ beside the binary (a build
// folder), <exe dir>/../share/ironshift (an installed game), the source tree's. Empty: not found.
std::filesystem::path findContentDir(const std::string& override);
bool hasDisplay();  // a display server to open a window on

}  // namespace app
