// Anchor layout: elements of a 1280x720 reference canvas at three window sizes.
#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"
#include "support/case_names.h"
#include "ui_fixture.h"

namespace {

using platform::Rect;

// Middle names no anchors and so relies on the defaults, which centre it. Plain has no
// RectTransform, and its child Left is placed against the whole canvas as if Plain were not there:
// 10 from the left and, in the reference window, 360 - 25 = 335 from the top.
const char* kScene = R"({"objects":[
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Middle","components":[{"type":"RectTransform","sizeDelta":[200,100]}]},
    {"name":"Corner","components":[{"type":"RectTransform","anchorMin":[1,1],"anchorMax":[1,1],"pivot":[1,1],
                                     "anchoredPosition":[-20,-20],"sizeDelta":[100,50]}],
     "children":[{"name":"Inset","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[-10,-10]}]}]},
    {"name":"Bar","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,0],"pivot":[0.5,0],
                                  "anchoredPosition":[0,10],"sizeDelta":[-40,80]}]},
    {"name":"Plain","children":[{"name":"Left","components":[{"type":"RectTransform","anchorMin":[0,0.5],"anchorMax":[0,0.5],
                                  "pivot":[0,0.5],"anchoredPosition":[10,0],"sizeDelta":[50,50]}]}]}
  ]}]})";

// One window size with the rectangles expected in it, given as x, y, width and height in window
// pixels with y counted from the top, although the scene's anchors count y from the bottom.
struct SizeCase {
    const char* label;
    glm::vec2 window;
    Rect middle, corner, inset, bar, left;
};

class UiLayout : public uitest::UiFixture {};
class AnchorLayout : public uitest::UiFixture, public ::testing::WithParamInterface<SizeCase> {};

// The tolerance takes up float rounding from the scale. The text names the element, since one test
// checks several of them through this helper.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.w, want.w, 0.01f) << what;
    EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

TEST_P(AnchorLayout, PlacesEveryElement) {
    const SizeCase& c = GetParam();
    load(kScene);
    // The size has to be set before the layout pass, because screenRect() gives what that pass
    // stored. computeScreenRect() is handed the window instead and works its answer out from the
    // parents.
    ui->setScreenSize(c.window);
    ui->layout(engine->scene());
    const struct {
        const char* path;
        Rect want;
    } checks[] = {{"Canvas/Middle", c.middle}, {"Canvas/Corner", c.corner}, {"Canvas/Corner/Inset", c.inset},
                  {"Canvas/Bar", c.bar}, {"Canvas/Plain/Left", c.left}};
    for (const auto& k : checks) {
        auto& rt = comp<platform::RectTransform>(k.path);
        expectRect(rt.screenRect(), k.want, k.path);
        // The walk-up computation agrees with the system's pass.
        expectRect(rt.computeScreenRect(c.window), k.want, std::string(k.path) + " (computed)");
    }
}

// The canvas scale is the smaller of the two ratios to 1280x720. For 800x600 these are 0.625 and
// 0.833, so 0.625 counts and the canvas becomes 1280x960 units. Middle is then 125 by 62.5 at (800
// - 125) / 2 = 337.5 and (600 - 62.5) / 2 = 268.75. Bar is (1280 - 40) * 0.625 = 775 wide and its
// top is at 600 - 6.25 - 50 = 543.75. Work new rows out by hand in this way rather than copying
// them from the output.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, AnchorLayout,
    ::testing::Values(
        SizeCase{"reference 1280x720", {1280, 720}, {540, 310, 200, 100}, {1160, 20, 100, 50}, {1165, 25, 90, 40},
                 {20, 630, 1240, 80}, {10, 335, 50, 50}},
        SizeCase{"larger 1920x1080", {1920, 1080}, {810, 465, 300, 150}, {1740, 30, 150, 75}, {1747.5f, 37.5f, 135, 60},
                 {30, 945, 1860, 120}, {15, 502.5f, 75, 75}},
        SizeCase{"squarer 800x600", {800, 600}, {337.5f, 268.75f, 125, 62.5f}, {725, 12.5f, 62.5f, 31.25f},
                 {728.125f, 15.625f, 56.25f, 25}, {12.5f, 543.75f, 775, 50}, {6.25f, 284.375f, 31.25f, 31.25f}}),
    testsupport::NameFromLabel());

TEST_F(UiLayout, LocalScaleGrowsAnElementAboutItsPivotAndItsChildren) {
    load(kScene);
    // Unscaled, Corner is 100 by 50 and Inset keeps 5 free on each side of it. Doubled, Corner is
    // 200 by 100, the gap is 10 and Inset is 180 by 80. The layout pass reads the scale, so it
    // must run after this line.
    obj("Canvas/Corner")->transform().setLocalScale({2, 2, 1});
    ui->layout(engine->scene());
    // Pivot top-right stays at (1260, 20); the rect doubles toward the bottom-left.
    expectRect(comp<platform::RectTransform>("Canvas/Corner").screenRect(), {1060, 20, 200, 100}, "corner");
    // The child's inset doubles with it.
    expectRect(comp<platform::RectTransform>("Canvas/Corner/Inset").screenRect(), {1070, 30, 180, 80}, "inset");
}

TEST(UiGeometry, CanvasScaleModes) {
    using platform::ScaleMode;
    const glm::vec2 ref{1280, 720};
    EXPECT_FLOAT_EQ(platform::canvasScaleFactor({1920, 1080}, ref, ScaleMode::Fit), 1.5f);
    // Fit takes the smaller of 800 / 1280 = 0.625 and 600 / 720 = 0.833, so the whole reference
    // area stays on the screen.
    EXPECT_FLOAT_EQ(platform::canvasScaleFactor({800, 600}, ref, ScaleMode::Fit), 0.625f);
    EXPECT_FLOAT_EQ(platform::canvasScaleFactor({800, 600}, ref, ScaleMode::MatchHeight), 600.0f / 720.0f);
    EXPECT_FLOAT_EQ(platform::canvasScaleFactor({800, 600}, ref, ScaleMode::MatchWidth), 0.625f);
    EXPECT_FLOAT_EQ(platform::canvasScaleFactor({800, 600}, ref, ScaleMode::Constant), 1.0f);
    // A window without a size gives 1 and not 0, so code that divides by the factor still gets a
    // usable number.
    EXPECT_FLOAT_EQ(platform::canvasScaleFactor({0, 0}, ref, ScaleMode::Fit), 1.0f);
}

TEST(UiGeometry, RadialFillCoversItsShareOfASquare) {
    const Rect sq{10, 20, 100, 100};
    // All but 0.9 are multiples of an eighth, where the area is exact: 0.125 gives 1250 of the
    // 10000. At 0.9 the missing 36 degrees cut off a triangle of 50 * 50 * tan(36) / 2, about 908
    // instead of 1000, so that amount is only checked for its number of pieces.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) {
        float area = 0;
        const auto pieces = platform::radialFill(sq, amount);
        for (const auto& p : pieces) area += platform::polygonArea(p);
        // On a square, equal angles from the centre sweep equal areas at the eighths.
        if (amount != 0.9f) {
            EXPECT_NEAR(area, amount * 10000.0f, 1.0f) << amount;
        }
        EXPECT_LE(pieces.size(), 4u);
    }
    // Nothing filled means no pieces at all, not one piece without area.
    EXPECT_TRUE(platform::radialFill(sq, 0.0f).empty());
    // The first quarter is the top-right quadrant (clockwise from 12 o'clock).
    const auto q = platform::radialFill(sq, 0.25f);
    ASSERT_EQ(q.size(), 1u);
    // The centre of the square is (60, 70) and y grows downward, so the top right quadrant has x
    // from 60 up and y up to 70.
    for (glm::vec2 p : q[0]) {
        EXPECT_GE(p.x, 60.0f - 0.01f);
        EXPECT_LE(p.y, 70.0f + 0.01f);
    }
}

TEST(UiGeometry, HorizontalFillClamps) {
    const Rect r{0, 0, 200, 10};
    EXPECT_FLOAT_EQ(platform::horizontalFill(r, 0.25f).w, 50.0f);
    // Amounts outside 0..1 stop at the ends: 2.0 gives the full 200 and not 400, and -1 gives 0
    // rather than a negative width.
    EXPECT_FLOAT_EQ(platform::horizontalFill(r, 2.0f).w, 200.0f);
    EXPECT_FLOAT_EQ(platform::horizontalFill(r, -1.0f).w, 0.0f);
}

}  // namespace
