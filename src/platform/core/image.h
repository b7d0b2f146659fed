// Image: an RGBA8 picture in memory (screenshots, read-back frames) and PNG writing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first

    // One pixel's channels; x, y clamped.
    const std::uint8_t* at(int x, int y) const;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Writes a PNG (creating the folder); false with `error` set on failure.
bool writePng(const Image& image, const std::filesystem::path& path, std::string* error);

}  // namespace platform
