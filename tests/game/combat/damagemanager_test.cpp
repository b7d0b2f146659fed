// DamageManager: start, hits and their feedback, the kill at exactly 0, burning, the four
// death paths with their rewards and timings, and a unit that dies once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "combat/DamageManager.h"
#include "damage_fixture.h"
#include "platform/core/random.h"
#include "platform/paths/path_follower.h"
#include "platform/render/particles.h"
#include "platform/ui/slider.h"

using namespace combattest;
using platform::ObjectRef;

namespace {

// Adds units to the base scene and works on them through ApplyDamage. What a hit does at once can
// be read right after the call; delayed effects and removals need frames to be stepped.
class DamageManagerTest : public DamageFixture {
protected:
    // The base scene plus units.
    void openWith(std::initializer_list<json> units, bool withPopup = true) {
        // The scene is opened and one frame is run here, so a test that wants another starting
        // value for playerHP has to set it before this call. Otherwise the units start with the
        // 3000 from SetUp.
        json scene = baseScene(withPopup);
        for (const json& u : units) scene["objects"].push_back(u);
        open(scene);
    }
    // False both for a hidden object and for one that no longer exists. Where the difference
    // matters, as with parts that are hidden first and destroyed later, exists() is asked too.
    bool active(const std::string& path) { return any(path) && any(path)->activeInHierarchy(); }
    bool exists(const std::string& path) { return any(path) != nullptr; }
};

// The burst of 5 makes a restart measurable: emittedCount() would jump if the effect were started
// over.
json fire(const std::string& name) {
    json f = at(name);
    f["components"] = json::array({{{"type", "ParticleSystem"}, {"preset", "fire"}, {"burst", 5}}});
    return f;
}

// ---- start ----

TEST_F(DamageManagerTest, StartTakesTheStartingHitPointsAndTheLevelsCoinPopup) {
    // Differs from both the usual 3000 and the hero's own HP of 10, so hpMax() can only match if
    // it was taken from the shared value at start.
    DamageManager::playerHP = 2500;
    json enemy = unit("Enemy", "Enemy", {{"HP", 700}, {"OnFireParticle", "#Fire"}});
    enemy["children"] = json::array({fire("Fire")});
    json own = unit("OwnPopup", "Enemy", {{"coinsimage", "#Mine"}});
    openWith({enemy, own, unit("Hero", "Player", {{"HP", 10}}), at("Mine")});
    EXPECT_EQ(dm("Enemy").hpMax(), 700);
    EXPECT_EQ(dm("Hero").hpMax(), 2500);  // the shared hit points, not its own HP
    EXPECT_FALSE(comp<platform::ParticleSystem>("Enemy/Fire").isPlaying());  // played on awake, stopped at start
    EXPECT_EQ(dm("Enemy").coinsimage.get(), any("Popup"));
    EXPECT_EQ(dm("OwnPopup").coinsimage.get(), any("Mine"));  // an authored pop-up stays
    EXPECT_FALSE(dm("Hero").coinsimage);                     // the player pays nobody
}

// ---- the kill at exactly 0 ----

struct KillCase {
    const char* tag;
    int hp;      // HP, or playerHP for "Player"
    int damage;
    int left;
    bool dies;
};

class KillAtZero : public DamageManagerTest, public ::testing::WithParamInterface<KillCase> {};

// The hit is applied without stepping a frame, so hiding the unit and writing the "dead" line must
// both happen inside ApplyDamage.
TEST_P(KillAtZero, OnlyHitPointsAboveZeroKeepAUnitAlive) {
    const KillCase c = GetParam();
    const bool player = std::string(c.tag) == "Player";
    if (player) DamageManager::playerHP = c.hp;
    // The player's own HP of 1000 is a decoy. If it were the one that counted, a hit of 300 would
    // leave 700 and the row that expects death would fail.
    openWith({unit("U", c.tag, {{"HP", player ? 1000 : c.hp}})});
    dm("U").ApplyDamage(c.damage, {});
    EXPECT_EQ(dm("U").currentHP(), c.left);
    EXPECT_EQ(dm("U").dying(), c.dies);
    EXPECT_EQ(active("U"), !c.dies);
    EXPECT_EQ(combatLines("dead").size(), c.dies ? 1u : 0u);
}

// The rows sit on both sides of the limit: 100 - 99 = 1 lives and 100 - 100 = 0 dies. The row with
// 250 shows that the result is not clamped, since 100 - 250 stays at -150.
INSTANTIATE_TEST_SUITE_P(Cases, KillAtZero,
                         ::testing::Values(KillCase{"Enemy", 100, 99, 1, false}, KillCase{"Enemy", 100, 100, 0, true},
                                           KillCase{"Enemy", 100, 250, -150, true}, KillCase{"Player", 300, 299, 1, false},
                                           KillCase{"Player", 300, 300, 0, true}, KillCase{"TrafficCar", 50, 50, 0, true},
                                           KillCase{"Extra", 1, 1, 0, true}));

// ---- burning ----

struct BurnCase {
    int hpMax;
    int firstHit;   // leaves the unit at exactly the threshold: not burning yet
    // With 301 the half is 150, not 150.5, so the first hit must be 301 - 150 = 151. With 7 it is
    // 3, and the first hit is 4.
    int threshold;  // the half of hpMax, truncated
};

class BurningThreshold : public DamageManagerTest, public ::testing::WithParamInterface<BurnCase> {};

// The comparison is strict. For 301, the first hit leaves 150, which is not below 150, and one
// more point leaves 149 and starts the fire. With an untruncated half of 150.5 the first hit would
// already do it.
TEST_P(BurningThreshold, BurnsFromTheFirstHitThatLeavesItBelowHalf) {
    const BurnCase c = GetParam();
    json enemy = unit("Enemy", "Enemy", {{"HP", c.hpMax}, {"OnFireParticle", "#Fire"}});
    enemy["children"] = json::array({fire("Fire")});
    openWith({enemy});
    auto& burning = comp<platform::ParticleSystem>("Enemy/Fire");
    dm("Enemy").ApplyDamage(c.firstHit, {});
    EXPECT_EQ(dm("Enemy").HP, c.threshold);
    EXPECT_FALSE(burning.isPlaying());
    dm("Enemy").ApplyDamage(1, {});
    EXPECT_TRUE(burning.isPlaying());
    // Further hits keep it burning without starting it over (a restart would emit its burst now).
    step(10);
    // Read after ten frames, once the burst is out, and compared again with no frame in between,
    // so the third hit alone could change it. In the smallest row that hit leaves 1 hit point, so
    // the unit is still alive.
    const auto emitted = burning.emittedCount();
    dm("Enemy").ApplyDamage(1, {});
    EXPECT_TRUE(burning.isPlaying());
    EXPECT_EQ(burning.emittedCount(), emitted);
}

INSTANTIATE_TEST_SUITE_P(Cases, BurningThreshold,
                         ::testing::Values(BurnCase{1000, 500, 500}, BurnCase{301, 151, 150}, BurnCase{7, 4, 3}));

TEST_F(DamageManagerTest, ThePlayerBurnsBelowHalfOfTheSharedHitPoints) {
    json hero = unit("Hero", "Player", {{"OnFireParticle", "#HeroFire"}});
    hero["children"] = json::array({fire("HeroFire")});
    openWith({hero});
    // 3000 - 1500 leaves exactly half, so no fire yet; the next point leaves 1499.
    dm("Hero").ApplyDamage(1500, {});
    EXPECT_FALSE(comp<platform::ParticleSystem>("Hero/HeroFire").isPlaying());
    dm("Hero").ApplyDamage(1, {});
    EXPECT_TRUE(comp<platform::ParticleSystem>("Hero/HeroFire").isPlaying());
}

// ---- hit feedback ----

TEST_F(DamageManagerTest, ThePlayersHitsLowerTheSharedHitPointsAndTheHealthBar) {
    json bar = at("HealthBar");
    bar["components"] = json::array({{{"type", "Slider"}, {"value", 1.0}, {"interactable", false}}});
    json formB = unit("HeroB", "Player", {{"healthbar", "#HealthBar"}});
    openWith({bar, unit("Hero", "Player", {{"healthbar", "#HealthBar"}, {"HP", 1000}}), formB});
    dm("Hero").ApplyDamage(300, {});
    EXPECT_EQ(DamageManager::playerHP, 2700);
    EXPECT_EQ(dm("Hero").HP, 1000);  // its own HP plays no part
    EXPECT_FLOAT_EQ(comp<platform::Slider>("HealthBar").value, 0.9f);
    dm("HeroB").ApplyDamage(1200, {});  // another form, the same hit points
    EXPECT_EQ(DamageManager::playerHP, 1500);
    EXPECT_EQ(dm("Hero").currentHP(), 1500);
    EXPECT_NEAR(comp<platform::Slider>("HealthBar").value, 0.5f, 1e-6f);
}

TEST_F(DamageManagerTest, AUnitsBarShrinksAlongXOnly) {
    json bar = at("Bar");
    bar["scale"] = {1.0, 0.2, 0.3};
    json enemy = unit("Enemy", "Enemy", {{"enemybar", "#Bar"}});
    openWith({enemy, bar});
    dm("Enemy").ApplyDamage(150, {});
    const glm::vec3 s = any("Bar")->transform().localScale();
    // The bar loses 0.003333 of x scale per point of damage: 150 points take it from 1 to about
    // 0.50005. The second hit leaves about 0.0001, not quite zero, hence the wider tolerance
    // there.
    EXPECT_NEAR(s.x, 1.0f - 150 * 0.003333f, 1e-6f);
    EXPECT_FLOAT_EQ(s.y, 0.2f);
    EXPECT_FLOAT_EQ(s.z, 0.3f);
    dm("Enemy").ApplyDamage(150, {});
    EXPECT_NEAR(any("Bar")->transform().localScale().x, 0.0f, 1e-3f);  // 300 damage empties a bar of 1
}

TEST_F(DamageManagerTest, EveryAcceptedHitPlaysOneOfItsClipsOnceWhereTheUnitIs) {
    openWith({unit("Enemy", "Enemy", {{"HP", 100000}, {"HitSound", {"horn", "explosion", "pickup"}}}, {4, 1, -3})});
    // The fixed seed makes the picks repeatable. With an even choice among three clips, sixty hits
    // would miss one of them less than once in a billion runs, so the check does not hang on this
    // seed.
    platform::Random::seed(5);
    constexpr int kHits = 60;
    for (int i = 0; i < kHits; ++i) dm("Enemy").ApplyDamage(1, {});
    const auto sounds = traced("sound");
    ASSERT_EQ(sounds.size(), static_cast<std::size_t>(kHits));
    std::set<std::string> heard;
    for (const json& s : sounds) {
        heard.insert(s["clip"].get<std::string>());
        EXPECT_EQ(s["mode"], "point");
        EXPECT_EQ(s["position"], json({4.0, 1.0, -3.0}));
    }
    EXPECT_EQ(heard, (std::set<std::string>{"horn", "explosion", "pickup"}));
}

TEST_F(DamageManagerTest, WithoutHitSoundsAHitStillCounts) {
    // An empty list leaves nothing to choose from, so the sound must be skipped without skipping
    // the rest of the hit. The logged "hp" is the value after the damage: 500 - 120 = 380.
    openWith({unit("Enemy", "Enemy", {{"HP", 500}, {"HitSound", json::array()}})});
    dm("Enemy").ApplyDamage(120, {});
    EXPECT_TRUE(traced("sound").empty());
    EXPECT_EQ(dm("Enemy").HP, 380);
    const auto hits = combatLines("hit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]["hp"], 380);
    EXPECT_EQ(hits[0]["damage"], 120);
}

TEST_F(DamageManagerTest, AHitNamesItsKiller) {
    openWith({unit("Enemy", "Enemy", {{"HP", 500}}), at("Gunner")});
    dm("Enemy").ApplyDamage(10, ObjectRef(any("Gunner")));
    dm("Enemy").ApplyDamage(10, {});
    const auto hits = combatLines("hit");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]["victim"], "/Enemy");
    EXPECT_EQ(hits[0]["killer"], "/Gunner");
    // An empty killer is written as a JSON null, so the field is present even when nobody is
    // named.
    EXPECT_TRUE(hits[1]["killer"].is_null());
}

// ---- the death paths ----

TEST_F(DamageManagerTest, APlayersDeathFailsTheLevelTwoSecondsLaterOnce) {
    DamageManager::playerHP = 200;
    openWith({unit("Hero", "Player", {}), unit("HeroB", "Player", {})});
    dm("Hero").ApplyDamage(200, {});
    EXPECT_FALSE(active("Hero"));
    EXPECT_TRUE(level().paid.empty());
    // Later hits on the dead player, through this form or another, change nothing.
    dm("Hero").ApplyDamage(50, {});
    // HeroB never took the fatal hit, yet its hit must be dropped because the shared pool is
    // already at 0. Only the form that was struck down is hidden, which is why HeroB is still
    // active below.
    dm("HeroB").ApplyDamage(50, {});
    EXPECT_EQ(DamageManager::playerHP, 0);
    EXPECT_TRUE(active("HeroB"));
    // 1.9 s and then 0.2 s more put the checks on either side of the 2 s delay. The long wait that
    // follows would expose a second failcall.
    stepSeconds(1.9);
    EXPECT_EQ(level().failed, 0);
    stepSeconds(0.2);
    EXPECT_EQ(level().failed, 1);
    stepSeconds(5.0);
    EXPECT_EQ(level().failed, 1);
    ASSERT_EQ(combatLines("fail").size(), 1u);
    // The tolerance is just over one frame of 0.02 s, because a delay can only run out on a frame
    // boundary.
    EXPECT_NEAR(combatLines("fail")[0]["game_time"].get<double>() - combatLines("dead")[0]["game_time"].get<double>(), 2.0, 0.021);
}

TEST_F(DamageManagerTest, AnEnemyWithAPopupIsCountedPaidAndRemovedAfterThePopup) {
    // The null between the two parts must be stepped over; the wheel after it still has to be
    // destroyed with the unit.
    json enemy = unit("Enemy", "Enemy", {{"HP", 300}, {"rewardcoins", 750}, {"robo", {"#Turret", nullptr, "#Wheel"}}});
    openWith({enemy, at("Turret"), at("Wheel")});
    dm("Enemy").ApplyDamage(300, {});
    // Counting, paying and hiding happen inside the hit itself, before a frame runs. Only the
    // pop-up, the coin effect and the removal wait.
    EXPECT_EQ(counter().dead, 1);
    EXPECT_EQ(counter().extra, 0);
    EXPECT_EQ(level().paid, std::vector<int>{750});
    EXPECT_FALSE(active("Enemy"));
    EXPECT_FALSE(active("Turret"));  // hidden now, destroyed with the unit
    EXPECT_TRUE(exists("Turret"));
    EXPECT_FALSE(active("Popup"));
    stepSeconds(0.1);
    EXPECT_TRUE(exists("Enemy"));
    EXPECT_EQ(pick().effects, 0);
    // Five frames and then six make 0.22 s, just past the 0.2 s the unit waits for its pop-up.
    stepSeconds(0.12);
    EXPECT_TRUE(active("Popup"));
    EXPECT_EQ(pick().effects, 1);
    EXPECT_FALSE(exists("Enemy"));
    EXPECT_FALSE(exists("Turret"));
    EXPECT_FALSE(exists("Wheel"));
    EXPECT_EQ(combatLines("removed").size(), 1u);
}

// A dies at 0 s and shows the pop-up at about 0.2 s. B dies at 0.3 s and finds it still on at
// about 0.5 s, so it must be switched off first; setting an active object active would restart
// nothing.
TEST_F(DamageManagerTest, ThePopupStartsOverEvenWhenItIsStillShowing) {
    openWith({unit("A", "Enemy", {{"HP", 10}}), unit("B", "Enemy", {{"HP", 10}})});
    dm("A").ApplyDamage(10, {});
    stepSeconds(0.3);
    dm("B").ApplyDamage(10, {});
    stepSeconds(0.3);
    std::vector<bool> popup;
    for (const json& a : traced("activation"))
        if (a["object"] == "/Popup") popup.push_back(a["active"].get<bool>());
    // The first pop-up was off already (nothing to trace), the second is switched off and on.
    EXPECT_EQ(popup, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(pick().effects, 2);
}

TEST_F(DamageManagerTest, WithoutAnyPopupAnEnemyIsPaidAndDestroyedAtOnceWithItsParts) {
    openWith({unit("Enemy", "Enemy", {{"robo", {"#Turret"}}}), at("Turret")}, /*withPopup=*/false);
    EXPECT_FALSE(dm("Enemy").coinsimage);
    dm("Enemy").ApplyDamage(1000, {});
    // No rewardcoins is authored here, so 500 is the default award.
    EXPECT_EQ(level().paid, std::vector<int>{500});
    EXPECT_EQ(counter().dead, 1);
    step(1);  // destruction is flushed at the end of the frame
    EXPECT_FALSE(exists("Enemy"));
    EXPECT_FALSE(exists("Turret"));
    stepSeconds(0.5);
    // The coin effect belongs to the pop-up step, so without a pop-up it must not come later
    // either, although the coins were paid.
    EXPECT_EQ(pick().effects, 0);
}

TEST_F(DamageManagerTest, AnExtraPaysNothingAndIsCountedAsAnExtra) {
    // The 900 coins are authored on purpose to show that the Extra tag overrides them: nothing is
    // paid.
    openWith({unit("Bonus", "Extra", {{"HP", 40}, {"rewardcoins", 900}, {"robo", {"#Flag"}}}), at("Flag")});
    dm("Bonus").ApplyDamage(40, {});
    EXPECT_EQ(counter().extra, 1);
    EXPECT_EQ(counter().dead, 0);
    EXPECT_TRUE(level().paid.empty());
    step(1);
    EXPECT_FALSE(exists("Bonus"));
    EXPECT_FALSE(exists("Flag"));
    stepSeconds(1.0);
    EXPECT_EQ(pick().effects, 0);
    for (const json& a : traced("activation")) EXPECT_NE(a["object"], "/Popup");
}

TEST_F(DamageManagerTest, ATrafficCarComesBackWithAHundredAndAFullBar) {
    json path = at("Route");
    path["components"] = json::array({{{"type", "WaypointPath"}, {"points", {{0, 0, 0}, {100, 0, 0}}}}});
    json car = unit("Car", "TrafficCar", {{"HP", 1000}, {"enemybar", "#Bar"}});
    car["components"].push_back({{"type", "PathFollower"}, {"path", "#Route"}, {"speed", 5.0}, {"loop", false}});
    json bar = at("Bar");
    // 3.333 is 1000 times the 0.003333 lost per point, so this bar is empty when all 1000 hit
    // points are gone.
    bar["scale"] = {3.333, 0.25, 1.0};
    car["children"] = json::array({bar});
    openWith({path, car});
    // This reference may be kept across the whole test because a traffic car is hidden while it
    // waits, not destroyed.
    auto& follower = comp<platform::PathFollower>("Car");
    dm("Car").ApplyDamage(600, {});
    dm("Car").ApplyDamage(400, {});
    EXPECT_TRUE(dm("Car").trafficspawner);
    EXPECT_EQ(level().paid, std::vector<int>{500});
    EXPECT_EQ(counter().dead, 0);
    EXPECT_FALSE(active("Car"));
    EXPECT_TRUE(follower.isPaused());
    stepSeconds(0.22);
    EXPECT_TRUE(active("Popup"));  // the pop-up, and the car stays
    EXPECT_EQ(pick().effects, 1);
    EXPECT_TRUE(exists("Car"));
    // With the 0.22 s before it this makes 9.92 s, and the next five frames reach 10.02 s, so the
    // return is pinned to 10 s after the death.
    stepSeconds(9.7);
    EXPECT_FALSE(active("Car"));
    stepSeconds(0.1);
    ASSERT_TRUE(active("Car"));
    EXPECT_EQ(dm("Car").HP, 100);
    // The maximum drops to 100 as well, so the car counts as whole again and not as a tenth of its
    // old self.
    EXPECT_EQ(dm("Car").hpMax(), 100);
    EXPECT_FALSE(dm("Car").trafficspawner);
    EXPECT_FALSE(follower.isPaused());
    // The scale is set to 1 on all three axes, not back to the authored 3.333, 0.25, 1.
    EXPECT_EQ(any("Car/Bar")->transform().localScale(), glm::vec3(1.0f));
    // Alive again: it can be killed again and pays again.
    dm("Car").ApplyDamage(100, {});
    // The second award shows that the return also cleared the dying state; otherwise this hit
    // would be dropped.
    EXPECT_EQ(level().paid, (std::vector<int>{500, 500}));
    EXPECT_FALSE(active("Car"));
}

// ---- a unit dies once ----

struct TwoHitsCase {
    const char* tag;
    int paid;       // coin awards after both hits
    int dead;       // deadcounter calls
    int extra;      // deadcounterextra calls
    int failures;   // failcall calls, 2 s later
};

class TwoHitsInOneFrame : public DamageManagerTest, public ::testing::WithParamInterface<TwoHitsCase> {};

TEST_P(TwoHitsInOneFrame, TheSecondHitOnADeadUnitIsDropped) {
    const TwoHitsCase c = GetParam();
    if (std::string(c.tag) == "Player") DamageManager::playerHP = 100;
    openWith({unit("U", c.tag, {{"HP", 100}})});
    // Used only before frames are stepped. By the end of the wait an enemy or an extra has been
    // destroyed, and the reference with it.
    DamageManager& u = dm("U");
    u.ApplyDamage(100, {});  // exactly 0: dead, though not below 0
    u.ApplyDamage(150, {});  // a second projectile of the same volley
    EXPECT_EQ(u.currentHP(), 0);  // the dropped hit took nothing
    // Long enough for the player's failcall at 2 s, so one wait serves all four tags. It also
    // gives a wrongly accepted second hit time to show its effects.
    stepSeconds(2.1);
    EXPECT_EQ(static_cast<int>(level().paid.size()), c.paid);
    EXPECT_EQ(counter().dead, c.dead);
    EXPECT_EQ(counter().extra, c.extra);
    EXPECT_EQ(level().failed, c.failures);
    // Both hits leave a line, but the second one as "hit_dropped", so "hit" counts accepted hits
    // only.
    EXPECT_EQ(combatLines("dead").size(), 1u);
    EXPECT_EQ(combatLines("hit").size(), 1u);
    EXPECT_EQ(combatLines("hit_dropped").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoHitsInOneFrame,
                         ::testing::Values(TwoHitsCase{"Enemy", 1, 1, 0, 0}, TwoHitsCase{"TrafficCar", 1, 0, 0, 0},
                                           TwoHitsCase{"Extra", 0, 0, 1, 0}, TwoHitsCase{"Player", 0, 0, 0, 1}));

TEST_F(DamageManagerTest, AHitThatLeavesExactlyZeroMakesTheNextOneADroppedHit) {
    openWith({unit("Enemy", "Enemy", {{"HP", 100}})});
    dm("Enemy").ApplyDamage(100, {});
    // Were only negative values taken as dead, this hit would bring HP to -1 and pay a second
    // time.
    dm("Enemy").ApplyDamage(1, {});
    EXPECT_EQ(dm("Enemy").HP, 0);
    EXPECT_EQ(level().paid.size(), 1u);
    EXPECT_EQ(counter().dead, 1);
}

TEST_F(DamageManagerTest, AUnitWhoseDeathHasBegunTakesNoHitsWhateverItsHitPoints) {
    openWith({unit("Enemy", "Enemy", {{"HP", 800}})});
    // Dead() leaves HP at 800, so hit points alone would still call the unit alive. The next hit
    // can be dropped only because the unit remembers that its death has begun.
    dm("Enemy").Dead();  // content may end a unit directly; it still waits 0.2 s for its pop-up
    dm("Enemy").ApplyDamage(800, {});
    EXPECT_EQ(dm("Enemy").HP, 800);
    EXPECT_EQ(level().paid.size(), 1u);
    EXPECT_EQ(counter().dead, 1);
    EXPECT_EQ(combatLines("hit_dropped").size(), 1u);
}

TEST_F(DamageManagerTest, NothingTakesDamageWhileThePlayersHitPointsAreNegative) {
    openWith({unit("Enemy", "Enemy", {{"HP", 100}}), unit("Hero", "Player", {})});
    // Set after the scene has opened, so both units have started with normal values and only the
    // check inside ApplyDamage sees the negative number. That check looks at the shared pool
    // whoever is struck.
    DamageManager::playerHP = -5;  // the player died with negative hit points
    dm("Enemy").ApplyDamage(500, {});
    dm("Hero").ApplyDamage(500, {});
    EXPECT_EQ(dm("Enemy").HP, 100);
    EXPECT_EQ(DamageManager::playerHP, -5);
    EXPECT_TRUE(active("Enemy"));
    EXPECT_TRUE(level().paid.empty());
    // At exactly 0 the player is dead, but the rest of the city can still be hurt.
    DamageManager::playerHP = 0;
    dm("Enemy").ApplyDamage(30, {});
    EXPECT_EQ(dm("Enemy").HP, 70);
}

}  // namespace
