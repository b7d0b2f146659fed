// enemypaths: the list of waypoint paths content hands it, and what content it refuses.
#include <gtest/gtest.h>

#include <string>

#include "game/combat/prop_fixture.h"
#include "level/enemypaths.h"
#include "support/case_names.h"

using namespace platform;
using proptest::json;

namespace {

// Builds a scene with two objects that carry a WaypointPath, one ("Plain") that carries none, and
// a holder whose `pathz` is passed through unchecked, so a case can hand in a malformed value.
json pathsScene(json pathz) {
    json a = proptest::at("PathA");
    a["components"] = json::array({{{"type", "WaypointPath"}, {"points", json::array({{0, 0, 0}, {10, 0, 0}})}}});
    json b = proptest::at("PathB");
    b["components"] = json::array({{{"type", "WaypointPath"}, {"points", json::array({{0, 0, 0}, {0, 0, 10}})}}});
    json plain = proptest::at("Plain");
    json holder = proptest::at("Holder");
    holder["components"] = json::array({{{"type", "enemypaths"}, {"pathz", pathz}}});
    return json{{"objects", json::array({a, b, plain, holder})}};
}

class EnemyPaths : public proptest::PropFixture {};

TEST_F(EnemyPaths, KeepsThePathsInTheirOrderEmptyEntriesIncluded) {
    load(pathsScene(json::array({"#PathB", nullptr, "#PathA"})).dump());
    const auto& held = comp<enemypaths>("Holder").pathz;
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0].get(), obj("PathB")->getComponent<WaypointPath>());
    // The null entry keeps its slot instead of being dropped, so PathA stays at index 2, as in the
    // content.
    EXPECT_FALSE(held[1]);
    EXPECT_EQ(held[2].get(), obj("PathA")->getComponent<WaypointPath>());
}

struct RefusedCase {
    std::string label;
    // Raw json rather than a list of ids, because one case passes a bare string.
    json pathz;
};

class EnemyPathsRefused : public EnemyPaths, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(EnemyPathsRefused, NamesTheField) {
    const std::string error = tryLoad(pathsScene(GetParam().pathz).dump());
    // An empty error fails here too, since find then returns npos; a refusal for another reason
    // must still mention the field.
    EXPECT_NE(error.find("pathz"), std::string::npos) << error;
}

// In the first case "#PathA" is valid and "#Plain" exists but has no WaypointPath, so one bad
// entry is enough to refuse the list.
INSTANTIATE_TEST_SUITE_P(Content, EnemyPathsRefused,
                         ::testing::Values(RefusedCase{"an object without a path", json::array({"#PathA", "#Plain"})},
                                           RefusedCase{"an unknown id", json::array({"#Nowhere"})},
                                           RefusedCase{"a single path not in a list", "#PathA"}),
                         testsupport::NameFromLabel{});

}  // namespace
