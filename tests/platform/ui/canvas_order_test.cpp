// Which canvases the UI lays out and in what order, as the tree and the canvases change
// between frames (the UI keeps the canvases it found until something changes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "ui_fixture.h"

namespace {

// Checks which canvases the UI lays out as roots, and in what order, while the scene changes under
// it. Tests load one small tree, change it and call roots(), which runs a layout and reads the
// nodes it left. laidOut() reads those same nodes without a new layout, so it has to follow a
// roots() call.
const char* kScene = R"({"objects":[
  {"name":"World","children":[{"name":"Deep","children":[
    {"name":"Hud","components":[{"type":"Canvas"}],"children":[
      {"name":"Inner","components":[{"type":"Canvas","sortingOrder":9}]}]}]}]},
  {"name":"Menu","components":[{"type":"Canvas"}]},
  {"name":"Backdrop","components":[{"type":"Canvas","renderMode":"camera"}]},
  {"name":"Top","components":[{"type":"Canvas","sortingOrder":5}]},
  {"name":"Loose"}
]})";

class CanvasOrder : public uitest::UiFixture {
protected:
    // The names of the canvases laid out as roots, bottom first.
    std::vector<std::string> roots() {
        // Laying out here lets a test see a change without stepping a frame.
        ui->layout(engine->scene());
        std::vector<std::string> out;
        // Depth 0 marks a root canvas; a nested one lies deeper.
        for (const platform::UiNode& n : ui->nodes())
            if (n.depth == 0 && n.object) out.push_back(n.object->name());
        return out;
    }
    bool laidOut(const std::string& name) {
        for (const platform::UiNode& n : ui->nodes())
            if (n.object && n.object->name() == name) return true;
        return false;
    }
    using Names = std::vector<std::string>;
};

// Inner has the highest sorting order, 9, yet is no root: nesting is decided before order.
TEST_F(CanvasOrder, CameraCanvasesFirstThenSortingOrderThenSceneOrder) {
    load(kScene);
    EXPECT_EQ(roots(), (Names{"Backdrop", "Hud", "Menu", "Top"}));
    EXPECT_TRUE(laidOut("Inner")) << "a nested canvas lays out inside its parent";
}

TEST_F(CanvasOrder, ACanvasMadeAfterTheFirstLayoutJoins) {
    load(kScene);
    ASSERT_EQ(roots().size(), 4u);
    obj("Loose")->addComponent<platform::Canvas>();
    // Loose joins with order 0, so it follows Menu in scene order but stays below Top's 5.
    EXPECT_EQ(roots(), (Names{"Backdrop", "Hud", "Menu", "Loose", "Top"}));
}

TEST_F(CanvasOrder, MovingACanvasInTheTreeMovesItInTheOrder) {
    load(kScene);
    ASSERT_EQ(roots(), (Names{"Backdrop", "Hud", "Menu", "Top"}));
    obj("Menu")->setParent(obj("Loose"));  // Loose is the last root: Menu still comes after Hud
    EXPECT_EQ(roots(), (Names{"Backdrop", "Hud", "Menu", "Top"}));
    obj("World")->setParent(obj("Loose"));  // World now follows Menu under Loose
    EXPECT_EQ(roots(), (Names{"Backdrop", "Menu", "Hud", "Top"}));
}

TEST_F(CanvasOrder, ACanvasInsideAnotherIsNotARootUntilTheOuterOneGoes) {
    load(kScene);
    obj("Top")->setParent(obj("Menu"));
    EXPECT_EQ(roots(), (Names{"Backdrop", "Hud", "Menu"}));
    EXPECT_TRUE(laidOut("Top"));
    obj("Menu")->getComponent<platform::Canvas>()->setEnabled(false);
    // Top keeps its own order of 5, so it comes last and does not take Menu's place by luck of the
    // tree.
    EXPECT_EQ(roots(), (Names{"Backdrop", "Hud", "Top"})) << "with Menu's canvas off, Top lays out on its own";
    EXPECT_FALSE(laidOut("Menu"));
}

TEST_F(CanvasOrder, InactiveAndDestroyedCanvasesLeave) {
    load(kScene);
    ASSERT_EQ(roots().size(), 4u);
    obj("World/Deep")->setActive(false);
    EXPECT_EQ(roots(), (Names{"Backdrop", "Menu", "Top"}));
    EXPECT_FALSE(laidOut("Inner"));
    engine->scene().destroy(*obj("Top"));
    // A frame passes so that the destroyed object is out of the scene before the next layout.
    step();
    EXPECT_EQ(roots(), (Names{"Backdrop", "Menu"}));
    obj("World/Deep")->setActive(true);
    // Hud returns to its place by scene order, not to the end.
    EXPECT_EQ(roots(), (Names{"Backdrop", "Hud", "Menu"}));
}

}  // namespace
