// Pickups and checkpoints: what a player form collects or reaches, what it pays or heals,
// the indicators and what is left of the pickup; the same through the physics world.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "combat/DamageManager.h"
#include "level/checkpoint.h"
#include "level/newpick.h"
#include "level_fixture.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/trace.h"
#include "platform/ui/slider.h"
#include "support/case_names.h"

using namespace leveltest;

namespace {

constexpr int kGoal = 1000;  // coin goal of level 1 in the fixture

// Builds a tagged sphere of radius 1 that reports contacts without blocking movement. The tag is
// what tells a pickup's kind, and callers can add more components to the returned object.
json trigger(const std::string& name, const std::string& tag, glm::vec3 pos) {
    json j = placed(name, pos);
    j["tag"] = tag;
    j["components"] = json::array({{{"type", "SphereCollider"}, {"radius", 1.0}, {"isTrigger", true}}});
    return j;
}

// Most tests hand a collider straight to onTriggerEnter(), which leaves out the physics world and
// makes the contact exact. Only those that call open(true) let real overlaps produce it. Results
// are read from levelmanager, the health values, the shown objects and the traced sounds.
class Pickups : public LevelFixture {
protected:
    levelmanager* lm = nullptr;
    newpick* pick = nullptr;
    platform::Trace trace;
    std::string traceFile;

    // Level 1 (the robot is the active form) with pickups far from it, the indicators,
    // the health bar and two checkpoints with their beacons; sounds are traced.
    void open(bool withPhysics = false) {
        // The process id and test name go into the file name, so tests running side by side do not
        // write into each other's trace.
        traceFile = ::testing::TempDir() + "pickups_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
        ASSERT_TRUE(trace.open(traceFile));
        // The engine gets the trace first and its systems next, and only then is the scene started
        // on it.
        makeEngine(&trace);
        engine->addSystem(std::make_unique<platform::AnimationSystem>());
        engine->addSystem(std::make_unique<platform::AudioSystem>(false));
        if (withPhysics) engine->addSystem(std::make_unique<platform::PhysicsSystem>());
        json scene = levelScene();
        // Iterates by reference, so the changes go into the level scene itself and the objects
        // already there gain the extra parts.
        for (json& o : scene["objects"]) {
            if (o["name"] == "UI") {
                // The indicators start hidden, so one that shows was switched on by a pickup.
                o["children"].push_back(node("CoinPicked", false));
                o["children"].push_back(node("HealthPicked", false));
                o["children"].push_back(node("CoinFx", false));
                json bar = node("HealthBar");
                bar["components"] = json::array({{{"type", "Slider"}, {"value", 1.0}, {"interactable", false}}});
                o["children"].push_back(bar);
            }
            if (o["name"] == "Forms")
                for (json& f : o["children"])
                    if (f["name"] == "Robot") {
                        // Checkpoints accept a form by this tag, so the robot needs it to count.
                        f["tag"] = "Player";
                        // Gravity is off to keep the robot where it starts; the physics test moves
                        // pickups onto it and needs a steady position.
                        f["components"] = json::array(
                            {{{"type", "Rigidbody"}, {"useGravity", false}},
                             {{"type", "BoxCollider"}, {"size", {1, 2, 1}}},
                             {{"type", "newpick"},
                              {"coinimg", idRef("CoinPicked")},
                              {"healthimg", idRef("HealthPicked")},
                              {"coins", idRef("CoinFx")},
                              {"healthbar", idRef("HealthBar")}}});
                        // An untagged part of the form with a collider of its own.
                        json sensor = node("Sensor");
                        // Lets a test touch a checkpoint with a child that lacks the player tag.
                        sensor["components"] = json::array({{{"type", "SphereCollider"}, {"radius", 0.5}}});
                        f["children"] = json::array({sensor});
                    }
        }
        // Ten units apart with a radius of 1, so none of these overlap each other or the robot.
        scene["objects"].push_back(trigger("Coin1", "coin", {-200, 1, 0}));
        scene["objects"].push_back(trigger("Coin2", "coin", {-200, 1, 10}));
        scene["objects"].push_back(trigger("Medkit", "health", {-200, 1, 20}));
        scene["objects"].push_back(trigger("Rock", "Untagged", {-200, 1, 30}));
        for (int i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i);
            json gate = trigger("Gate" + n, "Untagged", {-300, 1, 10.0f * float(i)});
            // Each gate points to the beacon with its own number, so a test can tell whether the
            // right one went out.
            gate["components"].push_back({{"type", "checkpoint"}, {"marker", idRef("Beacon" + n)}});
            scene["objects"].push_back(gate);
            scene["objects"].push_back(node("Beacon" + n));
        }
        lm = &startScene(1, 0, scene);
        pick = any("Robot")->getComponent<newpick>();
        ASSERT_NE(pick, nullptr);
    }
    // Takes a plain name or a path such as "Robot/Sensor". The object and its collider must exist,
    // because both are dereferenced unchecked.
    platform::Collider& collider(const std::string& name) { return *any(name)->getComponent<platform::Collider>(); }
    // The clips of every sound started so far, in order.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        // Reads the whole trace again on each call, so the result covers every sound since open(),
        // not just the new ones.
        std::ifstream in(traceFile);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty())
                if (const json j = json::parse(line); j.value("kind", "") == "sound") out.push_back(j.value("clip", ""));
        return out;
    }
    platform::Slider& bar() { return *any("HealthBar")->getComponent<platform::Slider>(); }
    // Converts hit points to the slider's fraction; with a full value of 3000, 2700 becomes 0.9.
    // The cast keeps the division in floating point.
    void setBarReading(int hp) { bar().value = static_cast<float>(hp) / newpick::kFullHealth; }
    // Puts `name` onto the robot in the world and lets the physics world see it.
    void moveOntoRobot(const std::string& name) {
        // The object moves and the robot stays, so contacts happen at one known place.
        any(name)->transform().setPosition(any("Robot")->transform().position());
        // Three short physics frames give the overlap time to be noticed and reported.
        step(3, 0.02);
    }
};

// ---- one pickup ----

struct PickCase {
    const char* label;
    const char* object;  // what the form touches
    int hp;              // hit points and bar reading before
    int coinsAfter;
    int hpAfter;         // hit points and bar reading after
    bool coinShown, healthShown, effectShown;
    // False means the object has to remain active after the touch.
    bool consumed;
    std::vector<std::string> sounds;  // clips played where it was picked up
};
std::ostream& operator<<(std::ostream& os, const PickCase& c) { return os << c.label; }

class OnePickup : public Pickups, public ::testing::WithParamInterface<PickCase> {};

TEST_P(OnePickup, PaysOrHealsShowsItsIndicatorForThreeSecondsAndIsGone) {
    const PickCase& c = GetParam();
    open();
    // The hit points are static and carry over from earlier tests, so they are set here. The bar
    // is set with them because a pickup has to keep the two in step.
    DamageManager::playerHP = c.hp;
    setBarReading(c.hp);

    pick->onTriggerEnter(collider(c.object));

    EXPECT_EQ(lm->coinsearned, c.coinsAfter);
    EXPECT_EQ(DamageManager::playerHP, c.hpAfter);
    // Converted back to hit points, so the bar is held to the same number as playerHP.
    EXPECT_EQ(newpick::healthBarReading(bar()), c.hpAfter);
    EXPECT_EQ(active("CoinPicked"), c.coinShown);
    EXPECT_EQ(active("HealthPicked"), c.healthShown);
    EXPECT_EQ(active("CoinFx"), c.effectShown);
    EXPECT_EQ(any(c.object)->activeSelf(), !c.consumed);
    EXPECT_EQ(sounds(), c.sounds);

    // The indicators are checked at 2.9 s and 3.1 s, on either side of their three seconds.
    stepSeconds(2.9);
    EXPECT_EQ(active("CoinPicked"), c.coinShown);
    EXPECT_EQ(active("HealthPicked"), c.healthShown);
    // Indicators that never showed must be off here too, so no case needs its own expectation.
    stepSeconds(0.2);
    EXPECT_FALSE(active("CoinPicked"));
    EXPECT_FALSE(active("HealthPicked"));
    EXPECT_FALSE(active("CoinFx"));

    stepSeconds(30);
    EXPECT_EQ(any(c.object)->activeSelf(), !c.consumed);  // pickups do not come back
    EXPECT_EQ(lm->coinsearned, c.coinsAfter);
}

// A medkit gives 300 and is taken only if all of it fits: 2700 + 300 = 3000 is the last value that
// does, while 2701 would reach 3001 and leaves the kit in place. A coin pays 100.
INSTANTIATE_TEST_SUITE_P(
    Pickups, OnePickup,
    ::testing::Values(PickCase{"coin", "Coin1", 3000, 100, 3000, true, false, true, true, {"coin"}},
                      PickCase{"health at 2700 fills the bar", "Medkit", 2700, 0, 3000, false, true, false, true, {"heal"}},
                      PickCase{"health at 2701 is left where it is", "Medkit", 2701, 0, 2701, false, false, false, false, {}},
                      PickCase{"health at full is left where it is", "Medkit", 3000, 0, 3000, false, false, false, false, {}},
                      PickCase{"health at 1000", "Medkit", 1000, 0, 1300, false, true, false, true, {"heal"}},
                      PickCase{"anything else", "Rock", 2000, 0, 2000, false, false, false, false, {}}),
    testsupport::NameFromLabel());

TEST_F(Pickups, ACrossLeftAtFullHealthIsTakenOnceHurt) {
    open();
    DamageManager::playerHP = 3000;
    setBarReading(3000);
    pick->onTriggerEnter(collider("Medkit"));
    EXPECT_TRUE(any("Medkit")->activeSelf());
    // Now 1800 + 300 = 2100 fits, and the same object that was refused before is accepted.
    DamageManager::playerHP = 1800;
    setBarReading(1800);
    pick->onTriggerEnter(collider("Medkit"));
    EXPECT_FALSE(any("Medkit")->activeSelf());
    EXPECT_EQ(DamageManager::playerHP, 2100);
    EXPECT_TRUE(active("HealthPicked"));
    // One entry for two touches: the refused one made no sound.
    EXPECT_EQ(sounds(), std::vector<std::string>{"heal"});
}

TEST_F(Pickups, ACoinOverTheGoalPaysTheWholeTotal) {
    open();
    store.setInt(savedkeys::Cash, 5);
    // Still below the goal of 1000; the coin's 100 then brings the total to 1050.
    lm->coinscount(950);
    pick->onTriggerEnter(collider("Coin1"));
    EXPECT_EQ(lm->coinsearned, 1050);
    // The 50 above the goal is paid as well, on top of the 5 saved before.
    EXPECT_EQ(store.getInt(savedkeys::Cash), 5 + 1050);
    EXPECT_EQ(lm->outcome(), levelmanager::Outcome::Won);
    EXPECT_EQ(any("Coins")->getComponent<platform::Text>()->text, levelmanager::coinCounterText(1050, kGoal));
}

TEST_F(Pickups, APickupTouchedTwiceInOneStepCountsOnce) {
    open();
    pick->onTriggerEnter(collider("Coin1"));
    // The first touch already switched the coin off, and that state has to stop the second.
    pick->onTriggerEnter(collider("Coin1"));  // a second collider of the same form
    EXPECT_EQ(lm->coinsearned, 100);
    // A different coin right afterwards still counts, so the guard belongs to the pickup and is
    // not a pause after each one.
    pick->onTriggerEnter(collider("Coin2"));
    EXPECT_EQ(lm->coinsearned, 200);
}

TEST_F(Pickups, TheCoinEffectShowsForThreeSeconds) {
    open();
    // Called directly, without a coin, to separate the effect from the payment and the indicator.
    pick->coinseffect();
    EXPECT_TRUE(active("CoinFx"));
    EXPECT_FALSE(active("CoinPicked"));
    stepSeconds(2.9);
    EXPECT_TRUE(active("CoinFx"));
    stepSeconds(0.2);
    EXPECT_FALSE(active("CoinFx"));
    EXPECT_EQ(lm->coinsearned, 0);  // showing the effect pays nothing
}

// ---- checkpoints ----

TEST_F(Pickups, ACheckpointCountsOnceForAPlayerForm) {
    open();
    // Kept as a starting value, so the test does not depend on how many targets the level has.
    const int before = lm->remaintargets;
    checkpoint* gate = any("Gate0")->getComponent<checkpoint>();
    ASSERT_NE(gate, nullptr);

    // The contact must leave the gate usable, since the robot needs it next.
    gate->onTriggerEnter(collider("Rock"));  // not a player form
    EXPECT_EQ(lm->remaintargets, before);
    EXPECT_TRUE(active("Gate0"));

    gate->onTriggerEnter(collider("Robot"));
    EXPECT_EQ(lm->remaintargets, before - 1);
    EXPECT_FALSE(active("Gate0"));
    EXPECT_FALSE(active("Beacon0"));
    // The other gate and its beacon stay on: reaching one checkpoint ends only that one.
    EXPECT_TRUE(active("Gate1"));
    EXPECT_TRUE(active("Beacon1"));

    // The gate is inactive by now, so this contact must not take off another target.
    gate->onTriggerEnter(collider("Robot"));  // the same step's second contact
    EXPECT_EQ(lm->remaintargets, before - 1);
}

struct TagCase {
    const char* label;
    const char* tag;
    bool counts;
};

// Uses one object under different tags, so the tag alone decides the result.
class CheckpointTags : public Pickups, public ::testing::WithParamInterface<TagCase> {};

TEST_P(CheckpointTags, OnlyPlayerFormsCount) {
    open();
    const int before = lm->remaintargets;
    // The rock takes the role of whatever enters; its position does not matter, because the
    // contact is passed in by hand.
    any("Rock")->setTag(GetParam().tag);
    any("Gate1")->getComponent<checkpoint>()->onTriggerEnter(collider("Rock"));
    EXPECT_EQ(lm->remaintargets, before - (GetParam().counts ? 1 : 0));
    // A gate that counted switches itself off, and one that did not stays available.
    EXPECT_EQ(active("Gate1"), !GetParam().counts);
}

// Both spellings of the player tag are accepted; the others cover what else may pass through a
// gate.
INSTANTIATE_TEST_SUITE_P(Tags, CheckpointTags,
                         ::testing::Values(TagCase{"player form", "Player", true},
                                           TagCase{"player form tagged in lower case", "player", true},
                                           TagCase{"enemy", "Enemy", false}, TagCase{"traffic car", "TrafficCar", false},
                                           TagCase{"coin", "coin", false}),
                         testsupport::NameFromLabel());

TEST_F(Pickups, TheLastCheckpointWinsTheLevel) {
    open();
    // Set to match the two gates, so the second one is the last target and wins through the same
    // countdown as any other target.
    lm->remaintargets = 2;
    any("Gate0")->getComponent<checkpoint>()->onTriggerEnter(collider("Robot"));
    EXPECT_EQ(lm->outcome(), levelmanager::Outcome::None);
    any("Gate1")->getComponent<checkpoint>()->onTriggerEnter(collider("Robot"));
    EXPECT_EQ(lm->remaintargets, 0);
    EXPECT_EQ(lm->outcome(), levelmanager::Outcome::Won);
}

TEST_F(Pickups, APartOfAPlayerFormCountsForIt) {
    open();
    const int before = lm->remaintargets;
    // The sensor has no player tag of its own, so the checkpoint has to find it on the robot
    // above.
    any("Gate0")->getComponent<checkpoint>()->onTriggerEnter(collider("Robot/Sensor"));
    EXPECT_EQ(lm->remaintargets, before - 1);
}

// ---- through the physics world ----

TEST_F(Pickups, TheActiveFormCollectsWhatItDrivesInto) {
    open(true);
    // Frames with everything still far away, to show that nothing is collected without contact.
    step(3, 0.02);
    EXPECT_EQ(lm->coinsearned, 0);
    moveOntoRobot("Coin1");
    EXPECT_EQ(lm->coinsearned, 100);
    EXPECT_FALSE(any("Coin1")->activeSelf());
    EXPECT_TRUE(active("CoinPicked"));

    const int before = lm->remaintargets;
    // The gate goes through the same path as the coin, this time to the checkpoint on the object
    // that is touched.
    moveOntoRobot("Gate0");
    EXPECT_EQ(lm->remaintargets, before - 1);
    EXPECT_FALSE(any("Gate0")->activeSelf());

    moveOntoRobot("Rock");
    // An untagged trigger overlaps the robot just as the coin did, yet it is neither switched off
    // nor paid for.
    EXPECT_TRUE(any("Rock")->activeSelf());
    EXPECT_EQ(lm->coinsearned, 100);
}

}  // namespace
