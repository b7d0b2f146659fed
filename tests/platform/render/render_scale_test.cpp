// The automatic 3D render scale: how measured frame times move it, and the system's settings.
#include <gtest/gtest.h>

#include "platform/render/render_scale.h"
#include "render_fixture.h"
#include "support/case_names.h"

namespace platform {
namespace {

// Runs made-up frame times through RenderScaleController and checks the scale it ends on, then
// checks how RenderSystem exposes that scale. The controller gathers a window of frames before it
// decides, drops straight to a step that fits the budget, and climbs one step at a time. In
// RenderSystem a fixed scale switches the automatic one off, and headless frames leave the scale
// alone.
struct ScaleCase {
    const char* label;
    float start;          // scale before the frames
    double frameSeconds;  // every frame takes this long
    int frames;
    // 0 sets no cap. A cap slower than the target widens the budget: 30 allows 33.3 ms a frame.
    int frameRateCap;
    float minScale;
    float expected;
};

class RenderScaleSteps : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RenderScaleSteps, FollowsTheFrameTime) {
    const ScaleCase& c = GetParam();
    RenderScaleSettings s;
    s.minScale = c.minScale;
    RenderScaleController scaler(s);
    scaler.reset(c.start);
    // The frame time stays the same whatever the scale becomes, unlike in a real run. A steadily
    // slow case therefore ends at its minimum, and a fast one at full size if given enough frames.
    for (int i = 0; i < c.frames; ++i) scaler.update(c.frameSeconds, c.frameRateCap);
    EXPECT_FLOAT_EQ(scaler.scale(), c.expected);
}

// Exactly the budget of 16.7 ms, which must count as on time and not as slow.
constexpr double kVsync60 = 1.0 / 60.0;

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderScaleSteps,
    ::testing::Values(
        ScaleCase{"OnBudgetStaysFull", 1.0f, kVsync60, 200, 0, 0.5f, 1.0f},
        ScaleCase{"NoDecisionBeforeAWholeWindow", 1.0f, 0.030, 19, 0, 0.5f, 1.0f},
        // 27 ms at full size: 0.8 would still be 17.3 ms, 0.7 is 13.2 ms.
        ScaleCase{"SlowDropsToTheLargestStepThatFits", 1.0f, 0.027, 20, 0, 0.5f, 0.7f},
        ScaleCase{"VerySlowStopsAtTheMinimum", 1.0f, 0.100, 200, 0, 0.5f, 0.5f},
        ScaleCase{"MinimumOffTheStepsIsHonoured", 1.0f, 0.100, 200, 0, 0.75f, 0.75f},
        ScaleCase{"FastClimbsOneStepPerWindow", 0.5f, 0.005, 20, 0, 0.5f, 0.6f},
        // 20 frames, 3 settling frames, 20 more.
        ScaleCase{"FastClimbsAgainAfterSettling", 0.5f, 0.005, 43, 0, 0.5f, 0.7f},
        ScaleCase{"FastEndsAtFull", 0.5f, 0.005, 400, 0, 0.5f, 1.0f},
        // 12 ms at 0.7 would be 15.7 ms at 0.8: over 85 % of the budget, so it stays.
        ScaleCase{"NoClimbWithoutRoomForTheWholeStep", 0.7f, 0.012, 200, 0, 0.5f, 0.7f},
        ScaleCase{"ACapBelowTheTargetIsTheBudget", 1.0f, 1.0 / 30.0, 200, 30, 0.5f, 1.0f},
        ScaleCase{"LoadingHitchesAreIgnored", 1.0f, 0.5, 200, 0, 0.5f, 1.0f}),
    testsupport::NameFromLabel());

// One 0.4 s frame averaged with 19 good ones would give about 35.8 ms, far over budget, so the
// hitch has to be left out of the measurement.
TEST(RenderScaleController, HitchAmongGoodFramesChangesNothing) {
    RenderScaleController scaler;
    for (int i = 0; i < 100; ++i) scaler.update(i == 50 ? 0.4 : kVsync60);
    EXPECT_FLOAT_EQ(scaler.scale(), 1.0f);
}

TEST(RenderScaleController, ResetClampsToTheSettings) {
    RenderScaleSettings s;
    s.minScale = 0.6f;
    s.maxScale = 0.9f;
    RenderScaleController scaler(s);
    // Before any reset the scale starts at the maximum allowed by the settings.
    EXPECT_FLOAT_EQ(scaler.scale(), 0.9f);
    scaler.reset(0.1f);
    EXPECT_FLOAT_EQ(scaler.scale(), 0.6f);
    scaler.reset(2.0f);
    EXPECT_FLOAT_EQ(scaler.scale(), 0.9f);
}

class RenderSystemScale : public testsupport::RenderFixture {};

TEST_F(RenderSystemScale, FixedScaleIsClampedAndStopsTheAutomaticOne) {
    EXPECT_TRUE(render->autoRenderScale());
    EXPECT_FLOAT_EQ(render->renderScale(), 1.0f);
    render->setRenderScale(0.1f);
    EXPECT_FALSE(render->autoRenderScale());
    // The fixed scale has a floor of its own, 0.25, applied by the setter at once with no step
    // needed.
    EXPECT_FLOAT_EQ(render->renderScale(), 0.25f);
    render->setRenderScale(0.8f);
    EXPECT_FLOAT_EQ(render->renderScale(), 0.8f);
    render->setAutoRenderScale(true);
    EXPECT_TRUE(render->autoRenderScale());
    EXPECT_FLOAT_EQ(render->renderScale(), 0.8f) << "automatic scaling starts where the fixed one was";
}

TEST_F(RenderSystemScale, HeadlessFramesKeepTheScaleAndReportIt) {
    load(R"({"objects": [{"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
    // Headless frames cost nothing per pixel: they must not move the scale.
    step(60, 0.1);
    // In the table above, frames of 0.1 s push the scale to its minimum; here they must have no
    // effect.
    EXPECT_FLOAT_EQ(render->renderScale(), 1.0f);
    EXPECT_FLOAT_EQ(render->stats().renderScale, 1.0f);
}

}  // namespace
}  // namespace platform
