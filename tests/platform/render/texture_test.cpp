// Procedural textures: sizes, determinism, lane markings, distinct liveries.
#include <gtest/gtest.h>

#include "platform/render/procedural_textures.h"

namespace platform {
namespace {

// Generates textures on the CPU and inspects their bytes, with no window or engine involved. This
// helper weighs red, green and blue into a brightness from 0 to 1, which the asphalt and window
// tests compare with thresholds to tell paint or lit glass from dark surface. Other tests compare
// whole pixel buffers, mean colours or single texels, and the library test checks that each listed
// name yields a well-formed image.
float lum(const std::uint8_t* p) { return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f; }

TEST(RenderTexture, EveryProceduralNameMakesASquareImage) {
    for (const std::string& name : TextureLibrary::proceduralNames()) {
        TexturePtr t = TextureLibrary::instance().get(name);
        ASSERT_TRUE(t) << name;
        EXPECT_EQ(t->width(), t->height()) << name;
        EXPECT_GE(t->width(), 4) << name;
        // Four bytes per pixel with no padding between rows.
        EXPECT_EQ(t->pixels().size(), static_cast<std::size_t>(t->width() * t->height() * 4)) << name;
    }
    EXPECT_EQ(TextureLibrary::instance().get("nonsense"), nullptr);
    // Livery names are numbered from 0, and a number past the last one is refused just like an
    // unknown name.
    EXPECT_EQ(TextureLibrary::instance().get("character3"), nullptr);
}

TEST(RenderTexture, SameSeedSamePixels) {
    EXPECT_EQ(makeWindows(64, 5)->pixels(), makeWindows(64, 5)->pixels());
    EXPECT_NE(makeWindows(64, 5)->pixels(), makeWindows(64, 6)->pixels());
}

TEST(RenderTexture, AsphaltHasEdgeLinesAndADashedCentreLine) {
    const TexturePtr t = makeAsphalt(256);
    const AsphaltLayout L = asphaltLayout();
    // The layout gives the line's place as a fraction of the width, so it is scaled to a pixel
    // column here.
    const int edgeX = static_cast<int>(L.edgeLine * 256.0f);
    const int centreX = 128;
    const int laneX = 64;  // the middle of a lane: bare asphalt
    int edgeBright = 0, laneBright = 0, centreBright = 0;
    for (int y = 0; y < 256; ++y) {
        edgeBright += lum(t->at(edgeX, y)) > 0.7f;
        // The right-hand line mirrors the left: column x pairs with 255 - x.
        edgeBright += lum(t->at(255 - edgeX, y)) > 0.7f;
        laneBright += lum(t->at(laneX, y)) > 0.5f;
        centreBright += lum(t->at(centreX, y)) > 0.5f;
    }
    EXPECT_EQ(edgeBright, 2 * 256) << "solid edge lines";
    EXPECT_EQ(laneBright, 0) << "lanes are bare";
    // The painted share must lie between a third and two thirds of the rows, 86 to 169 of 256,
    // which a solid or missing line would fail.
    EXPECT_GT(centreBright, 256 / 3) << "centre dashes painted";
    EXPECT_LT(centreBright, 256 * 2 / 3) << "centre line is dashed, not solid";
    // The centre line is yellow.
    const std::uint8_t* dash = t->at(centreX, 256 / L.dashes / 2);
    // The sampled row is half a dash period down from the top: with 4 dashes, a period is 64 rows
    // and the sample is row 32. The paint must cover that row.
    EXPECT_GT(dash[0], 180);
    EXPECT_LT(dash[2], 100);
}

TEST(RenderTexture, WindowsHaveLitAndDarkPanes) {
    const TexturePtr t = makeWindows(128, 7);
    int lit = 0, dark = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const std::uint8_t* p = t->at(x, y);
            // Lit panes are told by warm light, strong in red and weaker in blue, so a plain white
            // pixel doesn't count.
            if (p[0] > 230 && p[2] < 160) ++lit;
            if (lum(p) < 0.3f) ++dark;
        }
    // 100 is under one percent of the 16384 pixels: enough to show that both kinds exist without
    // fixing their ratio.
    EXPECT_GT(lit, 100);
    EXPECT_GT(dark, 100);
}

// The mean colour of a livery, as a hue signature.
glm::vec3 meanColour(const Texture& t) {
    glm::vec3 sum(0.0f);
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const std::uint8_t* p = t.at(x, y);
            sum += glm::vec3(p[0], p[1], p[2]);
        }
    // Dividing by 255 as well as by the pixel count brings each channel to the range 0 to 1. The
    // product is an int, so it holds for square images up to 2901 pixels a side.
    return sum / static_cast<float>(t.width() * t.height() * 255);
}

TEST(RenderTexture, LiveriesAreDistinct) {
    const glm::vec3 red = meanColour(*makeCharacterLivery(0));
    const glm::vec3 blue = meanColour(*makeCharacterLivery(1));
    const glm::vec3 green = meanColour(*makeCharacterLivery(2));
    EXPECT_GT(red.r, red.g + 0.2f);
    EXPECT_GT(blue.b, blue.r + 0.2f);
    EXPECT_GT(green.g, green.r + 0.2f);
    EXPECT_EQ(makeCharacterLivery(1)->name(), "character1");
}

// Cells are 8 pixels wide, so x = 8 is the first pixel of the second cell. One step across flips
// the colour, and a step down as well flips it back.
TEST(RenderTexture, CheckerAlternates) {
    const TexturePtr t = makeChecker(64, 8, {1, 1, 1}, {0, 0, 0});
    EXPECT_EQ(t->at(0, 0)[0], 255);
    EXPECT_EQ(t->at(8, 0)[0], 0);
    EXPECT_EQ(t->at(8, 8)[0], 255);
}

}  // namespace
}  // namespace platform
