// The one-line notice: shown for its seconds of real time, replaced by a newer one, drawn over
// everything while it lasts and not at all afterwards.
#include "platform/ui/notice_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "imgui_frame.h"

namespace {

TEST(NoticeLine, LastsItsSecondsAndANewerOneReplacesIt) {
    platform::NoticeLine n;
    EXPECT_FALSE(n.visible(0.0));
    n.show("Recording saved", 10.0, 4.0);
    EXPECT_TRUE(n.visible(10.0));
    EXPECT_TRUE(n.visible(13.9));
    // The end is exclusive: shown at 10 for 4 seconds, the notice is visible at 13.9 and gone at
    // exactly 14.
    EXPECT_FALSE(n.visible(14.0));
    // No duration is given, so the default of four seconds runs from 12 to 16. The first notice's
    // end at 14 no longer counts.
    n.show("Could not save a recording", 12.0);
    EXPECT_EQ(n.text(), "Could not save a recording");
    EXPECT_TRUE(n.visible(15.5)) << "four seconds from the newer one";
    EXPECT_FALSE(n.visible(16.0));
}

TEST(NoticeLine, DrawsOnTheForegroundOnlyWhileVisible) {
    platform::NoticeLine n;
    n.show("Recording saved", 0.0);
    {
        // The block destroys this frame and its ImGui context before the next frame makes its own,
        // so the second count starts from an empty draw list.
        uitest::ImGuiFrame frame({1280, 720});
        n.draw(5.0);
        EXPECT_EQ(frame.foregroundVertices(), 0) << "over: nothing drawn";
    }
    uitest::ImGuiFrame frame({1280, 720});
    n.draw(1.0);
    // One plain rectangle takes four vertices, so more than four means that something was drawn
    // besides the band.
    EXPECT_GT(frame.foregroundVertices(), 4) << "a band and its text";
}

// The corners of what was drawn on the foreground this frame.
struct Drawn {
    // The corners start inside out, so the first vertex replaces both. If nothing was drawn they
    // stay that way and the width and height come out negative.
    ImVec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
};
// Reads the current ImGui context, so it must be called while an ImGuiFrame is alive.
Drawn drawn() {
    Drawn d;
    for (const ImDrawVert& v : ImGui::GetForegroundDrawList()->VtxBuffer) {
        d.min = ImVec2(std::min(d.min.x, v.pos.x), std::min(d.min.y, v.pos.y));
        d.max = ImVec2(std::max(d.max.x, v.pos.x), std::max(d.max.y, v.pos.y));
    }
    return d;
}
Drawn drawnAt(const std::string& text, float uiScale) {
    platform::NoticeLine n;
    n.show(text, 0.0);
    // The frame lives until the function returns, and the corners are copied out before its
    // context goes.
    uitest::ImGuiFrame frame({1280, 720});
    n.draw(1.0, uiScale);
    return drawn();
}

TEST(NoticeLine, GrowsWithTheUiScaleAsFarAsTheScreenIsWide) {
    const Drawn normal = drawnAt("Recording saved", 1.0f), large = drawnAt("Recording saved", 2.0f);
    EXPECT_NEAR(large.height(), 2.0f * normal.height(), 0.1f * normal.height());
    EXPECT_GT(large.width(), 1.8f * normal.width());
    // On a screen 1280 px wide, 200 letters have at most 6.4 px each, so the text cannot keep the
    // doubled size.
    const Drawn longest = drawnAt(std::string(200, 'W'), 2.0f);
    EXPECT_GE(longest.min.x, 0.0f) << "a long line comes down to fit";
    EXPECT_LE(longest.max.x, 1280.0f);
    EXPECT_LE(longest.max.y, 720.0f);
}

TEST(NoticeLine, WithoutImGuiNothingHappens) {
    platform::NoticeLine n;
    n.show("Recording saved", 0.0);
    // A precondition: each frame made by the other tests has to have destroyed its context, or
    // this test would not see the case without ImGui.
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    n.draw(1.0);  // tools and tests without a window have no ImGui context
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr) << "it makes none of its own";
}

}  // namespace
