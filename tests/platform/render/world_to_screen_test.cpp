// Projecting world points to window pixels, and the one-frame screen markers built on it.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/ui/screen_markers.h"
#include "platform/ui/ui_system.h"
#include "render_fixture.h"

namespace platform {
namespace {

// Projects known world points through a loaded camera and compares the pixels with values worked
// out by hand, first directly and then through the UI's screen markers. The fixture loads one
// camera with a 90 degree field of view at the origin, where half the view's height equals the
// distance, which keeps the sums simple. A separate test checks lookRotation without any scene.
class WorldToScreen : public testsupport::RenderFixture {
protected:
    Camera* cam = nullptr;
    void SetUp() override {
        // The base sets up the engine that load needs, so it must run first.
        RenderFixture::SetUp();
        load(R"({"objects": [{"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 90}]}]})");
        cam = Camera::main();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use cam
        // unchecked.
        ASSERT_TRUE(cam);
    }
};

TEST_F(WorldToScreen, PointsLandInWindowPixelsWithYDown) {
    const glm::vec2 screen{1280, 720};
    struct Case {
        glm::vec3 world;
        glm::vec2 pixel;
    };
    // 90 degrees vertical at 16:9: at 10 m the screen is 20 m tall and 35.6 m wide.
    const Case cases[] = {
        {{0, 0, 10}, {640, 360}},
        {{0, 10, 10}, {640, 0}},
        {{0, -5, 10}, {640, 540}},
        {{10.0f * 16 / 9, 0, 10}, {1280, 360}},
    };
    // Worked for y = -5 at 10 m: half the height is 10 m or 360 pixels, so the point lands 180
    // pixels below the middle, at 540.
    for (const Case& c : cases) {
        glm::vec2 p{-1};
        ASSERT_TRUE(cam->worldToScreen(c.world, screen, p));
        EXPECT_NEAR(p.x, c.pixel.x, 0.05f);
        EXPECT_NEAR(p.y, c.pixel.y, 0.05f);
    }
    // A point behind the camera is refused, and the output must keep the value it had.
    glm::vec2 untouched{-1};
    EXPECT_FALSE(cam->worldToScreen({0, 0, -10}, screen, untouched));
    EXPECT_EQ(untouched, glm::vec2(-1));
}

TEST_F(WorldToScreen, MarkersAreProjectedScaledAndLastOneFrame) {
    UISystem& ui = engine->addSystem(std::make_unique<UISystem>());
    ui.setScreenSize({640, 360});  // half the reference size: marks are half as big
    SceneObject& a = engine->scene().createObject("A");
    SceneObject& b = engine->scene().createObject("B");
    ui.screenMarkers().mark(a, {0, 0, 10}, MarkerStyle{{1, 0, 0, 1}, 40.0f});
    ui.screenMarkers().mark(a, {0, 5, 10}, MarkerStyle{{1, 0, 0, 1}, 40.0f});  // replaces A's first mark
    ui.screenMarkers().mark(b, {0, 0, -10});                                  // behind the camera
    // Marks are counted per owner, before projection: A's two calls make one mark, and B counts
    // although it can't be placed.
    EXPECT_EQ(ui.screenMarkers().count(), 2u);
    const std::vector<PlacedMarker> placed = ui.screenMarkers().placed(ui.screenSize());
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].owner.get(), &a);
    EXPECT_NEAR(placed[0].screen.x, 320.0f, 0.05f);
    // 5 m up at 10 m is half of the 180 pixels above the middle, so 180 - 90 = 90. The size is 40
    // * 360 / 720 = 20.
    EXPECT_NEAR(placed[0].screen.y, 90.0f, 0.05f);
    EXPECT_NEAR(placed[0].sizePixels, 20.0f, 1e-4f);
    PlacedMarker m;
    EXPECT_FALSE(ui.screenMarkers().placedFor(b, ui.screenSize(), m));
    step();
    EXPECT_EQ(ui.screenMarkers().count(), 0u) << "nobody renewed them";
}

TEST(LookRotation, ForwardGoesWhereAskedAndUpStaysUp) {
    struct Case {
        glm::vec3 forward, up;
    };
    // The third case looks straight down, parallel to up. The result's up axis is then level and
    // its dot product about 0, hence the small tolerance below.
    const Case cases[] = {{{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, -1, 0}, {0, 1, 0}}, {{1, 1, -1}, {0, 1, 0}}};
    for (const Case& c : cases) {
        const glm::quat q = lookRotation(c.forward, c.up);
        const glm::vec3 f = q * glm::vec3(0, 0, 1);
        // The inputs need not have unit length, so the expected direction is normalised first.
        EXPECT_NEAR(glm::length(f - glm::normalize(c.forward)), 0.0f, 1e-4f);
        EXPECT_GE(glm::dot(q * glm::vec3(0, 1, 0), c.up), -1e-4f) << "up never points down";
    }
    // A zero vector has no direction and yields the identity rotation, written with w first.
    EXPECT_EQ(lookRotation(glm::vec3(0.0f)), glm::quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace platform
