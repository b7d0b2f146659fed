// Texture: an RGBA8 image asset, and the process-wide library of textures by name.
// The library makes the procedural textures on first request, so content can
// name "asphalt" or "character1" without any image file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Pixels top row first, 4 bytes (RGBA) per pixel.
class Texture {
public:
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return rgba_; }
    std::uint64_t id() const { return id_; }  // unique per process, for GPU caches
    // One pixel's channels (x, y clamped to the image).
    const std::uint8_t* at(int x, int y) const;

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
    std::uint64_t id_;
};

using TexturePtr = std::shared_ptr<const Texture>;

class TextureLibrary {
public:
    static TextureLibrary& instance();  // the process-wide library

    // The texture of that name; procedural ones are made on first use. Null when unknown.
    TexturePtr get(std::string_view name);
    // Adds or replaces a texture under its name.
    void add(TexturePtr texture);
    // Every procedural texture name the library can make.
    static const std::vector<std::string>& proceduralNames();

private:
    std::map<std::string, TexturePtr, std::less<>> textures_;
};

}  // namespace platform
