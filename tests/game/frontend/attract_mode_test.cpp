// The main menu's attract mode on the real scenes: the main panel left alone starts a round in
// which the bot plays the player's level; nothing of it reaches the saved store (a store that
// fails the test at any write while a round is on), the analytics log or the statics; the
// player's input, or the level's end panel, brings the menu back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/build_list.h"
#include "app/type_registry.h"
#include "frontend/AttractMode.h"
#include "frontend/MainMenu.h"
#include "level/levelmanager.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/app_services.h"
#include "platform/services/network.h"
#include "platform/services/url.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_system.h"
#include "playcontrol/mygamemanager.h"
#include "progress/statics.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace {

using platform::InputSystem;
using platform::PointerSample;

// The saved store, watched: while `armed`, any write fails the test naming the key.
class WatchedStore : public platform::MemoryStore {
public:
    // Stays false while SetUp seeds the store, so those writes go unreported; startRound sets it,
    // and the tests clear it once the menu is back.
    bool armed = false;
    std::vector<std::string> writes;
    void setInt(std::string_view key, int value) override {
        note(key);
        MemoryStore::setInt(key, value);
    }
    void setFloat(std::string_view key, float value) override {
        note(key);
        MemoryStore::setFloat(key, value);
    }
    void deleteKey(std::string_view key) override {
        note(key);
        MemoryStore::deleteKey(key);
    }

private:
    // Runs ahead of the base class's write, which still takes place. ADD_FAILURE does not stop the
    // test, so a stray write is reported here, kept in `writes`, and can show up again in the
    // later value checks.
    void note(std::string_view key) {
        if (!armed) return;
        writes.emplace_back(key);
        ADD_FAILURE() << "the attract round wrote \"" << key << "\" to the saved store";
    }
};

// Collects each visited static into one JSON object under its name, so two snapshots compare with
// a single == and a mismatch prints the values.
nlohmann::json staticsNow() {
    nlohmann::json j;
    statics::visitAll([&](const char* name, const auto& value) { j[name] = value; });
    return j;
}

// Runs the real menu and gameplay scenes on an engine whose services are recording or in-memory
// ones. The services are declared ahead of the engine because it is given pointers to them:
// members are destroyed in reverse order, so they outlive it.
class Attract : public ::testing::Test {
protected:
    WatchedStore store;
    platform::RecordingAnalytics analytics;
    platform::RecordingAdService ads;
    platform::FixedNetworkService network{platform::Reachability::None};
    platform::RecordingUrlOpener urls;
    platform::AppControl app;
    platform::ContentLibrary content{testsupport::contentDir()};
    std::unique_ptr<platform::Engine> engine;
    // Both point into systems the engine owns, so they are good only until TearDown resets it.
    InputSystem* input = nullptr;
    AttractMode* attract = nullptr;

    void SetUp() override {
        app::registerAllTypes();
        platform::EngineServices s;
        s.store = &store;
        s.analytics = &analytics;
        s.ads = &ads;
        s.network = &network;
        s.url = &urls;
        s.app = &app;
        engine = std::make_unique<platform::Engine>(content, s);
        engine->setBuildList(app::sceneBuildList());
        input = &engine->addSystem(std::make_unique<InputSystem>(false));
        // As the app wires it: between the input and the UI, where the bot sits.
        auto ui = std::make_unique<platform::UISystem>(input);
        // Has to come before the move into addSystem below, which leaves `ui` null.
        ui->setScreenSize({1280, 720});
        AttractSettings demo;
        // One second is 60 of the fixture's steps, which keeps the waits short and fits well
        // inside the 3 seconds startRound allows.
        demo.idleSeconds = 1.0;
        // Takes a reference to the UI while `ui` still owns it. Moving the unique_ptr afterwards
        // hands over ownership without moving the object, so the reference holds. Adding this
        // system first is what puts it ahead of the UI.
        attract = &engine->addSystem(std::make_unique<AttractMode>(*input, *ui, demo));
        engine->addSystem(std::move(ui));
        engine->addSystem(std::make_unique<platform::PhysicsSystem>());
        engine->addSystem(std::make_unique<platform::AnimationSystem>());
        engine->addSystem(std::make_unique<platform::AudioSystem>(false));
        // Values the tests can recognise later. The reached level (1) and the selected level (4)
        // differ on purpose: a round on level 1 then shows which of the two it followed, and a 4
        // at the end shows the selection was left alone.
        store.setInt("Cash", 777);
        store.setInt("unlockedlevels", 1);
        store.setInt("selectedlevel", 4);
    }
    void TearDown() override { engine.reset(); }

    // An ASSERT in a void helper returns from that helper only; the calling test carries on, so
    // later checks may fail as well.
    void openMenu() {
        std::string error;
        ASSERT_TRUE(engine->startWith("mainmenu", &error)) << error;
        step(1);
    }
    void step(int frames = 1) { engine->stepFrames(frames, 1.0 / 60.0); }
    // Steps until `done` or `seconds` have passed; true when done.
    bool stepUntil(const std::function<bool()>& done, double seconds) {
        // `done` is asked before each step, so a condition that already holds costs no frame, and
        // once more at the end, so it must give the same answer when asked twice. A limit of 3.0
        // seconds allows 180 steps.
        for (int k = 0; k < static_cast<int>(seconds * 60.0) && !done(); ++k) step(1);
        return done();
    }
    std::string sceneName() { return engine->scene().name(); }
    // Opens the menu, waits out the idle time and arms the store once the round is on.
    void startRound() {
        openMenu();
        ASSERT_TRUE(stepUntil([&] { return attract->playing(); }, 3.0)) << "no round after the main panel sat untouched";
        // Armed before the next step, so a write made while the gameplay scene comes up already
        // counts.
        store.armed = true;
        step(1);
        ASSERT_EQ(sceneName(), "gameplay");
    }
    // Also false while there is no level manager or no game manager beside it, so it can be polled
    // during the scene change without touching a null pointer.
    bool briefingDone() {
        const levelmanager* lm = levelmanager::instance.get();
        const mygamemanager* gm = lm ? lm->object().getComponent<mygamemanager>() : nullptr;
        return gm && !gm->missionpanel->activeSelf();
    }
};

TEST_F(Attract, ARoundPlaysTheLevelToItsEndAndLeavesNothingBehind) {
    // Taken before the menu first opens, so the comparison at the end covers the menu's own start
    // as well as the round.
    const nlohmann::json staticsBefore = staticsNow();
    startRound();
    EXPECT_EQ(attract->level(), 1) << "the level the player has reached";
    EXPECT_EQ(engine->store().getInt("selectedlevel"), 1) << "the round plays its level";
    EXPECT_NE(&engine->store(), static_cast<platform::KeyValueStore*>(&store)) << "on a store of its own";
    ASSERT_TRUE(stepUntil([&] { return briefingDone(); }, 5.0)) << "the bot presses Start";

    // The bot wins level 1 within a minute: the win pays, unlocks and records on the round's store.
    auto won = [] { return levelmanager::instance && levelmanager::instance->outcome() == levelmanager::Outcome::Won; };
    // Up to 3600 steps. The lambda checks the instance first because it is polled on every one of
    // them.
    ASSERT_TRUE(stepUntil(won, 60.0)) << "the bot did not win level 1";
    // Waited for separately, since the outcome turns to Won before the unlock is written.
    ASSERT_TRUE(stepUntil([&] { return engine->store().getInt("unlockedlevels") == 2; }, 15.0)) << "the success panel's unlock";
    // Must be read while the round is on: once the menu is back, engine->store() is the saved
    // store again, where Cash is still 777.
    EXPECT_GT(engine->store().getInt("Cash"), 777) << "the round's coins are on its own store";
    // The end panel shows and the menu comes back.
    ASSERT_TRUE(stepUntil([&] { return sceneName() == "mainmenu"; }, 30.0)) << "the round never ended";
    step(1);
    // Cleared only after the step that follows the return to the menu, so writes made while the
    // round is being taken down are caught too.
    store.armed = false;
    EXPECT_FALSE(attract->playing());
    EXPECT_EQ(store.writes, std::vector<std::string>{});
    EXPECT_EQ(analytics.events(), (std::vector<std::string>{"MM_Show", "MM_Show"}))
        << "the menu's showings before and after; nothing of the round (its win, its success panel)";
    EXPECT_EQ(&engine->store(), static_cast<platform::KeyValueStore*>(&store)) << "the saved store is the game's again";
    EXPECT_EQ(store.getInt("Cash"), 777);
    EXPECT_EQ(store.getInt("unlockedlevels"), 1);
    EXPECT_EQ(store.getInt("selectedlevel"), 4);
    EXPECT_FALSE(store.hasKey("besttime1"));
    EXPECT_FALSE(store.hasKey("stars1"));
    EXPECT_EQ(staticsNow(), staticsBefore) << "the menu opens as it was left";
    const MainMenu* menu = engine->scene().findObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->mainmenu->activeSelf()) << "on the main panel, not the level selection";
}

// One way for the player to interrupt: `act` queues the input and the next steps deliver it. The
// label becomes part of the test's name.
struct EndingCase {
    const char* label;
    std::function<void(InputSystem&)> act;
};
class AttractEndings : public Attract, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(AttractEndings, AnyInputBringsTheMenuBack) {
    startRound();
    ASSERT_TRUE(stepUntil([&] { return briefingDone(); }, 5.0));
    // Half a second of the bot playing with no player input. The scene check after it shows that
    // the round does not end by itself, so the return below is due to `act`.
    step(30);
    ASSERT_EQ(sceneName(), "gameplay");
    GetParam().act(*input);
    // Two frames are all the round gets to see the input and give way to the menu.
    step(2);
    store.armed = false;
    EXPECT_EQ(sceneName(), "mainmenu");
    EXPECT_FALSE(attract->playing());
    EXPECT_EQ(store.writes, std::vector<std::string>{});
    EXPECT_EQ(analytics.events(), (std::vector<std::string>{"MM_Show", "MM_Show"})) << "the menu's showings before and after, none of the round";
    // The idle clock starts again from the player's input.
    EXPECT_LT(attract->idleSeconds(), 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, AttractEndings,
    ::testing::Values(EndingCase{"a key", [](InputSystem& i) { i.queueKey("space", true); }},
                      EndingCase{"a click", [](InputSystem& i) { i.queuePointer(0, PointerSample::Kind::Down, {640, 360}); }},
                      EndingCase{"a touch", [](InputSystem& i) { i.queuePointer(1, PointerSample::Kind::Down, {100, 600}); }},
                      EndingCase{"a pad button", [](InputSystem& i) { i.queuePadButton("a", true); }},
                      EndingCase{"the pad's stick", [](InputSystem& i) { i.queuePadStick({0.0f, -1.0f}); }}),
    testsupport::NameFromLabel{});

TEST_F(Attract, NoRecordingStartsInsideARound) {
    // At each scene start, where recordings begin: what a checkpoint there would say.
    std::vector<std::string> starts;
    // Set before startRound so that the first menu start is seen too. Each entry is the scene's
    // name plus the result of trying to save there: kept, saved without the attract system's
    // state, or refused with the reason.
    engine->setSceneStartObserver([&](const std::string& scene) {
        nlohmann::json state;
        std::string why;
        const bool ok = engine->saveState(state, &why);
        starts.push_back(scene + (ok ? (state["systems"].contains("attract") ? ": kept" : ": no attract state") : ": refused, " + why));
    });
    startRound();
    // Counts as the player's input, so it ends the round and brings about the third scene start.
    input->queueKey("escape", true);
    step(2);
    store.armed = false;
    ASSERT_EQ(sceneName(), "mainmenu");
    EXPECT_EQ(starts, (std::vector<std::string>{"mainmenu: kept", "gameplay: refused, the menu's attract round is on", "mainmenu: kept"}))
        << "the round's own store and bot are in no checkpoint; the menu after it is";
}

TEST_F(Attract, OnlyTheMainPanelLeftAloneStartsARound) {
    openMenu();
    const MainMenu* menu = engine->scene().findObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->settingp->setActive(true);
    // Three seconds, three times the idle limit, so an idle clock running behind the settings
    // would have started a round.
    step(180);
    EXPECT_FALSE(attract->playing()) << "the player reading the settings is not an idle menu";
    menu->settingp->setActive(false);
    EXPECT_TRUE(stepUntil([&] { return attract->playing(); }, 1.5));
}

TEST_F(Attract, ThePlayersInputStartsTheIdleClockAgain) {
    openMenu();
    step(48);  // 0.8 s
    input->queueKey("down", true);
    step(1);
    input->queueKey("down", false);
    // Only about 0.6 s since the key, under the 1 second limit. The wait below then allows another
    // second, of which about 0.4 s should be needed.
    step(36);  // 1.4 s in all: a round would be on without the key
    EXPECT_FALSE(attract->playing());
    EXPECT_TRUE(stepUntil([&] { return attract->playing(); }, 1.0));
}

}  // namespace
