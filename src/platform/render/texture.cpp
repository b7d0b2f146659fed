// Texture assets and the process-wide texture library.
#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>

#include "platform/render/procedural_textures.h"

namespace platform {

namespace {
// Holds images as RGBA bytes and shares them by name, making a procedural texture when a lookup
// misses. Every texture built takes the next value of one atomic counter, starting at 1, so
// textures built on different threads still get distinct ids.
std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)), id_(nextTextureId()) {
    // Makes the buffer match the dimensions: extra bytes are cut and missing ones become 255. A
    // 2x2 image needs 16 bytes, so given 12 its last pixel turns opaque white.
    rgba_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255);
}

const std::uint8_t* Texture::at(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // In an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    return &rgba_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
}

TextureLibrary& TextureLibrary::instance() {
    static TextureLibrary library;
    return library;
}

TexturePtr TextureLibrary::get(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    TexturePtr made = makeProceduralTexture(name);
    // Only successes are stored, so an unknown name is tried again on each request.
    if (made) textures_.emplace(std::string(name), made);
    return made;
}

void TextureLibrary::add(TexturePtr texture) {
    // Replacing an entry leaves the old texture alive for whoever still holds its pointer.
    if (texture) textures_[texture->name()] = std::move(texture);
}

const std::vector<std::string>& TextureLibrary::proceduralNames() {
    static const std::vector<std::string> names = {"checker", "stripes", "windows", "asphalt", "grass",
                                                   "character0", "character1", "character2", "white"};
    return names;
}

}  // namespace platform
