// The canvas scaler's cap: a layout edge to edge is held at the scale it fits, a centred panel
// grows until it meets the window, layers of one screen are held together, and hit testing
// lands where the held-back layout is drawn.
#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_fixture.h"
#include "support/case_names.h"

namespace {

// Corners: two buttons 1280 - 2*(40+200) = 800 reference pixels apart on one canvas; a centred
// 600 x 400 panel on another; a third canvas of the corners' group with a badge above the right
// button (its own layout fits at any scale, the group's does not).
const char* kScene = R"({"objects":[
  {"name":"Manager","id":"m","components":[{"type":"UiProbe"}]},
  {"name":"Corners","components":[{"type":"Canvas","layoutGroup":"play"}],"children":[
    {"name":"Left","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                                  "anchoredPosition":[40,40],"sizeDelta":[200,100]},
      {"type":"Button","onClick":[{"target":"#m","op":"Say","arg":"left"}]}]},
    {"name":"Right","components":[{"type":"RectTransform","anchorMin":[1,0],"anchorMax":[1,0],"pivot":[1,0],
                                   "anchoredPosition":[-40,40],"sizeDelta":[200,100]},
      {"type":"Button","onClick":[{"target":"#m","op":"Say","arg":"right"}]}]}]},
  {"name":"Badge","components":[{"type":"Canvas","layoutGroup":"play"}],"children":[
    {"name":"Tag","components":[{"type":"RectTransform","anchorMin":[1,1],"anchorMax":[1,1],"pivot":[1,1],
                                 "anchoredPosition":[-40,-260],"sizeDelta":[200,200]}]}]},
  {"name":"Panel","components":[{"type":"Canvas","sortingOrder":3}],"children":[
    {"name":"Window","components":[{"type":"RectTransform","sizeDelta":[600,400]}]}]}
]})";

struct FitCase {
    const char* label;
    glm::vec2 window;
    float chosen;
    float corners;  // the scale the corners' group is drawn at
    float panel;    // the scale the centred panel is drawn at
};

class CanvasFit : public uitest::UiFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(CanvasFit, EachCanvasIsHeldAtTheScaleItsLayoutFits) {
    const FitCase c = GetParam();
    load(kScene);
    ui->setScreenSize(c.window);
    ui->setUiScale(c.chosen);
    step();
    EXPECT_NEAR(ui->canvasUiScale(*obj("/Corners")), c.corners, 0.002f);
    EXPECT_NEAR(ui->canvasUiScale(*obj("/Badge")), c.corners, 0.002f) << "held with its group";
    EXPECT_NEAR(ui->canvasUiScale(*obj("/Panel")), c.panel, 0.002f);
    EXPECT_NEAR(ui->lowestCanvasUiScale(), std::min(c.corners, c.panel), 0.002f);

    // A press in the middle of each button, where it is drawn, presses it.
    auto* probe = obj("/Manager")->getComponent<uitest::Probe>();
    for (const char* b : {"/Corners/Left", "/Corners/Right"}) tap(obj(b)->getComponent<platform::RectTransform>()->screenRect().center());
    EXPECT_EQ(probe->strings, (std::vector<std::string>{"left", "right"}));
}

// At 720p: the group stops where the badge (280..480 px from the top at 100 %) meets the right
// button (its top 140 px up): (260 + 200)s = 720 - 140s, s = 1.2; the panel where its 400 px meet
// the 720 px height, 1.8. At 1080p the canvas scale is 1.5 and the same stops hold; a 4:3
// window gives the height room (1024 x 768 fits 1280 x 960 reference pixels), the width none.
INSTANTIATE_TEST_SUITE_P(Ui, CanvasFit,
                         ::testing::Values(FitCase{"720p at 100", {1280, 720}, 1.0f, 1.0f, 1.0f},
                                           FitCase{"720p at 75", {1280, 720}, 0.75f, 0.75f, 0.75f},
                                           FitCase{"720p at 150", {1280, 720}, 1.5f, 1.2f, 1.5f},
                                           FitCase{"720p at 200", {1280, 720}, 2.0f, 1.2f, 1.8f},
                                           FitCase{"1080p at 200", {1920, 1080}, 2.0f, 1.2f, 1.8f},
                                           FitCase{"four by three at 200", {1024, 768}, 2.0f, 1.6f, 2.0f}),
                         testsupport::NameFromLabel());

}  // namespace
