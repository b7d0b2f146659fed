// DamageManager in a level run by the real level controller: the kill is paid into the
// level's coins, brings the next enemy on, shows the controller's coin pop-up and the
// current form's coin effect; the player's death fails the level once, 2 s later.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/DamageManager.h"
#include "level/enemycounter.h"
#include "game/level/level_fixture.h"

using namespace leveltest;

namespace {

struct PanelProbe : platform::Component {
    int failed = 0;
    void Failed() { ++failed; }
};

class LevelRewards : public LevelFixture {
protected:
    levelmanager* lm = nullptr;

    void SetUp() override {
        LevelFixture::SetUp();
        auto& r = platform::Registry::instance();
        if (!r.find("CombatPanelProbe")) r.add<PanelProbe>("CombatPanelProbe").op("Failed", &PanelProbe::Failed);
    }
    void TearDown() override {
        DamageManager::playerHP = 0;
        LevelFixture::TearDown();
    }

    // Level 1 (the robot starts) with the robot a "Player" unit, two enemies in the level's
    // counter and the failure panel's stand-in on the manager.
    void open() {
        json scene = levelScene();
        for (json& o : scene["objects"])
            if (o["name"] == "Forms")
                for (json& f : o["children"])
                    if (f["name"] == "Robot") {
                        f["tag"] = "Player";
                        f["components"] = json::array({{{"type", "DamageManager"}},
                                                       {{"type", "newpick"}, {"coins", idRef("RobotCoinFx")}}});
                        f["children"] = json::array({node("RobotCoinFx", false)});
                    }
        managerOf(scene)["components"].push_back({{"type", "CombatPanelProbe"}});
        json e1 = node("Enemy1");
        e1["tag"] = "Enemy";
        e1["components"] = json::array({{{"type", "DamageManager"}, {"HP", 300}}});
        json e2 = node("Enemy2", false);
        e2["tag"] = "Enemy";
        e2["components"] = e1["components"];
        json counter = node("EnemyCounter");
        counter["components"] = json::array({{{"type", "enemycounter"}, {"enemies", {idRef("Enemy1"), idRef("Enemy2")}}}});
        scene["objects"].push_back(e1);
        scene["objects"].push_back(e2);
        scene["objects"].push_back(counter);
        // The manager comes first, as in the gameplay scene: it sets playerHP before the forms start.
        json& objects = scene["objects"];
        auto m = std::find_if(objects.begin(), objects.end(), [](const json& x) { return x["name"] == "Manager"; });
        json manager = *m;
        objects.erase(m);
        objects.insert(objects.begin(), manager);
        lm = &startScene(1, 0, scene);
    }
    DamageManager& dm(const std::string& path) { return *any(path)->getComponent<DamageManager>(); }
};

TEST_F(LevelRewards, AKillIsPaidCountedAndShownThroughTheLevel) {
    open();
    ASSERT_TRUE(lm->enemycoins);
    EXPECT_EQ(dm("Enemy1").coinsimage.get(), lm->enemycoins.get());  // the controller's pop-up
    EXPECT_FALSE(active("Enemy2"));
    dm("Enemy1").ApplyDamage(300, {});
    dm("Enemy1").ApplyDamage(300, {});  // the same frame: dropped
    EXPECT_EQ(lm->coinsearned, 500);
    EXPECT_TRUE(active("Enemy2"));  // the counter brought the next one on
    EXPECT_EQ(enemycounter::instance->counter, 1);
    stepSeconds(0.25);
    EXPECT_TRUE(lm->enemycoins->activeSelf());
    EXPECT_TRUE(active("Robot/RobotCoinFx"));  // the current form's coin effect
    EXPECT_EQ(any("Enemy1"), nullptr);
}

TEST_F(LevelRewards, ThePlayersDeathFailsTheLevelTwoSecondsLaterOnce) {
    open();
    auto* panel = o("Manager")->getComponent<PanelProbe>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(dm("Forms/Robot").hpMax(), 3000);
    dm("Forms/Robot").ApplyDamage(1000, {});
    dm("Forms/Robot").ApplyDamage(2000, {});  // exactly 0: dead
    dm("Forms/Robot").ApplyDamage(2000, {});  // dropped
    EXPECT_EQ(DamageManager::playerHP, 0);
    EXPECT_FALSE(active("Robot"));
    stepSeconds(1.9);
    EXPECT_EQ(panel->failed, 0);
    stepSeconds(0.2);
    EXPECT_EQ(panel->failed, 1);
    EXPECT_EQ(lm->outcome(), levelmanager::Outcome::Lost);
    stepSeconds(3.0);
    EXPECT_EQ(panel->failed, 1);
}

}  // namespace
