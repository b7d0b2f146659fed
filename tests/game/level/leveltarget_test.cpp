// Targets that are destroyed rather than reached: a unit carrying its own leveltarget, one
// watched from beside it (listed enemies start off), and a building watched until it falls;
// each counts one of the level's targets once. And the boss's HUD bar.
#include <gtest/gtest.h>

#include <string>

#include "combat/DamageManager.h"
#include "level/bosshealth.h"
#include "level/leveltarget.h"
#include "level_fixture.h"
#include "platform/ui/slider.h"

using namespace leveltest;

namespace {

json unit(const std::string& name, const std::string& tag, int hp, bool active = true, bool ownTarget = true) {
    json u = node(name, active);
    u["tag"] = tag;
    u["components"] = json::array({{{"type", "DamageManager"}, {"HP", hp}, {"rewardcoins", 0}}});
    if (ownTarget) u["components"].push_back({{"type", "leveltarget"}});
    return u;
}

json watcher(const std::string& name, const std::string& target) {
    json w = node(name);
    w["components"] = json::array({{{"type", "leveltarget"}, {"target", idRef(target)}}});
    return w;
}

class LevelTargets : public LevelFixture {
protected:
    levelmanager* lm = nullptr;

    // Level 1 (three targets in the fixture) with a fuel tank, a listed enemy still off with
    // its watcher, a tower watched until it falls, and a boss with its HUD bar.
    void open() {
        json scene = levelScene();
        scene["objects"].push_back(unit("FuelTank", "Extra", 200));
        scene["objects"].push_back(unit("Sentry", "Enemy", 300, false, false));
        scene["objects"].push_back(watcher("SentryTarget", "Sentry"));
        json tower = node("Tower");
        tower["tag"] = "building";
        json mark = node("RoofMark");
        mark["tag"] = "Extra";
        tower["children"] = json::array({mark});
        scene["objects"].push_back(tower);
        scene["objects"].push_back(watcher("TowerTarget", "Tower"));
        scene["objects"].push_back(unit("Boss", "Enemy", 4000, true, false));
        json panel = node("BossPanel", false);
        json bar = node("BossBar");
        bar["components"] = json::array({{{"type", "Slider"}, {"value", 0.0}, {"interactable", false}}});
        panel["children"] = json::array({bar});
        scene["objects"].push_back(panel);
        json hud = node("BossHud");
        hud["components"] = json::array(
            {{{"type", "bosshealth"}, {"unit", idRef("Boss")}, {"bar", idRef("BossBar")}, {"panel", idRef("BossPanel")}}});
        scene["objects"].push_back(hud);
        lm = &startScene(1, 0, scene);
        ASSERT_EQ(lm->remaintargets, targetCount(0));
    }
    DamageManager& hp(const std::string& name) { return *any(name)->getComponent<DamageManager>(); }
};

TEST_F(LevelTargets, EachCountsOnceWhenItGoes) {
    open();
    const int start = lm->remaintargets;
    hp("FuelTank").ApplyDamage(150, {});
    step(2);
    EXPECT_EQ(lm->remaintargets, start) << "hurt is not gone";
    hp("FuelTank").ApplyDamage(150, {});
    step(2);
    EXPECT_EQ(lm->remaintargets, start - 1) << "the tank's death counts";

    // The listed enemy is off until its turn: that is no death.
    step(3);
    EXPECT_EQ(lm->remaintargets, start - 1);
    any("Sentry")->setActive(true);
    step(2);
    hp("Sentry").ApplyDamage(500, {});
    step(2);
    EXPECT_EQ(lm->remaintargets, start - 2) << "watched from beside it";
    step(5);
    EXPECT_EQ(lm->remaintargets, start - 2) << "once";

    any("Tower")->setActive(false);  // a broken building is switched off
    step(2);
    EXPECT_EQ(lm->remaintargets, start - 3) << "the fallen tower";
    any("Tower")->setActive(true);  // it stands again 25 s later
    step(2);
    EXPECT_FALSE(any("Tower/RoofMark")->activeSelf()) << "standing again, it is no longer marked as a target";
    any("Tower")->setActive(false);
    step(2);
    EXPECT_EQ(lm->remaintargets, start - 3) << "a second fall counts nothing";
    EXPECT_TRUE(any("TowerTarget")->getComponent<leveltarget>()->counted());
}

// What the minimap marks of them: the enabled ones, each once, and what each one watches.
TEST_F(LevelTargets, TheOnesInPlayAreListedWithWhatTheyWatch) {
    open();
    auto listed = [](const std::string& name) {
        int n = 0;
        for (const platform::Ref<leveltarget>& t : leveltarget::inPlay())
            if (t && t->object().name() == name) ++n;
        return n;
    };
    EXPECT_EQ(listed("FuelTank"), 1);
    EXPECT_EQ(listed("SentryTarget"), 1);
    EXPECT_EQ(listed("TowerTarget"), 1);
    EXPECT_EQ(any("SentryTarget")->getComponent<leveltarget>()->watched(), any("Sentry"));
    EXPECT_EQ(any("FuelTank")->getComponent<leveltarget>()->watched(), any("FuelTank")) << "a unit's own";
    any("TowerTarget")->setActive(false);
    EXPECT_EQ(listed("TowerTarget"), 0) << "off, it is not in play";
    any("TowerTarget")->setActive(true);
    EXPECT_EQ(listed("TowerTarget"), 1) << "back, once";
}

TEST_F(LevelTargets, TheBossBarFollowsItsHitPointsAndGoesWithIt) {
    open();
    step(1);
    ASSERT_TRUE(obj("BossPanel")->activeSelf()) << "shown while the boss is in play";
    platform::Slider& bar = *any("BossPanel/BossBar")->getComponent<platform::Slider>();
    EXPECT_FLOAT_EQ(bar.value, 1.0f);
    hp("Boss").ApplyDamage(1000, {});
    step(1);
    EXPECT_FLOAT_EQ(bar.value, 0.75f);
    hp("Boss").ApplyDamage(3000, {});
    step(1);
    EXPECT_FALSE(obj("BossPanel")->activeSelf()) << "gone with it";
}

}  // namespace
