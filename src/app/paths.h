// Where the game keeps its data and finds its content.
#pragma once

#include <filesystem>
#include <string>

namespace app {

std::filesystem::path defaultDataDir();  // $XDG_DATA_HOME/ironshift, else ~/.local/share/ironshift
std::filesystem::path findContentDir(const std::string& override);  // empty path: not found
bool hasDisplay();  // a display server to open a window on

}  // namespace app
