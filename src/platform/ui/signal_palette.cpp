// SignalPalette: greens to blue and reds to orange, by hue, so every screen follows at once.
#include "platform/ui/signal_palette.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

struct Hsv {
    float h = 0, s = 0, v = 0;  // hue in degrees
};

Hsv toHsv(const Color& c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    Hsv out;
    out.v = mx;
    const float d = mx - mn;
    out.s = mx > 0.0f ? d / mx : 0.0f;
    if (d <= 0.0f) return out;
    if (mx == c.r) out.h = 60.0f * std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
    else if (mx == c.g) out.h = 60.0f * ((c.b - c.r) / d + 2.0f);
    else out.h = 60.0f * ((c.r - c.g) / d + 4.0f);
    return out;
}

Color fromHsv(const Hsv& x, float alpha) {
    const float c = x.v * x.s;
    const float hp = std::fmod(x.h, 360.0f) / 60.0f;
    const float m = x.v - c;
    const float k = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = k;
    else if (hp < 2) r = k, g = c;
    else if (hp < 3) g = c, b = k;
    else if (hp < 4) g = k, b = c;
    else if (hp < 5) r = k, b = c;
    else r = c, b = k;
    return {r + m, g + m, b + m, alpha};
}

// The hue bands that read as a signal's green or red, and where they go.
// The blue is deeper than the sky blue the minimap gives beacons, so the two stay apart.
constexpr float kGreenFrom = 75.0f, kGreenTo = 165.0f, kBlue = 222.0f;
constexpr float kRedBelow = 18.0f, kRedAbove = 340.0f, kOrange = 32.0f;
constexpr float kSignalSaturation = 0.35f;

}  // namespace

Color signalColour(const Color& authored, SignalPalette palette) {
    if (palette == SignalPalette::Standard) return authored;
    Hsv x = toHsv(authored);
    if (x.s < kSignalSaturation || x.v <= 0.05f) return authored;
    if (x.h >= kGreenFrom && x.h <= kGreenTo) x.h = kBlue;
    else if (x.h <= kRedBelow || x.h >= kRedAbove) x.h = kOrange;
    else return authored;
    return fromHsv(x, authored.a);
}

}  // namespace platform
