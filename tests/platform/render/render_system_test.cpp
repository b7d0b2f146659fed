// Headless RenderSystem: batching into instanced draws, shadow casters, stats, content errors.
#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "platform/window/fonts.h"
#include "platform/window/window.h"
#include "render_fixture.h"

#include <imgui/imgui.h>

namespace platform {
namespace {

// Loads small JSON scenes into a headless engine, steps it, and reads the frame plan and
// statistics that RenderSystem leaves behind, since there are no pixels to inspect. The plan shows
// how visible renderers were grouped into batches, and the statistics count the same work. Other
// tests stop at loading, to check inline meshes and refused fields. The last one needs no engine:
// it drives a headless Window and its ImGui overlay directly.
class RenderHeadless : public testsupport::RenderFixture {};

// Builds a scene with a row of boxes 2 apart at z = 5, all sharing one mesh and material so that
// they can batch. Box i stands at x = 2i - boxes, so ten boxes run from -10 to 8. The ground casts
// no shadow, which keeps it out of the shadow batches.
std::string street(int boxes) {
    std::string objs = R"({"name": "Cam", "tag": "MainCamera", "position": [0, 5, -20], "components": [{"type": "Camera"}]},
      {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light"}]},
      {"name": "Ground", "scale": [100, 1, 100], "components": [{"type": "MeshRenderer", "mesh": "plane", "castShadows": false}]})";
    for (int i = 0; i < boxes; ++i)
        objs += R"(, {"name": "B)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i * 2 - boxes) +
                R"(, 0.5, 5], "components": [{"type": "MeshRenderer", "material": "hs-brick"}]})";
    return R"({"objects": [{"name": "Set", "components": [{"type": "MaterialSet", "materials": [{"name": "hs-brick", "color": "#aa4433"}]}]}, )" +
           objs + "]}";
}

TEST_F(RenderHeadless, SharedMeshAndMaterialDrawInOneInstancedBatch) {
    load(street(10));
    step();
    const FramePlan& plan = render->lastPlan();
    ASSERT_TRUE(plan.hasCamera);
    ASSERT_EQ(plan.batches.size(), 2u) << "the ground and the ten boxes";
    // The box batch is found by its mesh name, so the test doesn't depend on the order of the
    // batches.
    std::size_t boxInstances = 0;
    for (const InstanceBatch& b : plan.batches)
        if (b.mesh->name() == "box") boxInstances = b.instances.size();
    EXPECT_EQ(boxInstances, 10u);
    EXPECT_TRUE(plan.shadows);
    ASSERT_EQ(plan.shadowBatches.size(), 1u) << "only the boxes cast";
    EXPECT_EQ(plan.shadowBatches[0].instances.size(), 10u);
    const RenderStats& s = render->stats();
    // The ground and ten boxes; the camera, sun and material set have no renderer.
    EXPECT_EQ(s.renderers, 11u);
    EXPECT_EQ(s.visible, 11u);
    EXPECT_EQ(s.drawCalls, 1u + 2u + 1u) << "sky, two batches, one shadow batch";
    // The ground plane has 2 triangles and a box 12. The boxes count twice, once in view and once
    // in the shadow pass, while the sky's draw call adds no triangles.
    EXPECT_EQ(s.triangles, 2u + 10u * 12u + 10u * 12u);
    EXPECT_EQ(s.objects, engine->scene().objectCount());
}

TEST_F(RenderHeadless, InstancesAreOrderedNearToFar) {
    load(street(6));
    // From the street's own camera the boxes lie side by side at equal depth. Seen from the end of
    // the row, depth grows with x, so near to far can be checked on x alone.
    obj("Cam")->transform().setPosition({-40, 5, 5});
    obj("Cam")->transform().setEulerAngles({0, 90, 0});  // looking along +x down the row
    step();
    for (const InstanceBatch& b : render->lastPlan().batches) {
        // Column 3 of an instance matrix holds its translation. The ground's batch has a single
        // instance and so compares nothing.
        for (std::size_t i = 1; i < b.instances.size(); ++i) EXPECT_LE(b.instances[i - 1][3].x, b.instances[i][3].x);
    }
}

TEST_F(RenderHeadless, DisabledRenderersAndNoCameraDrawNothing) {
    load(street(3));
    obj("B0")->setActive(false);
    component<MeshRenderer>("B1")->setEnabled(false);
    step();
    // Four renderers less B0, whose object is inactive, and B1, whose component is disabled, leave
    // the ground and B2.
    EXPECT_EQ(render->stats().renderers, 2u);
    obj("Cam")->setActive(false);
    step();
    EXPECT_FALSE(render->lastPlan().hasCamera);
    EXPECT_TRUE(render->lastPlan().batches.empty());
    EXPECT_FALSE(render->saveScreenshot("/tmp/never.png")) << "no pixels headless";
}

TEST_F(RenderHeadless, InlineMeshDataBuildsAMesh) {
    // The index order 0, 2, 1 gives a right-hand normal along -z, agreeing with the authored
    // normals.
    load(R"({"objects": [{"name": "Tri", "components": [{"type": "MeshRenderer",
        "positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,-1, 0,0,-1, 0,0,-1], "uvs": [0,0, 1,0, 0,1], "indices": [0, 2, 1]}]}]})");
    const MeshPtr& m = component<MeshRenderer>("Tri")->mesh();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->triangleCount(), 1u);
    // The bounds are taken per axis, so their corner (1, 1, 0) is a point where no vertex lies.
    EXPECT_EQ(m->bounds().max, glm::vec3(1, 1, 0));
}

// The error text must name the offending field, so an author can find it: a string given for a
// boolean, a key the camera doesn't know (it takes fieldOfView), and a colour that can't be read.
TEST_F(RenderHeadless, BadAuthoredFieldsAreRefused) {
    EXPECT_NE(tryLoad(R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "castShadows": "yes"}]}]})").find("castShadows"),
              std::string::npos);
    EXPECT_NE(tryLoad(R"({"objects": [{"name": "A", "components": [{"type": "Camera", "fov": 60}]}]})").find("fov"), std::string::npos);
    EXPECT_NE(tryLoad(R"({"objects": [{"name": "A", "components": [{"type": "Environment", "fogColor": "blue"}]}]})").find("fogColor"),
              std::string::npos);
}

TEST(RenderHeadlessWindow, RunsImGuiFramesWithBakedFontsAndNoGL) {
    WindowOptions o;
    o.headless = true;
    o.width = 800;
    o.height = 600;
    std::string error;
    auto window = Window::create(o, &error);
    ASSERT_TRUE(window) << error;
    EXPECT_TRUE(window->headless());
    EXPECT_FLOAT_EQ(window->aspect(), 800.0f / 600.0f);
    int drawn = 0;
    // The drawer holds references to locals of this test and runs once in each frame until it is
    // removed by its id.
    const int id = window->addOverlayDrawer([&] {
        ++drawn;
        ImGui::PushFont(uiFont(48, true));
        // Only the large font can pass this height, which proves that the pushed font is in
        // effect.
        EXPECT_GT(ImGui::CalcTextSize("Ironshift").y, 40.0f);
        ImGui::PopFont();
    });
    for (int i = 0; i < 3; ++i) {
        window->pollEvents();
        window->beginFrame();
        window->endFrame();
    }
    EXPECT_EQ(drawn, 3);
    window->removeOverlayDrawer(id);
    window->beginFrame();
    window->endFrame();
    EXPECT_EQ(drawn, 3);
    Image img;
    EXPECT_FALSE(window->readFrame(img));
    // Fonts: nearest baked size, bold distinct from regular.
    ASSERT_TRUE(uiFont(24));
    EXPECT_FLOAT_EQ(uiFont(24)->FontSize, 24.0f);
    // 30 lies nearer to 32 than to 24, and a request beyond the largest baked size gets 64.
    EXPECT_FLOAT_EQ(uiFont(30)->FontSize, 32.0f);
    EXPECT_FLOAT_EQ(uiFont(100)->FontSize, 64.0f);
    EXPECT_NE(uiFont(24, true), uiFont(24, false));
}

}  // namespace
}  // namespace platform
