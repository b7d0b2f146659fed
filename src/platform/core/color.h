// Color: linear RGBA, each channel 0..1.
#pragma once

#include <glm/glm.hpp>

namespace platform {

// Opaque white by default. vec() gives glm the channels in r, g, b, a order, and equality compares
// each one exactly.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    glm::vec4 vec() const { return {r, g, b, a}; }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace platform
