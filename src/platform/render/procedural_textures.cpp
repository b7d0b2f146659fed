// Procedural textures: each generator paints an RGBA8 image from a small seeded noise.
#include "platform/render/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

namespace {

// A tiny deterministic generator: the same seed paints the same texture on every machine.
struct Noise {
    std::uint32_t state;
    // The added 1 keeps seed 0 from giving state 0, which the shifts below would map to 0 forever.
    explicit Noise(unsigned seed) : state(seed * 2654435761u + 1u) {}
    float next() {  // 0..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 0xffffff rather than 2^24 lets the result reach exactly 1.
        return static_cast<float>(state & 0xffffff) / static_cast<float>(0xffffff);
    }
};

class Canvas {
public:
    // Every byte starts at 255, so an unpainted pixel is opaque white; makeWhite relies on this.
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255) {}
    void set(int x, int y, Color c) {
        // Pixels outside are ignored, so rect() may be given a rectangle that reaches past the
        // border.
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)) * 4];
        p[0] = byte(c.r);
        p[1] = byte(c.g);
        p[2] = byte(c.b);
        p[3] = byte(c.a);
    }
    // The end coordinates are excluded, and a rectangle whose end is not past its start paints
    // nothing.
    void rect(int x0, int y0, int x1, int y1, Color c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) set(x, y, c);
    }
    // Moves the pixels out, so the canvas must not be painted on afterwards.
    TexturePtr finish(std::string name) { return std::make_shared<Texture>(std::move(name), w_, h_, std::move(px_)); }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    // Clamping comes first, since a channel scaled above 1 would otherwise wrap to a dark value in
    // the byte.
    static std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
    int w_, h_;
    std::vector<std::uint8_t> px_;
};

// Alpha is left alone, so shading never changes opacity.
Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

TexturePtr makeChecker(int size, int cells, Color a, Color b) {
    Canvas c(size, size);
    // Whole pixels per cell, at least 1 to keep the divisions below valid. 128 / 8 gives 16; a
    // size that does not divide evenly, such as 100 / 8 = 12, leaves a narrow extra cell at the
    // far edge.
    const int cell = std::max(1, size / std::max(1, cells));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) c.set(x, y, ((x / cell + y / cell) % 2 == 0) ? a : b);
    return c.finish("checker");
}

TexturePtr makeStripes(int size, int count, Color a, Color b) {
    Canvas c(size, size);
    // Each pair holds two bands, hence the doubling: 128 / 16 makes bands 8 pixels wide.
    const int band = std::max(1, size / std::max(1, count * 2));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) c.set(x, y, ((x / band) % 2 == 0) ? a : b);
    return c.finish("stripes");
}

// The wall grain and the lit windows draw from one noise sequence, grain first with one draw per
// pixel. A change to the size or to the number of draws therefore changes which windows are lit
// for the same seed.
TexturePtr makeWindows(int size, unsigned seed) {
    Canvas c(size, size);
    Noise n(seed);
    const Color concrete{0.62f, 0.6f, 0.57f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) c.set(x, y, scaled(concrete, 0.92f + 0.08f * n.next()));
    // A 4 x 4 grid of windows per tile: dark glass, a few lit warm.
    const int grid = 4;
    const int cell = size / grid;
    const int margin = cell / 5;
    for (int gy = 0; gy < grid; ++gy) {
        for (int gx = 0; gx < grid; ++gx) {
            const bool lit = n.next() < 0.3f;
            const Color glass = lit ? Color{1.0f, 0.86f, 0.5f} : Color{0.16f, 0.22f, 0.3f};
            // At size 128 a cell is 32 and the margin 6, so the first window covers x 6 to 26 and
            // y 9 to 26; the extra tenth of a cell is added only at the low-y side.
            const int x0 = gx * cell + margin, y0 = gy * cell + margin + cell / 10;
            const int x1 = (gx + 1) * cell - margin, y1 = (gy + 1) * cell - margin;
            for (int y = y0; y < y1; ++y) {
                // Dark glass catches a little sky towards its top.
                const float sheen = lit ? 1.0f : 1.0f + 0.5f * (1.0f - static_cast<float>(y - y0) / static_cast<float>(y1 - y0));
                for (int x = x0; x < x1; ++x) c.set(x, y, scaled(glass, sheen));
            }
            // Two rows starting just past the glass, so they fall in the margin and not on the
            // window.
            c.rect(x0, y1, x1, y1 + 2, scaled(concrete, 0.7f));  // sill shadow
        }
    }
    return c.finish("windows");
}

// makeAsphalt takes its markings from here as well, so code that asks for the layout gets the
// fractions that are painted.
AsphaltLayout asphaltLayout() { return {}; }

TexturePtr makeAsphalt(int size, unsigned seed) {
    Canvas c(size, size);
    Noise n(seed);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float g = 0.2f + 0.06f * n.next();
            c.set(x, y, {g, g, g * 1.04f});
        }
    const AsphaltLayout L = asphaltLayout();
    const Color white{0.92f, 0.92f, 0.9f};
    const Color yellow{0.95f, 0.78f, 0.15f};
    const float s = static_cast<float>(size);
    // At least 2 pixels, so that lines survive on small textures; at 256 the width is 6.
    const int lw = std::max(2, static_cast<int>(L.lineWidth * s));
    for (float edge : {L.edgeLine, 1.0f - L.edgeLine}) {
        // Centres the line on its fraction: at 256 the near edge is 15 - 3, so the line covers
        // columns 12 to 17.
        const int x0 = static_cast<int>(edge * s) - lw / 2;
        c.rect(x0, 0, x0 + lw, size, white);
    }
    // Centre dashes: half of each period painted.
    const int period = size / L.dashes;
    const int x0 = size / 2 - lw / 2;
    // Each dash sits in the middle of its period, leaving a quarter free at both ends. At 256 the
    // period is 64 and the first dash covers rows 16 to 47, so gaps stay 32 rows long even where
    // tiles repeat.
    for (int d = 0; d < L.dashes; ++d) c.rect(x0, d * period + period / 4, x0 + lw, d * period + period * 3 / 4, yellow);
    return c.finish("asphalt");
}

TexturePtr makeGrass(int size, unsigned seed) {
    Canvas c(size, size);
    Noise n(seed);
    const Color dark{0.18f, 0.38f, 0.12f}, light{0.36f, 0.6f, 0.2f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Low-frequency patches plus blade-level speckle.
            const float patch = 0.5f + 0.25f * std::sin(static_cast<float>(x) * 0.11f) * std::cos(static_cast<float>(y) * 0.07f);
            // The patch value lies between 0.25 and 0.75, so the blend runs from about 0.15 to
            // 0.85 and never reaches either pure colour.
            c.set(x, y, mix(dark, light, std::clamp(patch * 0.6f + 0.4f * n.next(), 0.0f, 1.0f)));
        }
    return c.finish("grass");
}

// An index outside 0 to 2 is clamped to the nearest livery, in the texture's name too. The size
// must be at least 4, because a quarter of it is the divisor that places the seams. Seams are
// applied last and darken whatever is beneath, so they also cross the trim and pinstripes.
TexturePtr makeCharacterLivery(int index, int size) {
    struct Livery {
        Color body, trim, accent;
    };
    static const Livery liveries[3] = {
        {{0.78f, 0.1f, 0.08f}, {0.75f, 0.77f, 0.8f}, {0.15f, 0.15f, 0.17f}},   // red / silver
        {{0.1f, 0.26f, 0.75f}, {0.93f, 0.74f, 0.16f}, {0.9f, 0.9f, 0.92f}},    // blue / gold
        {{0.16f, 0.62f, 0.2f}, {0.08f, 0.08f, 0.09f}, {0.85f, 0.85f, 0.3f}},   // green / black
    };
    const Livery& L = liveries[std::clamp(index, 0, 2)];
    Canvas c(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Body with a vertical sheen, a broad trim band, two thin accent pinstripes.
            const float v = static_cast<float>(y) / static_cast<float>(size);
            Color col = scaled(L.body, 0.85f + 0.3f * (1.0f - v));
            if (v > 0.42f && v < 0.58f) col = L.trim;
            // The pinstripes are centred 0.04 outside the trim band and reach only 0.015 either
            // way, so a strip of body colour stays between them; at 128 each is 4 rows high.
            if (std::abs(v - 0.38f) < 0.015f || std::abs(v - 0.62f) < 0.015f) col = L.accent;
            // Panel seams.
            if (x % (size / 4) == 0 || y % (size / 4) == 0) col = scaled(col, 0.55f);
            c.set(x, y, col);
        }
    return c.finish("character" + std::to_string(std::clamp(index, 0, 2)));
}

TexturePtr makeWhite() {
    Canvas c(4, 4);
    return c.finish("white");
}

// Uses the default sizes and seeds, and builds a new texture on every call.
TexturePtr makeProceduralTexture(std::string_view name) {
    if (name == "checker") return makeChecker();
    if (name == "stripes") return makeStripes();
    if (name == "windows") return makeWindows();
    if (name == "asphalt") return makeAsphalt();
    if (name == "grass") return makeGrass();
    if (name == "white") return makeWhite();
    // The length test comes first so that reading the tenth character is valid, and it also
    // rejects "character12". Digits above 2 give null here instead of being clamped.
    if (name.size() == 10 && name.substr(0, 9) == "character" && name[9] >= '0' && name[9] <= '2')
        return makeCharacterLivery(name[9] - '0');
    return nullptr;
}

}  // namespace platform
