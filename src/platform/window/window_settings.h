// WindowSettings: the window placement remembered between runs (window.json in the data directory).
#pragma once

#include <filesystem>

namespace platform {

struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;

    // Reads the file; false (and the values untouched) when missing or malformed.
    bool load(const std::filesystem::path& file);
    // Writes the file atomically (temp file + rename); false on failure.
    bool save(const std::filesystem::path& file) const;
};

}  // namespace platform
