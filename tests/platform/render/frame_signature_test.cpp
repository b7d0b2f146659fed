// FrameSignature: a still frame is told from one where anything the scene passes draw changed.
#include <gtest/gtest.h>

#include "platform/render/frame_signature.h"
#include "render_fixture.h"
#include "support/case_names.h"

namespace platform {
namespace {

// Checks that FrameSignature::sameAsLast tells a repeated frame from a changed one. The
// parameterised test renders this scene once, copies its plan, applies one edit to the copy or to
// the shared material, and compares the two plans at the same size. Each call to sameAsLast also
// records the frame it was given, so the order of calls matters and a new signature answers false
// first. The two plain tests use hand-made plans to cover particles, picture size and forget().
const char* kStreet = R"({"objects": [
  {"name": "Set", "components": [{"type": "MaterialSet", "materials": [{"name": "fs-brick", "color": "#aa4433"}]}]},
  {"name": "Cam", "tag": "MainCamera", "position": [0, 5, -20], "components": [{"type": "Camera"}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light"}]},
  {"name": "Ground", "scale": [100, 1, 100], "components": [{"type": "MeshRenderer", "mesh": "plane", "castShadows": false}]},
  {"name": "B0", "position": [-2, 0.5, 5], "components": [{"type": "MeshRenderer", "material": "fs-brick"}]},
  {"name": "B1", "position": [2, 0.5, 5], "components": [{"type": "MeshRenderer", "material": "fs-brick"}]}
]})";

// One row of the table: the label names the test, change makes the edit, and still is the expected
// answer. The lambdas capture nothing, which lets them convert to a plain function pointer.
struct ChangeCase {
    const char* label;
    void (*change)(FramePlan& plan, MaterialPtr& brick);  // what differs in the second frame
    bool still;
};

// RenderFixture already brings in ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class FrameSignatureChanges : public testsupport::RenderFixture, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(FrameSignatureChanges, OnlyAnUnchangedPictureIsStill) {
    load(kStreet);
    step();
    const FramePlan first = render->lastPlan();
    // A copy by value, so edits to its batches, lights or particles leave first alone. The
    // materials behind the batches are still the same objects.
    FramePlan second = first;
    MaterialPtr brick = MaterialLibrary::instance().get("fs-brick");
    ASSERT_TRUE(brick);
    // The contents are saved, not the pointer, because the material lives in a library that
    // outlasts this test; they are written back at the end.
    const Material before = *brick;

    FrameSignature signature;
    EXPECT_FALSE(signature.sameAsLast(first, 320, 240)) << "the first frame is always new";
    GetParam().change(second, brick);  // materials are shared: changing one changes what both plans draw
    // The size is the same as in the first call, so just the edit can make the answer false.
    EXPECT_EQ(signature.sameAsLast(second, 320, 240), GetParam().still);
    *brick = before;
}

// Only the first row expects a still frame. The camera row adds a mere 1e-6 to one matrix entry,
// so the comparison can have no real tolerance. The caster row edits shadowBatches alone: a box
// outside the view can still change the shadows in the picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameSignatureChanges,
    ::testing::Values(
        ChangeCase{"nothing", [](FramePlan&, MaterialPtr&) {}, true},
        ChangeCase{"the camera turned a hair", [](FramePlan& p, MaterialPtr&) { p.viewProjection[2][0] += 1e-6f; }, false},
        ChangeCase{"a box moved", [](FramePlan& p, MaterialPtr&) { p.batches.back().instances.back()[3].x += 0.01f; }, false},
        ChangeCase{"a caster moved out of sight",
                   [](FramePlan& p, MaterialPtr&) { p.shadowBatches.front().instances.front()[3].y += 0.01f; }, false},
        ChangeCase{"a renderer left", [](FramePlan& p, MaterialPtr&) { p.batches.back().instances.pop_back(); }, false},
        ChangeCase{"a livery colour", [](FramePlan&, MaterialPtr& m) { m->setColor({0.1f, 0.2f, 0.9f, 1.0f}); }, false},
        ChangeCase{"a livery texture", [](FramePlan&, MaterialPtr& m) { ASSERT_TRUE(m->setMainTexture("character1")); }, false},
        ChangeCase{"the sun went down", [](FramePlan& p, MaterialPtr&) { p.lightColor *= 0.5f; }, false},
        ChangeCase{"the fog came in", [](FramePlan& p, MaterialPtr&) { p.environment.fogEnd = 100.0f; }, false},
        ChangeCase{"shadows turned off", [](FramePlan& p, MaterialPtr&) { p.shadows = false; }, false},
        ChangeCase{"a spark flew", [](FramePlan& p, MaterialPtr&) { p.additive.push_back({glm::vec4(0, 1, 0, 0.2f), glm::vec4(1)}); }, false},
        ChangeCase{"smoke hangs", [](FramePlan& p, MaterialPtr&) { p.alpha.push_back({glm::vec4(0, 1, 0, 0.2f), glm::vec4(1)}); }, false}),
    testsupport::NameFromLabel());

TEST(FrameSignature, ParticlesKeepEveryFrameNewAndASizeChangeIsNew) {
    FramePlan plan;
    plan.hasCamera = true;
    FrameSignature signature;
    EXPECT_FALSE(signature.sameAsLast(plan, 320, 240));
    // An unchanged plan at the same size is still; this is the baseline for the checks below.
    EXPECT_TRUE(signature.sameAsLast(plan, 320, 240));
    EXPECT_FALSE(signature.sameAsLast(plan, 640, 480)) << "another size is another picture";
    plan.alpha.push_back({glm::vec4(0, 1, 0, 0.2f), glm::vec4(1)});
    EXPECT_FALSE(signature.sameAsLast(plan, 640, 480));
    // The second call is the telling one. The first could answer false because the plan had just
    // gained a particle, but here nothing differs from the call before.
    EXPECT_FALSE(signature.sameAsLast(plan, 640, 480)) << "particles move even when their plan looks the same";
}

TEST(FrameSignature, ForgettingMakesTheNextFrameNew) {
    FramePlan plan;
    FrameSignature signature;
    // The answer is ignored; the call is there to record a frame, so that forget() has something
    // to drop.
    signature.sameAsLast(plan, 320, 240);
    signature.forget();
    // Without forget() this repeat would count as still. The call records the frame again, so the
    // next one does.
    EXPECT_FALSE(signature.sameAsLast(plan, 320, 240));
    EXPECT_TRUE(signature.sameAsLast(plan, 320, 240));
}

}  // namespace
}  // namespace platform
