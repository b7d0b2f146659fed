// levelset: an object listed for some levels stays in play in those and leaves at the start
// of any other; a traffic car under such a group is not brought back into play by the
// traffic manager's checks; and an object met before the level controller is left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/DamageManager.h"
#include "game/level/enemy_fixture.h"
#include "level/levelset.h"
#include "platform/paths/path_follower.h"
#include "support/case_names.h"

using namespace platform;
using enemytest::json;
using enemytest::kPost;

namespace {

// Builds an object at kPost that carries a levelset for the given levels, with one child named
// after it: "Group" gets "GroupPart", so tests can find the child by path and see it follow its
// parent.
json group(const std::string& name, std::vector<int> levels) {
    json g = enemytest::at(name, kPost);
    g["components"] = json::array({{{"type", "levelset"}, {"levels", levels}}});
    g["children"] = json::array({enemytest::at(name + "Part", kPost)});
    return g;
}

// One row of the gate test. The level is the saved 1-based number, and inPlay is the active state
// expected of the group in that level.
struct GateCase {
    std::string label;
    int level;
    std::vector<int> levels;
    bool inPlay;
};

class LevelSet : public enemytest::EnemyFixture, public ::testing::WithParamInterface<GateCase> {
protected:
    void startLevel(int level, const json& extra) {
        json scene = leveltest::levelScene();
        // levelScene() adds the manager as its last object, so pushing to the back starts the
        // group after the level controller. The opposite order is what the last test in this file
        // checks.
        scene["objects"].push_back(extra);  // after the manager, as the gameplay scene has it
        scene["templates"]["bullet"] = enemytest::bulletTemplate();
        startScene(level, 0, scene);
    }
};

TEST_P(LevelSet, InPlayOnlyInTheLevelsItLists) {
    const GateCase& c = GetParam();
    startLevel(c.level, group("Group", c.levels));
    SceneObject* g = any("Group");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->activeSelf(), c.inPlay);
    EXPECT_EQ(any("Group/GroupPart")->activeInHierarchy(), c.inPlay) << "its children go with it";
    // The second look catches a group that is switched again in a later frame.
    stepSeconds(1.0);
    EXPECT_EQ(g->activeSelf(), c.inPlay) << "decided once, at the start";
    EXPECT_EQ(diagnosticsFrom("levelset"), 0);
}

// Level 8 lies next to a listed 7 and level 40 next to a listed 39, so a comparison that is off by
// one fails here.
INSTANTIATE_TEST_SUITE_P(Levels, LevelSet,
                         ::testing::Values(GateCase{"a listed level keeps it", 7, {3, 7, 12}, true},
                                           GateCase{"the only level listed keeps it", 1, {1}, true},
                                           GateCase{"a level not listed takes it away", 8, {3, 7, 12}, false},
                                           GateCase{"the last level not listed", 40, {1, 39}, false},
                                           GateCase{"an empty list plays in no level", 1, {}, false}),
                         testsupport::NameFromLabel{});

class LevelSetTraffic : public enemytest::EnemyFixture {};

TEST_F(LevelSetTraffic, ACarOfAnotherLevelStaysOutOfPlayWhateverTheTrafficChecksDo) {
    // The group lists only level 2 and the scene starts in level 1, so the parent is out of play
    // throughout.
    json held = group("Held", {2});
    json car = enemytest::at("Car1", kPost + glm::vec3(0, 0, 10), false);
    car["tag"] = "TrafficCar";
    car["components"] = json::array({{{"type", "PathFollower"}, {"speed", 0}}, {{"type", "DamageManager"}, {"HP", 100}}});
    held["children"].push_back(car);
    json scene = leveltest::levelScene();
    scene["objects"].push_back(held);
    scene["objects"].push_back(enemytest::at("Road1", kPost + glm::vec3(20, 0, 0)));
    // Appended behind the existing components, because levelmanagerOf() expects the levelmanager
    // entry at index 0.
    leveltest::managerOf(scene)["components"].push_back(
        {{"type", "objopener2"}, {"cars", json::array({"#Car1"})}, {"paths", json::array({"#Road1"})}});
    scene["templates"]["bullet"] = enemytest::bulletTemplate();
    startScene(1, 0, scene);
    place(0, kPost, true);
    stepSeconds(2.1);  // the first traffic check: its path is 20 away
    SceneObject* c = any("Held/Car1");
    // The car is authored inactive, so a true activeSelf() proves the traffic check ran. Without
    // it the next expectation would pass for the wrong reason.
    EXPECT_TRUE(c->activeSelf()) << "the check switched it on";
    EXPECT_FALSE(c->activeInHierarchy()) << "but its group is not in this level";
}

TEST_F(LevelSetTraffic, AnObjectBeforeTheManagerIsLeftAsAuthoredAndSaysWhy) {
    json scene = leveltest::levelScene();
    // Level 1 is not in the list {5}, so a group that had been judged would be off. Still being
    // active shows it was left alone.
    scene["objects"].insert(scene["objects"].begin(), group("Early", {5}));
    scene["templates"]["bullet"] = enemytest::bulletTemplate();
    startScene(1, 0, scene);
    EXPECT_TRUE(any("Early")->activeSelf());
    ASSERT_EQ(diagnosticsFrom("levelset"), 1);
    bool said = false;
    // rfind with position 0 is a starts-with test on the tag.
    for (const std::string& d : diagnostics) said = said || (d.rfind("levelset: ", 0) == 0 && d.find("manager comes first") != std::string::npos);
    EXPECT_TRUE(said);
}

}  // namespace
