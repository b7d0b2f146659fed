// Image: pixel access and PNG output through stb_image_write.
#include "platform/core/image.h"

#include <algorithm>
#include <system_error>

#include <stb_image_write.h>

namespace platform {

// Finds a pixel's four bytes in the top-down buffer, pulling outside coordinates to the nearest
// edge, and writes whole pictures as PNG.
const std::uint8_t* Image::at(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // At width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
}

bool writePng(const Image& image, const std::filesystem::path& path, std::string* error) {
    if (image.empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        if (error) *error = "no frame to write";
        return false;
    }
    std::error_code ec;
    // The error code is not read: a folder that could not be made shows up as a failed write
    // below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace platform
