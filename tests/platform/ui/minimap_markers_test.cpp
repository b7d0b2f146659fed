// Minimap markers: a dot per active object with a marker tag, in the tags' order, each in its
// tag's colour and placed like the map's footprints; hidden objects drop off at the next look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/minimap.h"
#include "ui_fixture.h"

namespace {

using json = nlohmann::json;

// One object of the scene as JSON. An inactive one is still loaded, so a test can tell an object
// that is skipped from one that does not exist.
json tagged(const std::string& name, const std::string& tag, glm::vec3 p, bool active = true) {
    return json{{"name", name}, {"tag", tag}, {"active", active}, {"position", {p.x, p.y, p.z}}};
}

// The scene mixes objects that belong on the map with ones that must stay off it: an inactive
// coin, a coin under an inactive parent and an object whose tag the map does not list. A test that
// changes the scene has to call collect() again before it reads the markers.
class MinimapMarkers : public uitest::UiFixture {
protected:
    platform::Minimap* map = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        json objects = json::array();
        objects.push_back(tagged("Player", "Player", {10, 0, 10}));
        objects.push_back(tagged("CoinA", "coin", {15, 1.3f, 10}));
        objects.push_back(tagged("CoinTaken", "coin", {12, 1.3f, 10}, false));
        objects.push_back(tagged("Cross", "health", {10, 1.4f, 20}));
        objects.push_back(tagged("Tank", "Enemy", {0, 0, 0}));
        objects.push_back(tagged("Bystander", "Untagged", {11, 0, 11}));
        // A coin under a hidden level is not on the map either.
        json hidden = {{"name", "OldLevel"}, {"active", false}, {"children", json::array({tagged("CoinB", "coin", {9, 1, 9})})}};
        objects.push_back(hidden);
        objects.push_back(tagged("Block", "building", {20, 5, 20}));
        json mapObject = {{"name", "Map"},
                          {"components", json::array({{{"type", "Minimap"},
                                                       {"player", "#Player"},
                                                       {"worldRadius", 10},
                                                       {"tags", {"building"}},
                                                       {"markerTags", {"coin", "health", "Enemy"}},
                                                       {"markerColors", {{1, 0.8, 0.1, 1}, {0.2, 1, 0.4, 1}, {1, 0.2, 0.2, 1}}}}})}};
        objects.push_back(mapObject);
        // The map's "#Player" refers to this id, and the index relies on the player having been
        // pushed first. An object added before it would become the map's centre instead.
        objects[0]["id"] = "Player";
        load(json{{"objects", objects}}.dump());
        map = obj("Map")->getComponent<platform::Minimap>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the map
        // without checking it again.
        ASSERT_NE(map, nullptr);
        // Called directly, so the lists are filled without running a frame.
        map->collect();
    }
    std::vector<std::string> markerTags() const {
        std::vector<std::string> out;
        // A marker keeps its tag as an index into the map's markerTags, so the names are looked up
        // there.
        for (const auto& m : map->markers()) out.push_back(map->markerTags[m.tag]);
        return out;
    }
};

TEST_F(MinimapMarkers, OneDotPerActiveTaggedObjectInTagOrder) {
    EXPECT_EQ(markerTags(), (std::vector<std::string>{"coin", "health", "Enemy"}));
    ASSERT_EQ(map->markers().size(), 3u);
    // A marker's centre is the object's x and z, with the height dropped: CoinA at (15, 1.3, 10)
    // gives (15, 10).
    EXPECT_EQ(map->markers()[0].center, glm::vec2(15, 10));
    EXPECT_EQ(map->markers()[1].center, glm::vec2(10, 20));
    // Green is full in the second colour and red in the third, which ties each marker to the
    // colour at its own tag's index.
    EXPECT_FLOAT_EQ(map->markers()[1].color.g, 1.0f);
    EXPECT_FLOAT_EQ(map->markers()[2].color.r, 1.0f);
    // Block is the only object tagged "building", the one tag in the map's other list.
    EXPECT_EQ(map->shapes().size(), 1u) << "footprints stay their own list";
}

TEST_F(MinimapMarkers, DotsLandWhereTheMapPutsTheirWorldPoint) {
    const platform::Rect r{0, 0, 200, 200};
    // The player is the centre; 10 m is the map's half width.
    EXPECT_EQ(map->project(map->markers()[0].center, r), glm::vec2(150, 100)) << "5 m east";
    // The player is at (10, 10), in the middle of the 200 px map, so 10 m make 100 px. CoinA's 5 m
    // along x give 100 + 50 = 150. The cross is 10 m up the z axis, and as y grows downward it
    // lands at 100 - 100 = 0.
    EXPECT_EQ(map->project(map->markers()[1].center, r), glm::vec2(100, 0)) << "10 m north, on the top edge";
}

TEST_F(MinimapMarkers, ATakenPickupLeavesTheMapAtTheNextLook) {
    obj("CoinA")->setActive(false);
    // The markers are a snapshot from the last collect(), so the coin just hidden is still
    // counted.
    EXPECT_EQ(map->markers().size(), 3u) << "until the map looks again";
    map->collect();
    EXPECT_EQ(markerTags(), (std::vector<std::string>{"health", "Enemy"}));
}

TEST_F(MinimapMarkers, ATagWithoutAColourIsWhite) {
    // The scene gives three colours, so this fourth tag has index 3 and no colour to match. The
    // lookup has to fall back to white rather than read past the end of the list.
    map->markerTags.push_back("checkpoint");
    engine->scene().createObject("Beacon").setTag("checkpoint");
    map->collect();
    ASSERT_EQ(map->markers().size(), 4u);
    // Markers follow the order of the tags, so the one for the tag added last is at the back.
    const auto& last = map->markers().back();
    EXPECT_EQ(map->markerTags[last.tag], "checkpoint");
    EXPECT_FLOAT_EQ(last.color.r, 1.0f);
    EXPECT_FLOAT_EQ(last.color.g, 1.0f);
    EXPECT_FLOAT_EQ(last.color.b, 1.0f);
}

}  // namespace
