// The damage-demo development scene: the wrecking ball breaks the tower, its rubble is gone
// 10 s later and the tower stands again at 25 s; two rammers burn, then kill the tank.
#include <gtest/gtest.h>

#include "damage_fixture.h"

using namespace combattest;

namespace {

class DamageDemoScene : public DamageFixture {};

double at(const json& line) { return line["game_time"].get<double>(); }

TEST_F(DamageDemoScene, TheTowerBreaksAndComesBackAndTheTankBurnsThenDies) {
    std::string error;
    ASSERT_TRUE(engine->startWith("damage-demo", &error)) << error;
    bool burning = false;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        step(1, 1.0 / 60.0);
        if (platform::SceneObject* fire = engine->scene().find("Fire"))
            burning |= fire->getComponent<platform::ParticleSystem>()->isPlaying();
    }
    const auto broken = combatLines("building_broken");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0]["building"], "/Tower");
    EXPECT_LT(at(broken[0]), 1.0);
    const auto gone = combatLines("debris_gone");
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_NEAR(at(gone[0]) - at(broken[0]), 10.0, 0.02);
    std::vector<double> towerBack;
    for (const json& a : traced("activation"))
        if (a["object"] == "/Tower" && a["active"] == true) towerBack.push_back(at(a));
    ASSERT_EQ(towerBack.size(), 1u);
    EXPECT_NEAR(towerBack[0] - at(broken[0]), 25.0, 0.02);
    EXPECT_TRUE(engine->scene().find("Tower")->activeInHierarchy());

    const auto hits = combatLines("hit");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]["killer"], "/RammerWest");
    EXPECT_EQ(hits[0]["hp"], 150);
    EXPECT_EQ(hits[1]["killer"], "/RammerEast");
    EXPECT_TRUE(burning);  // between the two rams
    const auto killed = combatLines("killed");
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0]["victim"], "/Tank");
    EXPECT_EQ(combatLines("removed").size(), 1u);
    EXPECT_EQ(combatLines("reward")[0]["paid"], false);  // no level to pay in this scene
    EXPECT_EQ(engine->scene().find("Tank"), nullptr);
}

}  // namespace
