// Draws the game's desktop icon (the robot's head over an orange "shift" chevron on a
// steel-blue tile) at any size and writes it as a PNG. The build runs it for the sizes the
// desktop asks for, so the icon is made from this file and never committed as pixels.
//
//   draw_icon SIZE OUT.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/image.h"

namespace {

// Signed distances in icon units (the tile spans 0..1, y down); negative inside.
float roundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

struct Rgba {
    glm::vec3 rgb{0.0f};
    float a = 0.0f;
};

// Paints `colour` over `under` where the distance is negative.
void paint(Rgba& under, float distance, glm::vec3 colour) {
    if (distance >= 0.0f) return;
    under.rgb = colour;
    under.a = 1.0f;
}

// The icon at one point of the tile.
Rgba shade(glm::vec2 p) {
    Rgba c;
    const glm::vec3 steelTop(0.18f, 0.29f, 0.47f), steelBottom(0.08f, 0.12f, 0.22f);
    const glm::vec3 orange(1.0f, 0.55f, 0.10f), silver(0.84f, 0.87f, 0.91f), shadow(0.55f, 0.60f, 0.68f);
    const glm::vec3 visor(0.06f, 0.09f, 0.16f), eye(0.35f, 0.95f, 1.0f);

    paint(c, roundBox(p, {0.5f, 0.5f}, {0.46f, 0.46f}, 0.12f), glm::mix(steelTop, steelBottom, p.y));
    // The chevron under the head: the game's transformations, "shifting" form.
    paint(c, std::min(segment(p, {0.24f, 0.70f}, {0.5f, 0.84f}, 0.045f), segment(p, {0.5f, 0.84f}, {0.76f, 0.70f}, 0.045f)), orange);
    // Antenna with its orange tip.
    paint(c, segment(p, {0.5f, 0.28f}, {0.5f, 0.16f}, 0.018f), silver);
    paint(c, circle(p, {0.5f, 0.145f}, 0.04f), orange);
    // Ears, then the head with a darker chin line.
    paint(c, roundBox(p, {0.5f, 0.46f}, {0.32f, 0.06f}, 0.03f), shadow);
    paint(c, roundBox(p, {0.5f, 0.465f}, {0.25f, 0.195f}, 0.07f), shadow);
    paint(c, roundBox(p, {0.5f, 0.45f}, {0.25f, 0.18f}, 0.07f), silver);
    // Visor and eyes.
    paint(c, roundBox(p, {0.5f, 0.42f}, {0.19f, 0.065f}, 0.05f), visor);
    paint(c, circle(p, {0.415f, 0.42f}, 0.038f), eye);
    paint(c, circle(p, {0.585f, 0.42f}, 0.038f), eye);
    // Mouth grille.
    for (float x : {0.42f, 0.5f, 0.58f}) paint(c, roundBox(p, {x, 0.555f}, {0.018f, 0.03f}, 0.012f), shadow);
    return c;
}

platform::Image draw(int size) {
    platform::Image img;
    img.width = img.height = size;
    img.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    constexpr int kSamples = 4;  // per axis: smooth edges at every size
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            glm::vec3 premultiplied(0.0f);
            float alpha = 0.0f;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const glm::vec2 p((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size),
                                      (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size));
                    const Rgba s = shade(p);
                    premultiplied += s.rgb * s.a;
                    alpha += s.a;
                }
            const float n = kSamples * kSamples;
            const float a = alpha / n;
            const glm::vec3 rgb = a > 0.0f ? premultiplied / (a * n) : glm::vec3(0.0f);
            std::uint8_t* px = &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
            for (int i = 0; i < 3; ++i) px[i] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255.0f));
            px[3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: draw_icon SIZE(16..1024) OUT.png\n");
        return 2;
    }
    std::string error;
    if (!platform::writePng(draw(size), argv[2], &error)) {
        std::fprintf(stderr, "draw_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
