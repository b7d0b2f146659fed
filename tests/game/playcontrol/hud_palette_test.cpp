// The HUD's red/green signals under the player's palette: what the UI draws for the real
// gameplay scene, and the minimap's markers the content gives the level's pickups and enemies.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "gameplay_scene_fixture.h"
#include "platform/ui/display_control.h"
#include "platform/ui/image.h"
#include "platform/ui/imgui_frame.h"
#include "platform/ui/minimap.h"
#include "platform/ui/slider.h"

namespace {

using platform::Color;
using platform::SignalPalette;

// Gives a colour in the 32-bit form ImGui keeps in each vertex, so it can be looked up exactly
// among the drawn ones. The extra alpha multiplies the colour's own: 1.0 at 0.5 packs as half
// opaque.
ImU32 packed(const Color& c, float alpha = 1.0f) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha)); }
// Blue less the mean of red and green: pure blue gives 1, yellow -1 and any grey 0. Pure red and
// pure green both give -0.5, so a pair that differs only in red against green comes out 0 apart.
float blueYellow(const Color& c) { return c.b - (c.r + c.g) * 0.5f; }

class HudPalette : public gameplaytest::GameplaySceneFixture {
protected:
    platform::DisplayControl* display = nullptr;
    void SetUp() override {
        GameplaySceneFixture::SetUp();
        display = &engine->addSystem(std::make_unique<platform::DisplayControl>(nullptr, std::filesystem::path()));
        ui->setScreenSize({1280, 720});
    }
    // Every colour one draw of the UI puts in the draw list.
    std::set<ImU32> drawnColours() {
        // The frame has to be open before the UI draws and still be alive while the vertices are
        // read below.
        uitest::ImGuiFrame frame({1280, 720});
        ui->draw(*engine);
        std::set<ImU32> out;
        const ImDrawList* dl = ImGui::GetBackgroundDrawList();
        // The set drops repeats, so a test can ask whether a colour occurs anywhere on the screen,
        // but not which element drew it.
        for (int i = 0; i < dl->VtxBuffer.Size; ++i) out.insert(dl->VtxBuffer[i].col);
        return out;
    }
};

TEST_F(HudPalette, TheHealthSignalsAreDrawnInThePaletteChosen) {
    play(1);
    const Color cross = engine->scene().find("HealthPanel")->children().front()->getComponent<platform::UiImage>()->color;
    // A reference, so the fill colour is read again after each palette switch. The checks below
    // hold only while the palette is applied in drawing and the component keeps its authored
    // colour.
    const platform::Slider& bar = *engine->scene().find("HealthBar")->getComponent<platform::Slider>();
    const float barAlpha = bar.interactable ? 1.0f : 0.5f;  // the HUD's bar is a display, drawn as a dead slider

    std::set<ImU32> drawn = drawnColours();
    EXPECT_TRUE(drawn.count(packed(cross))) << "the standard palette draws the authored green";
    EXPECT_TRUE(drawn.count(packed(bar.fillColor, barAlpha)));

    display->setColourBlindPalette(true);
    EXPECT_EQ(ui->signalPalette(), SignalPalette::ColourBlind);
    drawn = drawnColours();
    EXPECT_FALSE(drawn.count(packed(cross))) << "no green health signal left";
    EXPECT_FALSE(drawn.count(packed(bar.fillColor, barAlpha)));
    EXPECT_TRUE(drawn.count(packed(platform::signalColour(cross, SignalPalette::ColourBlind))));
    EXPECT_TRUE(drawn.count(packed(platform::signalColour(bar.fillColor, SignalPalette::ColourBlind), barAlpha)));

    display->setColourBlindPalette(false);
    EXPECT_TRUE(drawnColours().count(packed(cross))) << "and back";
}

TEST_F(HudPalette, TheMinimapsHealthAndEnemyMarkersPartForColourBlindPlayers) {
    open(1);
    const platform::Minimap* map = engine->scene().findObjectOfType<platform::Minimap>();
    ASSERT_NE(map, nullptr);
    // Tags and colours are parallel lists matched by index; at() throws if a tag has no colour
    // beside it.
    auto colourOf = [&](const std::string& tag) {
        for (std::size_t i = 0; i < map->markerTags.size(); ++i)
            if (map->markerTags[i] == tag) return map->markerColors.at(i);
        // A fatal ASSERT cannot be used in a lambda that returns a value, so the failure is
        // recorded and a default colour handed back.
        ADD_FAILURE() << "the minimap marks no " << tag;
        return Color{};
    };
    const Color health = colourOf("health"), enemy = colourOf("Enemy");
    const Color h = platform::signalColour(health, SignalPalette::ColourBlind), e = platform::signalColour(enemy, SignalPalette::ColourBlind);
    // With channels from 0 to 1 this axis runs from -1 to 1, so the two markers must lie more than
    // 0.8 of a possible 2 apart.
    EXPECT_GT(blueYellow(h) - blueYellow(e), 0.8f) << "health and enemy on the blue-yellow axis";
    EXPECT_LT(blueYellow(health) - blueYellow(enemy), 0.4f) << "as authored they differ mostly in red against green";
    // The health markers' new blue must not become the beacons' sky blue.
    const Color beacon = platform::signalColour(colourOf("checkpoint"), SignalPalette::ColourBlind);
    // Straight-line distance in RGB, where black to white would be about 1.73.
    EXPECT_GT(std::hypot(h.r - beacon.r, h.g - beacon.g, h.b - beacon.b), 0.3f);
}

}  // namespace
