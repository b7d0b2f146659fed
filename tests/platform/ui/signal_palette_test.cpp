// The colour-blind palette: strong greens and reds move to blue and orange, the rest stays.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/signal_palette.h"
#include "support/case_names.h"

namespace {

using platform::Color;
using platform::SignalPalette;

// How far a colour leans blue against yellow: the one axis red-green colour blindness keeps.
float blueYellow(const Color& c) { return c.b - (c.r + c.g) * 0.5f; }

// moves tells whether the colour-blind palette must change the authored colour; when false, the
// colour has to come back exactly equal.
struct PaletteCase {
    const char* label;
    Color authored;
    bool moves;
};
class Palette : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(Palette, MovesOnlyTheRedAndGreenSignals) {
    const Color& a = GetParam().authored;
    EXPECT_EQ(platform::signalColour(a, SignalPalette::Standard), a) << "the standard palette is what was authored";
    const Color cb = platform::signalColour(a, SignalPalette::ColourBlind);
    if (!GetParam().moves) {
        EXPECT_EQ(cb, a);
        return;
    }
    EXPECT_NE(cb, a);
    EXPECT_FLOAT_EQ(cb.a, a.a) << "alpha kept";
    // Brightness here means the largest channel, whichever one that is: enemy red must still peak
    // at 1.0 after it has changed hue.
    EXPECT_NEAR(std::max({cb.r, cb.g, cb.b}), std::max({a.r, a.g, a.b}), 1e-5f) << "brightness kept";
}

// The rows sit on both sides of the choice. Dark red is dim, but its channels differ by 0.22 out
// of 0.3, so it moves; pale pink is also reddest in red, but differs by only 0.1 out of 0.95, so
// it stays. Gold and sky blue have strong green, yet a second channel is strong too, and they
// stay.
INSTANTIATE_TEST_SUITE_P(
    Colours, Palette,
    ::testing::Values(PaletteCase{"health green", {0.25f, 0.9f, 0.35f, 1}, true}, PaletteCase{"enemy red", {1.0f, 0.25f, 0.2f, 0.8f}, true},
                      PaletteCase{"dark red behind a bar", {0.3f, 0.08f, 0.08f, 0.9f}, true},
                      PaletteCase{"coin gold", {1.0f, 0.82f, 0.15f, 1}, false}, PaletteCase{"sky blue", {0.35f, 0.9f, 1.0f, 1}, false},
                      PaletteCase{"white", {1, 1, 1, 1}, false}, PaletteCase{"grey", {0.5f, 0.5f, 0.52f, 1}, false},
                      PaletteCase{"black", {0, 0, 0, 0.5f}, false}, PaletteCase{"pale pink", {0.95f, 0.85f, 0.85f, 1}, false}),
    testsupport::NameFromLabel{});

TEST(Palette, GreenAndRedSignalsPartOnTheAxisColourBlindPlayersSee) {
    const Color good{0.25f, 0.9f, 0.35f, 1}, bad{1.0f, 0.25f, 0.2f, 1};
    // Green gives 0.35 - 0.575 = -0.225 and red gives 0.2 - 0.625 = -0.425, so the authored pair
    // is only 0.2 apart on this axis.
    const float before = blueYellow(good) - blueYellow(bad);
    const Color g = platform::signalColour(good, SignalPalette::ColourBlind), b = platform::signalColour(bad, SignalPalette::ColourBlind);
    const float after = blueYellow(g) - blueYellow(b);
    // The difference is signed, so it passes only if green ends up on the blue side of red.
    EXPECT_GT(after, 0.8f);
    // For this pair the bound is 0.6, looser than the 0.8 above; it ties the gain to the authored
    // distance.
    EXPECT_GT(after, before * 3.0f);
}

}  // namespace
