// The player's UI scale: every canvas and its text grow about their anchors, and presses
// follow what is drawn.
#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/case_names.h"
#include "ui_fixture.h"

namespace {

using uitest::Probe;

// A button in the bottom-right corner, 40 px in from both edges, 100 x 50; a label beside it.
const char* kCorner = R"({"objects":[
  {"name":"Manager","id":"probe","components":[{"type":"UiProbe"}]},
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Corner","components":[{"type":"RectTransform","anchorMin":[1,0],"anchorMax":[1,0],"pivot":[1,0],
        "anchoredPosition":[-40,40],"sizeDelta":[100,50]},{"type":"Image"},
       {"type":"Button","onClick":[{"target":"#probe","op":"AddCoins","arg":1}]}]},
    {"name":"Label","components":[{"type":"RectTransform","sizeDelta":[300,40]},{"type":"Text","text":"Coins"}]}
  ]}]})";

struct ScaleCase {
    const char* label;
    float scale;
};
class UiScale : public uitest::UiFixture, public ::testing::WithParamInterface<ScaleCase> {
protected:
    // Where the corner button's centre is drawn at a UI scale, on the 1280 x 720 screen.
    static glm::vec2 cornerCentre(float s) { return {1280.0f - (40.0f + 50.0f) * s, 720.0f - (40.0f + 25.0f) * s}; }
};

TEST_P(UiScale, APressWhereTheButtonIsDrawnPressesIt) {
    const float s = GetParam().scale;
    load(kCorner);
    ui->setUiScale(s);
    step();
    const auto& corner = comp<platform::RectTransform>("Canvas/Corner").screenRect();
    EXPECT_FLOAT_EQ(corner.w, 100.0f * s);
    EXPECT_FLOAT_EQ(corner.h, 50.0f * s);
    EXPECT_FLOAT_EQ(corner.right(), 1280.0f - 40.0f * s) << "anchored to its corner, the offset grows too";
    EXPECT_FLOAT_EQ(comp<platform::RectTransform>("Canvas/Label").pixelScale().y, s) << "text is drawn at the element's scale";

    tap(cornerCentre(s));
    EXPECT_EQ(comp<Probe>("Manager").ints, std::vector<int>{1});
    // Where the button would be at another scale is not the button.
    const float other = s > 1.0f ? 0.75f : 2.0f;
    tap(cornerCentre(other));
    EXPECT_EQ(comp<Probe>("Manager").ints, std::vector<int>{1}) << "a press where the button is not drawn";
}

INSTANTIATE_TEST_SUITE_P(Scales, UiScale,
                         ::testing::Values(ScaleCase{"smallest", 0.75f}, ScaleCase{"as laid out", 1.0f}, ScaleCase{"half again", 1.5f},
                                           ScaleCase{"double", 2.0f}),
                         testsupport::NameFromLabel{});

TEST(UiScaleValue, ANonsenseScaleIsRefused) {
    platform::UISystem ui;
    ui.setUiScale(0.0f);
    EXPECT_FLOAT_EQ(ui.uiScale(), 1.0f);
    ui.setUiScale(-2.0f);
    EXPECT_FLOAT_EQ(ui.uiScale(), 1.0f);
}

}  // namespace
