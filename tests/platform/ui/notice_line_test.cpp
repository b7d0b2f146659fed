// The one-line notice: shown for its seconds of real time, replaced by a newer one, drawn over
// everything while it lasts and not at all afterwards.
#include "platform/ui/notice_line.h"

#include <gtest/gtest.h>

#include "imgui_frame.h"

namespace {

TEST(NoticeLine, LastsItsSecondsAndANewerOneReplacesIt) {
    platform::NoticeLine n;
    EXPECT_FALSE(n.visible(0.0));
    n.show("Recording saved", 10.0, 4.0);
    EXPECT_TRUE(n.visible(10.0));
    EXPECT_TRUE(n.visible(13.9));
    EXPECT_FALSE(n.visible(14.0));
    n.show("Could not save a recording", 12.0);
    EXPECT_EQ(n.text(), "Could not save a recording");
    EXPECT_TRUE(n.visible(15.5)) << "four seconds from the newer one";
    EXPECT_FALSE(n.visible(16.0));
}

TEST(NoticeLine, DrawsOnTheForegroundOnlyWhileVisible) {
    platform::NoticeLine n;
    n.show("Recording saved", 0.0);
    {
        uitest::ImGuiFrame frame({1280, 720});
        n.draw(5.0);
        EXPECT_EQ(frame.foregroundVertices(), 0) << "over: nothing drawn";
    }
    uitest::ImGuiFrame frame({1280, 720});
    n.draw(1.0);
    EXPECT_GT(frame.foregroundVertices(), 4) << "a band and its text";
}

TEST(NoticeLine, WithoutImGuiNothingHappens) {
    platform::NoticeLine n;
    n.show("Recording saved", 0.0);
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    n.draw(1.0);  // tools and tests without a window have no ImGui context
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr) << "it makes none of its own";
}

}  // namespace
