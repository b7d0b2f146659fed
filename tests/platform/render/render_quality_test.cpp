// RenderQuality: which renderers count as software, what each setting means on them, what Fast
// leaves out of a frame, and the player's choice honoured over the machine's.
#include <gtest/gtest.h>

#include "platform/render/environment.h"
#include "platform/render/render_quality.h"
#include "render_fixture.h"
#include "support/case_names.h"

namespace platform {
namespace {

// Feeds renderer names and graphics settings to the quality functions through parameter tables,
// then checks the same choice in a running headless RenderSystem. isSoftwareRasteriser judges the
// name, resolveQuality joins it with the player's setting, and qualityLevel turns the outcome into
// concrete limits. The fog test follows one of those limits, cullBeyondFog, into frame statistics.
// Those statistics belong to the latest step, so each change of setting or scene is followed by a
// step before they are read.
struct RendererCase {
    const char* label;
    const char* glRenderer;
    bool software;
};

class SoftwareRasteriser : public ::testing::TestWithParam<RendererCase> {};

TEST_P(SoftwareRasteriser, IsToldByTheRenderersName) {
    EXPECT_EQ(isSoftwareRasteriser(GetParam().glRenderer), GetParam().software) << GetParam().glRenderer;
}

// The match ignores case, as the capitals row shows. It can't rest on "LLVM" alone: the radeonsi
// row carries that word because its driver was built with LLVM, yet it must come out as hardware.
INSTANTIATE_TEST_SUITE_P(
    Names, SoftwareRasteriser,
    ::testing::Values(RendererCase{"llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
                      RendererCase{"llvmpipe in capitals", "LLVMPIPE (LLVM 11.0.1, 128 bits)", true},
                      RendererCase{"softpipe", "softpipe", true},
                      RendererCase{"classic swrast", "Software Rasterizer", true},
                      RendererCase{"radeonsi built with LLVM", "AMD Radeon RX 6800 (radeonsi, navi21, LLVM 15.0.6, DRM 3.49)", false},
                      RendererCase{"Intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                      RendererCase{"NVIDIA", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                      RendererCase{"no renderer", "", false}),
    testsupport::NameFromLabel());

// The renderer name matters only when the setting is Automatic; the rows with Full or Fast pair it
// with a renderer that would have led automatic to the opposite answer.
struct SettingCase {
    const char* label;
    GraphicsQuality setting;
    const char* glRenderer;
    RenderQuality expected;
};

class QualityForSetting : public ::testing::TestWithParam<SettingCase> {};

TEST_P(QualityForSetting, AutomaticFollowsTheRendererAndAChoiceIsKept) {
    EXPECT_EQ(resolveQuality(GetParam().setting, GetParam().glRenderer), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, QualityForSetting,
    ::testing::Values(SettingCase{"auto on llvmpipe", GraphicsQuality::Automatic, "llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::Fast},
                      SettingCase{"auto on a GPU", GraphicsQuality::Automatic, "NVIDIA GeForce RTX 3060/PCIe/SSE2", RenderQuality::Full},
                      SettingCase{"auto headless", GraphicsQuality::Automatic, "", RenderQuality::Full},
                      SettingCase{"full asked on llvmpipe", GraphicsQuality::Full, "llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::Full},
                      SettingCase{"fast asked on a GPU", GraphicsQuality::Fast, "NVIDIA GeForce RTX 3060/PCIe/SSE2", RenderQuality::Fast}),
    testsupport::NameFromLabel());

// Most checks on Fast compare it with Full or with the defaults instead of fixing numbers, so its
// limits can be tuned freely while they stay cheaper.
TEST(QualityLevel, FastIsCheaperInEveryWayAndFullIsAsAuthored) {
    const QualityLevel full = qualityLevel(RenderQuality::Full, 2048), fast = qualityLevel(RenderQuality::Fast, 2048);
    EXPECT_EQ(full.shadowMapSize, 2048);
    EXPECT_TRUE(full.filteredShadows);
    EXPECT_FALSE(full.cullBeyondFog);
    EXPECT_FLOAT_EQ(full.renderScaleFloor, 1.0f) << "full leaves the scale's own floor";
    EXPECT_LT(fast.shadowMapSize, full.shadowMapSize);
    EXPECT_GT(fast.shadowMapSize, 0) << "fast still has shadows";
    EXPECT_FALSE(fast.filteredShadows);
    EXPECT_TRUE(fast.cullBeyondFog);
    // Fast must be allowed to shrink the picture further than the default settings permit, so its
    // floor has to lie below the default minScale.
    EXPECT_LT(fast.renderScaleFloor, RenderScaleSettings{}.minScale);
    // An authored size of 0 means no shadows, and Fast must not raise it to some smallest usable
    // map.
    EXPECT_EQ(qualityLevel(RenderQuality::Fast, 0).shadowMapSize, 0) << "shadows off stay off";
}

// One box well inside the fog, one past its end, one reaching back across it.
const char* kFoggyRow = R"({"objects": [
  {"name": "Env", "components": [{"type": "Environment", "fog": true, "fogStart": 20, "fogEnd": 100}]},
  {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "far": 1000}]},
  {"name": "Near", "position": [0, 0, 50], "components": [{"type": "MeshRenderer"}]},
  {"name": "Far", "position": [0, 0, 130], "scale": [4, 4, 4], "components": [{"type": "MeshRenderer"}]},
  {"name": "Across", "position": [0, 0, 110], "scale": [4, 4, 30], "components": [{"type": "MeshRenderer"}]}
]})";

class FogCulling : public testsupport::RenderFixture {};

// The camera sits at the origin looking along +z, and the fog ends at 100. Far spans z 128 to 132,
// wholly past the end, so Fast drops it. Across is centred at 110 but is 30 long, so it spans 95
// to 125 and its near end still shows; a test on centres alone would lose it. The camera's far
// plane at 1000 keeps all three in range, so only fog can cull here.
TEST_F(FogCulling, FastLeavesOutOnlyWhatLiesWhollyPastTheFog) {
    load(kFoggyRow);
    step();
    EXPECT_EQ(render->quality(), RenderQuality::Full) << "headless, automatic is full";
    EXPECT_EQ(render->stats().visible, 3u);

    render->setGraphicsQuality(GraphicsQuality::Fast);
    step();
    EXPECT_EQ(render->quality(), RenderQuality::Fast);
    EXPECT_EQ(render->stats().visible, 2u) << "the far box is all fog";
    EXPECT_EQ(render->stats().culled, 1u);

    // Quality stays Fast here, so this shows that culling also depends on the environment's fog
    // switch, read anew on the next step.
    component<RenderEnvironment>("Env")->fog = false;
    step();
    EXPECT_EQ(render->stats().visible, 3u) << "without fog nothing is hidden by it";
}

}  // namespace
}  // namespace platform
