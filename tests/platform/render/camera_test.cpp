// Camera selection rule, projection, and frustum culling.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh_renderer.h"
#include "render_fixture.h"

namespace platform {
namespace {

// Loads small JSON scenes and checks which camera Camera::main() returns, where a world point
// lands in the viewport, and which boxes get drawn. The selection tests switch objects or
// components on and off and ask again, several times with no step between, so the answer must
// follow at once. The culling tests do need a step after each change, because they read the counts
// and the view-projection matrix that the last rendered frame left behind.
class RenderCamera : public testsupport::RenderFixture {};

// Right after loading, Follow is the only active camera with the tag: Spare has no tag, and the
// other two start inactive until a test wakes them.
const char* kRigs = R"({"objects": [
  {"name": "Spare", "components": [{"type": "Camera"}]},
  {"name": "Follow", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Cutscene", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]},
  {"name": "Overview", "tag": "MainCamera", "active": false, "components": [{"type": "Camera", "depth": 5}]}
]})";

TEST_F(RenderCamera, TaggedCameraWinsOverUntagged) {
    load(kRigs);
    step();
    ASSERT_TRUE(Camera::main());
    EXPECT_EQ(Camera::main()->object().name(), "Follow");
}

TEST_F(RenderCamera, MostRecentlyEnabledRigTakesTheViewAndGivesItBack) {
    load(kRigs);
    // Cutscene is enabled after Follow, so it takes over, although Follow stays active and comes
    // first in the scene.
    obj("Cutscene")->setActive(true);
    step();
    EXPECT_EQ(Camera::main()->object().name(), "Cutscene");
    // Follow was never switched off, so it gets the view back without being touched.
    obj("Cutscene")->setActive(false);
    step();
    EXPECT_EQ(Camera::main()->object().name(), "Follow");
    // Re-enabling the follow camera's component makes it the most recent again.
    obj("Cutscene")->setActive(true);
    // The component is switched off and on again so that it counts as newly enabled. Cutscene
    // stays active throughout, so recency alone decides.
    component<Camera>("Follow")->setEnabled(false);
    component<Camera>("Follow")->setEnabled(true);
    EXPECT_EQ(Camera::main()->object().name(), "Follow");
}

TEST_F(RenderCamera, HigherDepthBeatsRecency) {
    load(kRigs);
    // Overview is woken first on purpose: by recency Cutscene would win, so the result can only
    // come from depth 5.
    obj("Overview")->setActive(true);
    obj("Cutscene")->setActive(true);
    EXPECT_EQ(Camera::main()->object().name(), "Overview");
}

TEST_F(RenderCamera, UntaggedCameraIsUsedWhenNoMainCameraExists) {
    load(R"({"objects": [{"name": "Only", "components": [{"type": "Camera"}]}]})");
    ASSERT_TRUE(Camera::main());
    EXPECT_EQ(Camera::main()->object().name(), "Only");
    // With the sole camera inactive main() returns null, so callers have to be ready for that.
    obj("Only")->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderCamera, ViewportProjectionFollowsTheGameAxes) {
    load(R"({"objects": [{"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 90}]}]})");
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    // A point on the axis lands in the middle, (0.5, 0.5), and z is the distance ahead in world
    // units, not a 0 to 1 depth.
    const glm::vec3 ahead = cam->worldToViewport({0, 0, 10}, 1.0f);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    // With a 90 degree field of view and aspect 1, the half width at distance 10 is 10, so x = 5
    // lands at 0.5 + 0.5 * 5 / 10 = 0.75.
    EXPECT_GT(cam->worldToViewport({5, 0, 10}, 1.0f).x, 0.5f) << "+x is screen right";
    EXPECT_GT(cam->worldToViewport({0, 5, 10}, 1.0f).y, 0.5f) << "+y is screen up";
    EXPECT_LT(cam->worldToViewport({0, 0, -10}, 1.0f).z, 0.0f) << "behind";
}

// The camera looks along +z with its far plane at 200, so Beyond at 500 is out of range. Edge has
// its centre behind the camera, but at scale 2 a unit box reaches from z = -1.3 to 0.7 and so
// pokes into view.
const char* kCulling = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 1, 0], "components": [{"type": "Camera", "far": 200}]},
  {"name": "Ahead", "position": [0, 1, 10], "components": [{"type": "MeshRenderer", "castShadows": false}]},
  {"name": "Behind", "position": [0, 1, -10], "components": [{"type": "MeshRenderer", "castShadows": false}]},
  {"name": "Beyond", "position": [0, 1, 500], "components": [{"type": "MeshRenderer", "castShadows": false}]},
  {"name": "Edge", "position": [0, 1, -0.3], "scale": [2, 2, 2], "components": [{"type": "MeshRenderer", "castShadows": false}]}
]})";

TEST_F(RenderCamera, BoxesBehindOrBeyondTheCameraAreCulled) {
    load(kCulling);
    step();
    const RenderStats& s = render->stats();
    EXPECT_EQ(s.renderers, 4u);
    EXPECT_EQ(s.visible, 2u) << "ahead, and the box straddling the near plane";
    EXPECT_EQ(s.culled, 2u);
    // Built from the matrix the frame itself used, so these direct box tests can be compared with
    // the counts above.
    const Frustum f(render->lastPlan().viewProjection);
    EXPECT_FALSE(f.intersects(component<MeshRenderer>("Behind")->worldBounds()));
    EXPECT_TRUE(f.intersects(component<MeshRenderer>("Ahead")->worldBounds()));
    // Turning round swaps them.
    obj("Cam")->transform().setEulerAngles({0, 180, 0});
    // lastPlan() still holds the old matrix until another frame has run.
    step();
    const Frustum back(render->lastPlan().viewProjection);
    EXPECT_TRUE(back.intersects(component<MeshRenderer>("Behind")->worldBounds()));
    EXPECT_FALSE(back.intersects(component<MeshRenderer>("Ahead")->worldBounds()));
}

TEST_F(RenderCamera, MovingARendererRefreshesItsBounds) {
    load(kCulling);
    step();
    EXPECT_EQ(render->stats().visible, 2u);
    // Moves the box from behind the camera to 20 ahead. If bounds from the first frame were kept,
    // the count would stay at 2.
    obj("Behind")->transform().setPosition({0, 1, 20});
    step();
    EXPECT_EQ(render->stats().visible, 3u);
}

}  // namespace
}  // namespace platform
