// The ui-demo development scene: it loads, lays out and answers scripted input headless.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/audio/audio_source.h"
#include "platform/render/render_types.h"
#include "platform/ui/image.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace {

class UiDemoScene : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        platform::registerRenderTypes(platform::Registry::instance());
        std::ifstream in(testsupport::contentDir() + "/scenes/ui-demo.json");
        ASSERT_TRUE(in) << "content/scenes/ui-demo.json";
        std::stringstream ss;
        ss << in.rdbuf();
        load(ss.str(), "ui-demo");
    }
};

TEST_F(UiDemoScene, ScriptedClicksHotkeysAndTheSliderWork) {
    platform::InputScript s;
    std::string error;
    ASSERT_TRUE(platform::parseInputScript("0.1 click Canvas/Pause\n0.1 click Canvas/Locked\n0.2 key p down\n0.3 key p up\n",
                                           "demo.script", s, &error))
        << error;
    input->setScript(std::move(s));
    step(30);
    const auto clicks = traced("click");
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0]["fired"], true);
    EXPECT_EQ(clicks[1]["fired"], false);
    EXPECT_EQ(clicks[2]["source"], "hotkey");
    int horns = 0, music = 0;
    for (const auto& snd : traced("sound")) {
        horns += snd["clip"] == "horn";
        music += snd["clip"] == "music";
    }
    EXPECT_EQ(horns, 2);
    EXPECT_EQ(music, 1);

    // The slider drives the radial fill through its binding.
    comp<platform::Slider>("Canvas/Volume").setValue(0.2f);
    EXPECT_FLOAT_EQ(comp<platform::UiImage>("Canvas/Boost/Fill").fillAmount, 0.2f);
}

TEST_F(UiDemoScene, MinimapCollectsTheCityAroundThePlayer) {
    step(2);
    const auto& map = comp<platform::Minimap>("Canvas/Minimap");
    EXPECT_EQ(map.shapes().size(), 6u);  // two roads, four buildings
    // The player sits in the centre of the map.
    const platform::Rect r = comp<platform::RectTransform>("Canvas/Minimap").screenRect();
    const glm::vec2 c = map.project({0, 2}, r);
    EXPECT_NEAR(c.x, r.center().x, 0.01f);
    EXPECT_NEAR(c.y, r.center().y, 0.01f);
    EXPECT_NEAR(map.playerHeading(), 35.0f, 0.1f);
}

TEST(MinimapProjection, NorthUpOrTurningWithThePlayer) {
    platform::Minimap map;  // no player: centred on the origin, heading north
    map.worldRadius = 50.0f;
    const platform::Rect r{0, 0, 200, 200};
    EXPECT_EQ(map.project({0, 50}, r), glm::vec2(100, 0));   // north is up
    EXPECT_EQ(map.project({25, 0}, r), glm::vec2(150, 100));  // east is right
    EXPECT_FLOAT_EQ(platform::headingDegrees({1, 0, 0}), 90.0f);
    EXPECT_FLOAT_EQ(platform::headingDegrees({0, 0, -1}), 180.0f);
    EXPECT_FLOAT_EQ(platform::headingDegrees({-1, 0, 0}), 270.0f);
    const auto arrow = map.arrow(r);
    EXPECT_LT(arrow[0].y, 100.0f);  // the tip points up the map
}

}  // namespace
