// The objective pointer: it finds the player's nearest objective (active objects with its tags)
// and places its arrow over it in view, or on the screen's inset edge toward it out of view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ui/objective_pointer.h"
#include "support/case_names.h"
#include "ui_fixture.h"

namespace {

using json = nlohmann::json;
using platform::ObjectivePointer;
using platform::PointerPlacement;

// One call of place(): where the objective is in the view, which parts of the screen are free for
// the arrow, and the expected answer in pixels with y counted from the top.
struct PlaceCase {
    const char* label;
    glm::vec3 viewport;  // x, y 0..1 from the bottom left, z distance in front
    int areas;           // 0: the screen; 1: less its right 200 and bottom 150 px; 2: that and a
                         // strip x 300..600 down to the bottom
    bool inView;
    glm::vec2 position;  // on a 1000 x 600 screen with a 50 px margin
    float angle;         // degrees clockwise from up
};

class PointerPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PointerPlace, OverTheObjectiveInViewOnTheInsetEdgeOutOfIt) {
    const PlaceCase c = GetParam();
    const platform::Rect screen{0, 0, 1000, 600};
    std::vector<platform::Rect> areas{c.areas == 0 ? screen : platform::Rect{0, 0, 800, 450}};
    // The strip overlaps the first area and reaches down to 600, so with the margin the arrow may
    // go to 550 there, but only for x from 350 to 550. Elsewhere it stops at 400.
    if (c.areas == 2) areas.push_back({300, 0, 300, 600});
    const PointerPlacement p = ObjectivePointer::place(c.viewport, screen, areas, 50.0f);
    EXPECT_EQ(p.inView, c.inView);
    EXPECT_NEAR(p.position.x, c.position.x, 0.01f);
    EXPECT_NEAR(p.position.y, c.position.y, 0.01f);
    // Angles are compared round the circle: the remainder brings a full turn to 0, so -90 and 270
    // count as equal.
    EXPECT_NEAR(std::remainder(p.angleDegrees - c.angle, 360.0f), 0.0f, 0.01f);
}

// Out of view, the arrow goes from the screen's centre (500, 300) toward the objective until it
// meets the inset edge. For the lower left corner, (-1, -1) is the pixel (-1000, 1200), an offset
// of (-1500, 900). The bottom edge at 550 is met first, after 250 / 900 of the way, which gives x
// = 500 - 416.7 = 83.3. Behind the camera the sides swap, so 0.9 shows on the left. With two areas
// the one that reaches further in that direction counts: 750 to the right, 550 straight down.
INSTANTIATE_TEST_SUITE_P(
    Ui, PointerPlace,
    ::testing::Values(PlaceCase{"straight ahead", {0.5f, 0.5f, 20}, 0, true, {500, 300}, 180},
                      PlaceCase{"in view up and left", {0.25f, 0.75f, 20}, 0, true, {250, 150}, 180},
                      PlaceCase{"inside the margin counts as out of view", {0.97f, 0.5f, 20}, 0, false, {950, 300}, 90},
                      PlaceCase{"far to the right", {3.0f, 0.5f, 20}, 0, false, {950, 300}, 90},
                      PlaceCase{"far up", {0.5f, 4.0f, 20}, 0, false, {500, 50}, 0},
                      PlaceCase{"off the lower left corner", {-1.0f, -1.0f, 20}, 0, false, {500 - 1500 * 250 / 900.0f, 550},
                                -120.9638f},
                      PlaceCase{"behind and to the left shows to the left", {0.9f, 0.5f, -10}, 0, false, {50, 300}, -90},
                      PlaceCase{"straight behind points down", {0.5f, 0.5f, -10}, 0, false, {500, 550}, 180},
                      PlaceCase{"far right stops short of the controls", {3.0f, 0.5f, 20}, 1, false, {750, 300}, 90},
                      PlaceCase{"in view but under the controls", {0.5f, 0.1f, 20}, 1, false, {500, 400}, 180},
                      PlaceCase{"in view inside the area", {0.3f, 0.6f, 20}, 1, true, {300, 240}, 180},
                      PlaceCase{"straight behind goes down the strip", {0.5f, 0.5f, -10}, 2, false, {500, 550}, 180},
                      PlaceCase{"in view in the strip below the area", {0.5f, 0.1f, 20}, 2, true, {500, 540}, 180},
                      PlaceCase{"to the right keeps to the wider area", {3.0f, 0.5f, 20}, 2, false, {750, 300}, 90}),
    testsupport::NameFromLabel());

json at(const std::string& name, const std::string& tag, glm::vec3 p, bool active = true) {
    return json{{"name", name}, {"tag", tag}, {"active", active}, {"position", {p.x, p.y, p.z}}};
}

class PointerTarget : public uitest::UiFixture {
protected:
    ObjectivePointer* pointer = nullptr;

    // The two switches leave out the player or add a target of the first tags. The Robot stands at
    // the origin, so the distances can be read off the positions: NearCoin 30, Beacon 50, FarCoin
    // 80, Tank 200. FormOff also has the player's tag but is inactive, so it must not be taken for
    // the player, even when there is no other.
    void open(bool withPlayer = true, bool withTarget = false) {
        json objects = json::array();
        if (withTarget) objects.push_back(at("Tank", "Extra", {0, 0, 200}));
        if (withPlayer) objects.push_back(at("Robot", "Player", {0, 0, 0}));
        objects.push_back(at("FormOff", "Player", {500, 0, 500}, false));
        objects.push_back(at("FarCoin", "coin", {0, 1, 80}));
        objects.push_back(at("NearCoin", "coin", {30, 1, 0}));
        objects.push_back(at("TakenCoin", "coin", {2, 1, 2}, false));
        objects.push_back(at("Beacon", "checkpoint", {0, 0, -50}));
        objects.push_back(at("Cross", "health", {1, 1, 1}));
        // On a screen canvas, as the HUD has it (the UI looks again each frame).
        json full = {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
        json pointerObject = {{"name", "Pointer"},
                              {"components", json::array({full, {{"type", "ObjectivePointer"}, {"tags", {"coin", "checkpoint"}}, {"firstTags", {"Extra"}}}})}};
        objects.push_back({{"name", "HUD"},
                           {"components", json::array({{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}}})},
                           {"children", json::array({pointerObject})}});
        load(json{{"objects", objects}}.dump());
        pointer = obj("HUD/Pointer")->getComponent<ObjectivePointer>();
        // In a helper a fatal check only leaves the helper itself, so the calling test goes on
        // after a failure here.
        ASSERT_NE(pointer, nullptr);
    }
    // No target reads as an empty name, which lets the tests compare strings without checking for
    // null.
    std::string target() const { return pointer->target() ? pointer->target()->name() : ""; }
};

TEST_F(PointerTarget, TheNearestActiveObjectiveOfTheActivePlayer) {
    open();
    pointer->findNearest();
    EXPECT_EQ(pointer->player(), obj("Robot"));
    EXPECT_EQ(target(), "NearCoin") << "the cross is nearer but not an objective; the taken coin is gone";
    // The distance is measured on the ground. With the coin's height of 1 it would be about
    // 30.017, well outside the tolerance.
    EXPECT_NEAR(pointer->distance(), 30.0f, 1e-4f);
    EXPECT_EQ(pointer->aimPoint(), glm::vec3(30, 1 + pointer->lift, 0));
}

TEST_F(PointerTarget, ATakenObjectiveIsReplacedAtTheNextFrame) {
    open();
    step(1);
    EXPECT_EQ(target(), "NearCoin");
    obj("NearCoin")->setActive(false);
    // No frame has run since the coin was hidden: target() itself stops giving an inactive object,
    // so nothing aims at it in the meantime.
    EXPECT_EQ(target(), "");
    step(1);
    // The lost target makes the pointer look again on this frame without waiting for its interval.
    // Beacon at 50 is now nearer than FarCoin at 80.
    EXPECT_EQ(target(), "Beacon");
    // From here FarCoin is 10 away and Beacon 120, but Beacon is still active, so the choice
    // stands until the interval is over.
    obj("Robot")->transform().setPosition({0, 0, 70});
    step(1);
    EXPECT_EQ(target(), "Beacon") << "kept until the next look";
    // Enough frames for a whole interval at 60 a second, with two to spare, since the cast cuts
    // off any fraction of a frame.
    step(static_cast<int>(pointer->refreshSeconds * 60) + 2);
    EXPECT_EQ(target(), "FarCoin");
}

TEST_F(PointerTarget, ATargetToDestroyComesBeforeTheNearerCoins) {
    open(true, true);
    pointer->findNearest();
    // Tank is 200 away and NearCoin 30, so the first tags are searched on their own before
    // distance decides among the others.
    EXPECT_EQ(target(), "Tank") << "the level's target, though every coin is nearer";
    obj("Tank")->setActive(false);
    pointer->findNearest();
    EXPECT_EQ(target(), "NearCoin") << "with the target gone the coins and beacons are the way again";
}

TEST_F(PointerTarget, NothingToPointFromWithoutAPlayer) {
    open(false);
    pointer->findNearest();
    EXPECT_EQ(pointer->player(), nullptr);
    EXPECT_EQ(target(), "");
    // Without a player the distance is 0, which here means that there is no target and not that
    // one has been reached.
    EXPECT_FLOAT_EQ(pointer->distance(), 0.0f);
}

}  // namespace
