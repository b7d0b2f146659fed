// The main menu: its opening, panels, coin display, quit confirmation, links, adverts,
// events and the level load.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/type_registry.h"
#include "frontend/MainMenu.h"
#include "frontend/gunselection.h"
#include "frontend/levelselection.h"
#include "platform/audio/audio_system.h"
#include "platform/services/trace.h"
#include "platform/ui/text.h"
#include "playcontrol/mygamemanager.h"
#include "progress/savedkeys.h"
#include "support/engine_fixture.h"

namespace {

using json = nlohmann::json;

// The order matters twice: menuScene picks ShopPanel and AdsLoading by their positions 1 and 6,
// and activePanels reports in this order, so expected lists must follow it too.
const char* kMenuPanels[] = {"MainPanel", "ShopPanel", "LevelPanel", "SettingsPanel", "QuitPanel", "LoadingPanel", "AdsLoading"};

json node(const std::string& name, bool active) { return json{{"name", name}, {"id", name}, {"active", active}}; }

// With the defaults the scene has no links, no shop, and an advert panel that is a bare object,
// which stays open until a test or the menu closes it.
struct MenuOptions {
    json links = json::object();  // link fields to author on MainMenu
    bool shop = false;            // a character shop on the shop panel
    float pacing = 0.0f;          // > 0: a real advert-loading panel filling in that many seconds
};

// A menu scene as the game authors it: every panel starts inactive but the selection bar.
json menuScene(const MenuOptions& o = {}) {
    json objects = json::array();
    // The panels go in first so that their indexes in the array match kMenuPanels.
    for (const char* p : kMenuPanels) objects.push_back(node(p, false));
    objects.push_back(node("SelectionBar", true));
    json cash = node("Cash", true);
    // The placeholder text is none of the expected amounts, so a matching amount must have been
    // written by the menu.
    cash["components"] = json::array({{{"type", "Text"}, {"text", "unset"}}});
    objects.push_back(cash);
    if (o.shop) {
        // A reference into the array, used only inside this block; appending to the array while
        // holding it could leave it dangling.
        json& shop = objects[1];
        shop["children"] = json::array({node("G0", true), node("G1", false), node("G2", false)});
        // Three characters priced 0, 500 and 1000, listed in the same order as the children, with
        // only the first one visible.
        shop["components"] = json::array({{{"type", "gunselection"},
                                           {"Guns", {"#G0", "#G1", "#G2"}},
                                           {"cost", {0, 500, 1000}}},
                                          {{"type", "AudioSource"}}});
    }
    if (o.pacing > 0.0f) objects[6]["components"] = json::array({{{"type", "panelDelay"}, {"TimeDelay", o.pacing}}});
    json mm = {{"type", "MainMenu"},
               {"dummyAds_Loading", "#AdsLoading"},
               {"settingp", "#SettingsPanel"},
               {"quitp", "#QuitPanel"},
               {"mainmenu", "#MainPanel"},
               {"gunselectionPanel", "#ShopPanel"},
               {"levelselection", "#LevelPanel"},
               {"selectionbar", "#SelectionBar"},
               {"loadingpanel", "#LoadingPanel"},
               {"buttonSound", "click"},
               {"cashtext", "#Cash"}};
    // Merges the link fields into the component; a key that is already there would be overwritten.
    mm.update(o.links);
    json menu = node("Menu", true);
    menu["components"] = json::array({mm, {{"type", "AudioSource"}}});
    objects.push_back(menu);
    return json{{"objects", objects}};
}

// Fixture for the main menu tests. SetUp writes small scene files, opens a trace and builds an
// engine whose build list points to those files; open() then loads a menu scene made from the
// options. Tests that need a fresh menu for each case call makeEngine and addSystems again, while
// the recorded sounds, links and store values are read through the fixture.
class MenuFixture : public testsupport::EngineFixture {
protected:
    // The process id keeps parallel test processes out of each other's folder, which TearDown
    // deletes as a whole.
    std::filesystem::path scenesDir = std::filesystem::temp_directory_path() / ("ironshift-menu-" + std::to_string(::getpid()));
    platform::Trace trace;
    std::string traceFile;

    void SetUp() override {
        app::registerAllTypes();
        std::filesystem::create_directories(scenesDir);
        // The stand-alone level holds just one object named Level, which is enough for a test to
        // see that the load arrived.
        std::ofstream(scenesDir / "gameplay.json") << R"({"objects":[{"name":"Level"}]})";
        // Used when a test reaches the menu through a scene change; open() builds its scene from
        // the options instead of this file.
        std::ofstream(scenesDir / "mainmenu.json") << menuScene().dump();
        traceFile = ::testing::TempDir() + "menu_trace_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
        ASSERT_TRUE(trace.open(traceFile));
        makeEngine(&trace);
        addSystems();
        // These statics outlive engines and scenes. They are reset before and after each test so
        // that neither the order of the tests nor other suites in the same program affect the
        // result.
        MainMenu::gameplayback = false;
        MainMenu::CheckExitPanel = false;
        levelselection::modeNumTemp = 0;
    }
    void TearDown() override {
        MainMenu::gameplayback = false;
        MainMenu::CheckExitPanel = false;
        levelselection::modeNumTemp = 0;
        EngineFixture::TearDown();
        std::filesystem::remove_all(scenesDir);
        std::filesystem::remove(traceFile);
    }
    // Must be called after each makeEngine, because the audio system and the build list belong to
    // the engine and a new one starts without them.
    void addSystems() {
        engine->addSystem(std::make_unique<platform::AudioSystem>(false));
        engine->setBuildList({{"splash", (scenesDir / "splash.json").string()},
                              {"mainmenu", (scenesDir / "mainmenu.json").string()},
                              {"gameplay", (scenesDir / "gameplay.json").string()}});
    }
    void makeEngineWithoutAds() {
        makeEngine(&trace, false);
        addSystems();
    }

    // Opens the menu scene (one frame: every start has run).
    void open(const MenuOptions& o = {}) {
        // The scene is named "mainmenu" as in a real load, since the tests tell by that name
        // whether the menu is still showing.
        load(menuScene(o).dump(), "mainmenu");
        step(1);
    }
    // Looks the component up on each call, so it stays right after a new scene; it needs an open
    // menu.
    MainMenu& menu() { return *obj("Menu")->getComponent<MainMenu>(); }
    // Runs a menu operation inside a frame, as its button would.
    void press(const std::string& op) {
        menu().invoke(op, 0.0);
        step(1);
    }
    // Looks at the whole hierarchy, so an object under an inactive parent counts as off. A missing
    // object fails the test and gives false.
    bool active(const std::string& name) {
        platform::SceneObject* o = engine->scene().findPath(name);
        EXPECT_NE(o, nullptr) << name;
        return o && o->activeInHierarchy();
    }
    // Leaves out the selection bar, which isn't in kMenuPanels and has to be checked by name.
    std::vector<std::string> activePanels() {
        std::vector<std::string> on;
        for (const char* p : kMenuPanels)
            if (active(p)) on.emplace_back(p);
        return on;
    }
    const std::string& cashText() { return obj("Cash")->getComponent<platform::Text>()->text; }
    // Counts the records for one clip from the start of the trace file. The file covers the whole
    // test, so a press is measured as a difference between two counts.
    int sounds(const std::string& clip) {
        int n = 0;
        std::ifstream in(traceFile);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            const json j = json::parse(line);
            if (j.value("kind", "") == "sound" && j.value("clip", "") == clip) ++n;
        }
        return n;
    }
    // Gives the number of frames run, 0 if the scene is already there. When it never arrives the
    // result is the limit itself, so callers check for less than 120.
    int framesUntilScene(const std::string& name, int limit = 120) {
        int frames = 0;
        while (engine->scene().name() != name && frames < limit) {
            step(1);
            ++frames;
        }
        return frames;
    }
};

using Strings = std::vector<std::string>;

// This and the next four classes add nothing to the fixture; they sort the tests into suites by
// subject.
class MainMenuOpening : public MenuFixture {};
class MainMenuCoins : public MenuFixture {};
class MainMenuQuit : public MenuFixture {};
class MainMenuButtons : public MenuFixture {};
class MainMenuLinks : public MenuFixture {};

TEST_F(MainMenuOpening, OpensOnTheMainPanelWithTheSmallBannerAndTimeRunning) {
    engine->setTimeScale(0.0);  // as a frozen level leaves it
    open();
    EXPECT_EQ(activePanels(), (Strings{"MainPanel", "AdsLoading"}));
    // The order is part of the check: both banners are hidden before the small one is shown.
    EXPECT_EQ(ads.calls(), (Strings{"hideSmallBanner", "hideLargeBanner", "showSmallBanner(Top)"}));
    EXPECT_EQ(analytics.events(), Strings{"MM_Show"});
    EXPECT_DOUBLE_EQ(engine->time().timeScale(), 1.0);
    EXPECT_TRUE(app.keepScreenAwake());
    EXPECT_FALSE(MainMenu::gameplayback) << "the menu never writes it";
}

TEST_F(MainMenuOpening, WithoutNetworkTheBannerComesButNoAdvertPanel) {
    // Set before open() so that the menu already finds no network when it starts.
    network.set(platform::Reachability::None);
    open();
    EXPECT_EQ(activePanels(), Strings{"MainPanel"});
    EXPECT_EQ(ads.calls(), (Strings{"hideSmallBanner", "hideLargeBanner", "showSmallBanner(Top)"}));
}

TEST_F(MainMenuOpening, WithoutAdvertsNeitherShowNorPlayIsLoggedButTheRestIs) {
    makeEngineWithoutAds();
    open();
    EXPECT_EQ(activePanels(), Strings{"MainPanel"});
    press("Play");
    press("Quit");
    press("No");
    EXPECT_EQ(analytics.events(), (Strings{"MM_Exit", "MM_Exit_No"}));
    EXPECT_FALSE(active("AdsLoading"));
    EXPECT_TRUE(active("MainPanel"));
}

// The flag the gameplay scene leaves behind picks the first panel; nothing else is shown.
TEST_F(MainMenuOpening, ReturningFromALevelOpensWhereTheLevelSentThePlayer) {
    // Each startFlag is the opposite of the expected result, so the final flag check shows that
    // the operation changed it: Next starts at false and must leave true, Home starts at true and
    // must leave false.
    const struct {
        const char* op;
        bool startFlag;
        bool levelSelection;
    } cases[] = {{"Next", false, true}, {"Next1", false, true}, {"Home", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        MainMenu::gameplayback = c.startFlag;
        // A bare level with just the manager and its audio source, enough to run the operations
        // that leave a level.
        load(R"({"objects":[{"name":"Manager","components":[{"type":"mygamemanager"},{"type":"AudioSource"}]}]})", "level-test");
        step(1);
        obj("Manager")->getComponent<mygamemanager>()->invoke(c.op, 0.0);
        step(1);
        // Next1 plays the next level first; the menu comes later, from that level.
        if (std::string(c.op) == "Next1") {
            ASSERT_LT(framesUntilScene("gameplay"), 120);
            // The gameplay scene of this fixture has no manager to send the player back, so the
            // test asks for the menu itself.
            engine->loadScene("mainmenu");
        }
        ASSERT_LT(framesUntilScene("mainmenu"), 120);
        // One more frame after the scene change, so that the menu's start has chosen its panel.
        step(1);
        EXPECT_EQ(active("LevelPanel"), c.levelSelection);
        EXPECT_EQ(active("MainPanel"), !c.levelSelection);
        // The flag still has the value the level left, since opening the menu reads it and doesn't
        // clear it.
        EXPECT_EQ(MainMenu::gameplayback, c.levelSelection);
    }
}

TEST_F(MainMenuCoins, CoinDisplayFollowsTheStoreEveryFrameAndANegativeBalanceIsRepaired) {
    const struct {
        int saved;
        int stored;
        const char* shown;
    } cases[] = {{-5, 0, "0"}, {-1, 0, "0"}, {0, 0, "0"}, {1234, 1234, "1234"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        store.setInt(savedkeys::Cash, c.saved);
        open();
        // A negative balance is repaired in the store as well as on screen: -5 is saved back as 0.
        EXPECT_EQ(store.getInt(savedkeys::Cash, 0), c.stored);
        EXPECT_EQ(cashText(), c.shown);
        EXPECT_EQ(menu().totalcash, c.stored);
    }
    store.setInt(savedkeys::Cash, 777);  // the shop spends behind the menu's back
    step(1);
    EXPECT_EQ(cashText(), "777");
    store.setInt(savedkeys::Cash, -3);  // only the opening repairs it
    step(1);
    EXPECT_EQ(cashText(), "-3");
}

TEST_F(MainMenuQuit, QuitThenNoGoesBackToTheMainPanel) {
    open();
    press("Quit");
    // The flag is true while the confirmation is open and false again after No; the advert panel's
    // choice of interstitial depends on it.
    EXPECT_TRUE(MainMenu::CheckExitPanel);
    EXPECT_TRUE(active("QuitPanel"));
    EXPECT_FALSE(active("MainPanel"));
    press("No");
    EXPECT_FALSE(MainMenu::CheckExitPanel);
    EXPECT_TRUE(active("MainPanel"));
    EXPECT_FALSE(active("QuitPanel"));
    EXPECT_FALSE(app.quitRequested());
    press("Quit");
    press("Yes");
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(analytics.events(), (Strings{"MM_Show", "MM_Exit", "MM_Exit_No", "MM_Exit", "MM_Exit_Yes"}));
}

// Each button's click, events and advert calls, from a freshly opened menu.
TEST_F(MainMenuButtons, EachButtonClicksLogsAndPlacesItsAdverts) {
    // The complete call sequence for each kind of banner. Comparing whole lists also catches a
    // missing hide or an extra show.
    const Strings small = {"hideSmallBanner", "hideLargeBanner", "showSmallBanner(Top)"};
    const Strings large = {"hideSmallBanner", "hideLargeBanner", "showLargeBanner(TopLeft)"};
    const struct {
        const char* op;
        int clicks;
        Strings events;
        Strings adCalls;
        bool advertPanel;
    } cases[] = {
        {"Play", 1, {"MM_Play"}, small, true},
        {"Settings", 1, {}, large, true},
        {"SettingBack", 0, {"MM_Setting"}, small, true},
        {"Quit", 1, {"MM_Exit"}, large, true},
        {"Yes", 1, {"MM_Exit_Yes"}, {}, false},
        {"No", 1, {"MM_Exit_No"}, small, true},
        {"ModeSelectionBtnAds", 0, {"Mode_Selected_1"}, small, true},
        {"Back", 1, {}, small, true},
        {"upgrade", 1, {}, {}, false},
        {"OnView", 1, {}, {}, false},
        {"Rateus", 1, {"MM_Rate"}, {}, false},
        {"MoreApps", 1, {"MM_More"}, {}, false},
        {"Privacy", 1, {}, {}, false},
        {"startmission", 1, {}, large, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        // Every case gets a new engine, because some operations, such as Yes and startmission,
        // leave a quit request or a running load behind.
        makeEngine(&trace);
        addSystems();
        open();
        // Set after opening and to a value other than 0, so the expected "Mode_Selected_1" shows
        // that the event takes its number from here.
        levelselection::modeNumTemp = 1;
        // Opening has switched this panel on; with it off, the last check tells whether the press
        // itself opened it again.
        obj("AdsLoading")->setActive(false);
        // The counts taken before the press cut the opening's own events, advert calls and clicks
        // out of the comparison.
        const std::size_t events = analytics.events().size();
        const std::size_t calls = ads.calls().size();
        const int clicks = sounds("click");
        press(c.op);
        EXPECT_EQ(sounds("click") - clicks, c.clicks);
        EXPECT_EQ(Strings(analytics.events().begin() + static_cast<long>(events), analytics.events().end()), c.events);
        EXPECT_EQ(Strings(ads.calls().begin() + static_cast<long>(calls), ads.calls().end()), c.adCalls);
        // The scene name is tested first because active() fails the test when the panel doesn't
        // exist, as it wouldn't after a scene change.
        EXPECT_EQ(engine->scene().name() == "mainmenu" && active("AdsLoading"), c.advertPanel);
    }
}

// The quit confirmation's flag picks the advert: the quit one while it is open, else the usual.
TEST_F(MainMenuQuit, TheAdvertPanelOpenedByQuitAsksForTheQuitInterstitial) {
    // A pacing above 0 puts a real panelDelay on the advert panel, so it fills in one second, asks
    // for its advert and closes itself.
    open({.pacing = 1.0f});
    step(90);  // the opening's panel closes itself
    ASSERT_FALSE(active("AdsLoading"));
    std::size_t calls = ads.calls().size();
    press("Quit");
    step(90);  // past the request and the full bar
    Strings after(ads.calls().begin() + static_cast<long>(calls), ads.calls().end());
    // The count compares whole strings, so "showInterstitial2" isn't counted as "showInterstitial"
    // and the two checks stay independent.
    EXPECT_EQ(std::count(after.begin(), after.end(), "showInterstitial2"), 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), "showInterstitial"), 0);
    ASSERT_FALSE(active("AdsLoading"));
    // Moves the mark past the quit advert, so the second half counts only what No brings.
    calls = ads.calls().size();
    press("No");
    step(90);  // past the request and the full bar
    after = Strings(ads.calls().begin() + static_cast<long>(calls), ads.calls().end());
    EXPECT_EQ(std::count(after.begin(), after.end(), "showInterstitial"), 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), "showInterstitial2"), 0);
}

TEST_F(MainMenuButtons, NextWithoutAShopStillMovesOn) {
    open();
    press("Next");
    EXPECT_TRUE(active("LevelPanel"));
    // No Player_Selection event is logged, as there is no shop to give a character; the panel
    // changes all the same.
    EXPECT_EQ(analytics.events(), Strings{"MM_Show"});
}

TEST_F(MainMenuButtons, PanelMovesOfTheButtons) {
    open();
    press("Play");
    // The advert panel stays in these lists because without pacing nothing closes it.
    EXPECT_EQ(activePanels(), (Strings{"ShopPanel", "AdsLoading"}));
    press("Next");
    EXPECT_EQ(activePanels(), (Strings{"LevelPanel", "AdsLoading"}));
    press("Settings");
    EXPECT_TRUE(active("SettingsPanel"));
    press("upgrade");
    EXPECT_FALSE(active("SelectionBar"));
}

TEST_F(MainMenuButtons, SettingsOpenOverTheMainPanel) {
    open();
    press("Settings");
    EXPECT_TRUE(active("SettingsPanel"));
    // Settings leaves the panel beneath it on, whereas Play replaces the main panel with the shop.
    EXPECT_TRUE(active("MainPanel"));
}

TEST_F(MainMenuButtons, NextLogsTheCharacterTheShopShowsOwnedOrNot) {
    open({.shop = true});
    press("Play");
    step(1);  // the shop starts on the character it opens with
    ASSERT_TRUE(gunselection::instance);
    // Moves the shop to its third character directly, without buying it. It costs 1000, so the
    // event below shows that the number logged is the shown index and not an owned one.
    gunselection::instance->i = 2;
    press("Next");
    EXPECT_EQ(analytics.events().back(), "Player_Selection_2");
    EXPECT_TRUE(active("LevelPanel"));
    EXPECT_FALSE(active("ShopPanel"));
}

TEST_F(MainMenuButtons, StartMissionShowsTheLoadingPanelAndLoadsTheLevelAFrameLate) {
    open();
    press("Play");
    press("Next");
    // Invoked directly and followed by its own step, so that the frames counted below start from a
    // known point.
    menu().invoke("startmission", 0.0);
    step(1);
    EXPECT_TRUE(active("LoadingPanel"));
    EXPECT_FALSE(active("LevelPanel"));
    // The one running routine is the delayed load, still waiting when the loading panel is already
    // visible.
    EXPECT_EQ(engine->routines().running(), 1u);
    // Pressed in frame 0; waits frame 1; the load begins in frame 1 and activates in frame 2 at
    // the soonest, like every held-activation load, one frame later than the gameplay's own.
    EXPECT_EQ(framesUntilScene("gameplay"), 2);
    // Finds the object written into gameplay.json, so the level's contents are there and not just
    // its name.
    EXPECT_NE(obj("Level"), nullptr);
}

// Links go out only with network and only as http/https; the events come either way.
TEST_F(MainMenuLinks, LinksOpenWithNetworkAndOnlyAsWebLinks) {
    // The null event stands for a link that logs nothing; the last check then expects an empty
    // list.
    const struct {
        const char* op;
        const char* field;
        const char* event;
    } links[] = {{"Rateus", "rateusUrl", "MM_Rate"}, {"MoreApps", "moreappsUrl", "MM_More"}, {"Privacy", "privacyUrl", nullptr}};
    // Opened and refused are separate results: a web link without network is neither, while a link
    // of another kind or with unfit characters is refused.
    const struct {
        const char* url;
        platform::Reachability net;
        bool opened;
        bool refused;
    } cases[] = {
        {"https://play.example.com/ironshift", platform::Reachability::LocalNetwork, true, false},
        {"http://play.example.com/ironshift", platform::Reachability::Carrier, true, false},
        {"https://play.example.com/ironshift", platform::Reachability::None, false, false},
        {"file:///etc/passwd", platform::Reachability::LocalNetwork, false, true},
        {"javascript:alert(1)", platform::Reachability::LocalNetwork, false, true},
        {"https://x.example.com/a; rm -rf ~", platform::Reachability::LocalNetwork, false, true},
    };
    for (const auto& l : links)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(l.op) + " " + c.url);
            // The records of opened and refused links carry on through all the cases, so each case
            // compares only what was added after these marks.
            const std::size_t opened = urls.opened().size();
            const std::size_t refused = urls.refused().size();
            network.set(c.net);
            makeEngine(&trace);
            addSystems();
            // Makes an object with a single key, for example rateusUrl, which menuScene merges
            // into the menu component; the other two links stay unset.
            open({.links = {{l.field, c.url}}});
            // Taken after opening, so MM_Show isn't among the events compared.
            const std::size_t events = analytics.events().size();
            press(l.op);
            EXPECT_EQ(Strings(urls.opened().begin() + static_cast<long>(opened), urls.opened().end()),
                      c.opened ? Strings{c.url} : Strings{});
            EXPECT_EQ(Strings(urls.refused().begin() + static_cast<long>(refused), urls.refused().end()),
                      c.refused ? Strings{c.url} : Strings{});
            const Strings logged(analytics.events().begin() + static_cast<long>(events), analytics.events().end());
            EXPECT_EQ(logged, l.event ? Strings{l.event} : Strings{});
        }
}

}  // namespace
