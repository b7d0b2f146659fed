// Reading a whole file the player named or the game ships, telling a folder or an
// unreadable file apart from an empty one.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The file's bytes into `out`. False with *why ("it is a folder", "no such file",
// "permission denied", ...) when it cannot be read as a file.
bool readTextFile(const std::filesystem::path& file, std::string& out, std::string* why);

// Whether a file is there to be read (not a folder), without reading it; false with *why
// worded as readTextFile words it.
bool fileIsThere(const std::filesystem::path& file, std::string* why);

}  // namespace platform
