// The mode and level selection: progress repair, the mode number, locks, the saved choice
// and its events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/type_registry.h"
#include "frontend/levelselection.h"
#include "platform/audio/audio_system.h"
#include "platform/core/transform.h"
#include "platform/services/log.h"
#include "platform/services/trace.h"
#include "platform/ui/button.h"
#include "platform/ui/tweens.h"
#include "progress/savedkeys.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace {

using json = nlohmann::json;
using Strings = std::vector<std::string>;

// Gives the object one string as both name and id, so the tests can reach it by path and a
// component can refer to it as "#" plus the same string.
json node(const std::string& name, bool active = true) { return json{{"name", name}, {"id", name}, {"active", active}}; }

// A button as the grid authors it: locked, not pulsing, with its child markers.
json lockedButton(const std::string& id, const Strings& children) {
    // Both the press and the pulse start off, so any button a test finds pressable or pulsing was
    // switched on by the panel.
    json b = node(id);
    b["components"] = json::array({{{"type", "Button"}, {"interactable", false}},
                                   {{"type", "ScaleTween"}, {"enabled", false}}});
    json kids = json::array();
    // Child names carry the button's id as a prefix, and only the padlock starts active: for "L1"
    // that gives L1Lock on, L1Label and L1Marker off.
    for (const std::string& c : children) kids.push_back(node(id + c, c == "Lock"));
    b["children"] = kids;
    return b;
}

// A level button's stars row: three dim stars, each with its lit star.
json starsRow(const std::string& id) {
    // The row itself starts inactive, and so do the lit stars inside it. A visible star therefore
    // needs two switches: the row and that star's lit child.
    json row = node(id, false);
    json stars = json::array();
    for (int i = 1; i <= 3; ++i) {
        json star = node(id + "Star" + std::to_string(i));
        // For the id "L2Stars" the first star is L2StarsStar1 and its lit child L2StarsLit1; the
        // star test rebuilds the same names.
        star["children"] = json::array({node(id + "Lit" + std::to_string(i), false)});
        stars.push_back(star);
    }
    row["children"] = stars;
    return row;
}

// The selection panel, inactive until the menu opens it; with `stars` each level button has a
// stars row listed in "levelstars".
json selectionScene(int levelButtons, int modeButtons, bool stars = false) {
    // Builds the scene as JSON: sub-panels first, then level buttons numbered from 1, then mode
    // buttons numbered from 0, each mode followed by its lock. The "levels", "modes" and
    // "modelocks" lists are filled in the same loops, so position k - 1 in "levels" is button Lk,
    // and position m in the mode lists is Mm and MLm.
    json panel = node("LevelPanel", false);
    json kids = json::array({node("Seasons", false), node("Grid", false)});
    json levels = json::array(), modes = json::array(), locks = json::array();
    for (int k = 1; k <= levelButtons; ++k) {
        json button = lockedButton("L" + std::to_string(k), {"Lock", "Label", "Marker"});
        // The row is added after the three markers, so their positions among the button's children
        // are the same with and without stars.
        if (stars) button["children"].push_back(starsRow("L" + std::to_string(k) + "Stars"));
        kids.push_back(button);
        levels.push_back("#L" + std::to_string(k));
    }
    for (int m = 0; m < modeButtons; ++m) {
        kids.push_back(lockedButton("M" + std::to_string(m), {"Label", "Marker"}));
        // A mode's lock is a separate object beside its button, not a child as on the level
        // buttons, and it starts active.
        kids.push_back(node("ML" + std::to_string(m)));
        modes.push_back("#M" + std::to_string(m));
        locks.push_back("#ML" + std::to_string(m));
    }
    panel["children"] = kids;
    json rows = json::array();
    // Without stars the condition ends the loop at once, and "levelstars" is authored as an empty
    // list.
    for (int k = 1; stars && k <= levelButtons; ++k) rows.push_back("#L" + std::to_string(k) + "Stars");
    panel["components"] = json::array({{{"type", "levelselection"},
                                        {"levels", levels},
                                        {"levelstars", rows},
                                        {"buttonSound", "click"},
                                        {"lvlselection", "#Grid"},
                                        {"seasonselection", "#Seasons"},
                                        {"modes", modes},
                                        {"modelocks", locks}},
                                       {{"type", "AudioSource"}}});
    return json{{"objects", json::array({panel})}};
}

// Fixture for the tests of the panel. A test sets the store first, calls open() to build an engine
// and show the panel, then presses operations and compares the store, the objects, the event log
// and the sound trace. The store keeps its values when open() builds another engine, which is how
// one test can go through several saved states.
class LevelSelection : public testsupport::EngineFixture {
protected:
    platform::Trace trace;
    std::string traceFile;
    // One entry for each diagnostic message tagged "levelselection", whatever its severity. The
    // entry is just the tag, so tests compare counts and not texts.
    Strings warnings;

    void SetUp() override {
        app::registerAllTypes();
        // The process id and the test name keep the trace files of test processes running side by
        // side apart.
        traceFile = ::testing::TempDir() + "levelsel_trace_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
        ASSERT_TRUE(trace.open(traceFile));
        // A static outlives the engine and the scene, so a mode left by an earlier test would
        // otherwise still be there.
        levelselection::modeNumTemp = 0;
        // The callback captures this fixture, so TearDown must clear it before the fixture is
        // destroyed.
        platform::diag::setObserver([this](platform::diag::Severity, std::string_view tag, std::string_view) {
            if (tag == "levelselection") warnings.emplace_back(tag);
        });
    }
    void TearDown() override {
        platform::diag::setObserver(nullptr);
        levelselection::modeNumTemp = 0;
        EngineFixture::TearDown();
        std::filesystem::remove(traceFile);
    }

    // Builds the panel and opens it inside a frame, as the menu does.
    void open(int levelButtons = 40, int modeButtons = 4, bool stars = false) {
        // Each call replaces the engine, so references taken from an earlier open() must not be
        // used after it.
        makeEngine(&trace);
        engine->addSystem(std::make_unique<platform::AudioSystem>(false));
        // Starts from frozen time so that a time scale of 1 afterwards can only come from opening
        // the panel.
        engine->setTimeScale(0.0);
        load(selectionScene(levelButtons, modeButtons, stars).dump());
        // Runs a frame with the panel still inactive; what gets logged up to here is left out by
        // the mark taken next.
        step(1);
        opened = analytics.events().size();
        obj("LevelPanel")->setActive(true);
        step(1);
    }
    std::size_t opened = 0;

    // Dereferences the lookup without a check, so open() must have run first.
    levelselection& sel() { return *obj("LevelPanel")->getComponent<levelselection>(); }
    // Paths are relative to the panel: "L1/L1Lock" looks up "LevelPanel/L1/L1Lock".
    platform::SceneObject& at(const std::string& name) { return *obj("LevelPanel/" + name); }
    bool interactable(const std::string& name) { return at(name).getComponent<platform::Button>()->interactable; }
    bool pulsing(const std::string& name) { return at(name).getComponent<platform::ScaleTween>()->enabled(); }
    // Reads the object's own flag, not its state in the hierarchy, so the answer doesn't depend on
    // whether the panel or a button above it is active.
    bool on(const std::string& name) { return at(name).activeSelf(); }
    Strings eventsSinceOpen() { return Strings(analytics.events().begin() + static_cast<long>(opened), analytics.events().end()); }
    // Levels whose buttons may be pressed.
    int openLevels() {
        // Goes by the component's own list, so a short grid is counted to its real length; the
        // names start at 1 while the list starts at 0.
        int n = 0;
        for (std::size_t k = 1; k <= sel().levels.size(); ++k) n += interactable("L" + std::to_string(k)) ? 1 : 0;
        return n;
    }
    // Counts the sound records of the whole trace file, whatever the clip. The file keeps growing
    // through a test, so a single press is measured as the difference between two calls.
    int clicks() {
        int n = 0;
        std::ifstream in(traceFile);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && json::parse(line).value("kind", "") == "sound") ++n;
        return n;
    }
    // Calls the operation directly on the component and runs one frame, after which the results
    // can be checked. The argument is left empty for operations that take none, such as
    // "modeselected".
    void press(const std::string& op, platform::OpArg arg = {}) {
        sel().invoke(op, 0.0, std::move(arg));
        step(1);
    }
};

TEST_F(LevelSelection, AFreshInstallOpensLevelOneOnly) {
    open();
    // The fallback of 0 differs from the expected 1, so this passes only if the panel really wrote
    // the value to the store.
    EXPECT_EQ(store.getInt(savedkeys::unlockedlevels, 0), 1);
    EXPECT_EQ(store.getInt(savedkeys::selectedlevel, 0), 1);
    EXPECT_EQ(levelselection::modeNumTemp, 0);
    EXPECT_EQ(sel().selectedlevel, 1);
    EXPECT_EQ(eventsSinceOpen(), (Strings{"Mode_Selection_Show", "Level_Selection_Show", "Level_Selected_M_0_L_1"}));
    EXPECT_EQ(openLevels(), 1);
    EXPECT_TRUE(interactable("L1"));
    EXPECT_FALSE(on("L1/L1Lock"));
    EXPECT_TRUE(on("L2/L2Lock"));
    EXPECT_TRUE(on("L1/L1Marker"));
    EXPECT_FALSE(on("L2/L2Marker"));
    EXPECT_TRUE(pulsing("L1"));
    EXPECT_FALSE(pulsing("L2"));
    EXPECT_TRUE(on("Seasons"));
    EXPECT_FALSE(on("Grid"));
    EXPECT_DOUBLE_EQ(engine->time().timeScale(), 1.0);
    EXPECT_EQ(clicks(), 1) << "the automatic selection clicks once";
    EXPECT_TRUE(warnings.empty());
}

// The saved progress as found, and what the panel makes of it.
TEST_F(LevelSelection, ModeAndOpenLevelsFollowTheHighestUnlockedLevel) {
    // The expected modes follow blocks of ten levels: 10 gives (10 - 1) / 10 = 0, 11 gives 1 and
    // 31 gives 3. Values outside the grid are pulled in and written back: 50 becomes 40, the
    // number of buttons, and 0 and -7 become 1.
    const struct {
        int saved;
        int unlocked;
        int mode;
    } cases[] = {{10, 10, 0}, {11, 11, 1}, {20, 20, 1}, {21, 21, 2}, {30, 30, 2}, {31, 31, 3},
                 {40, 40, 3}, {50, 40, 3}, {0, 1, 0},   {-7, 1, 0},  {1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        store.setInt(savedkeys::unlockedlevels, c.saved);
        // No case expects level 3, so the check of the saved choice shows that opening replaced it
        // with the highest unlocked level.
        store.setInt(savedkeys::selectedlevel, 3);
        open();
        EXPECT_EQ(store.getInt(savedkeys::unlockedlevels, 0), c.unlocked);
        EXPECT_EQ(store.getInt(savedkeys::selectedlevel, 0), c.unlocked);
        EXPECT_EQ(levelselection::modeNumTemp, c.mode);
        EXPECT_EQ(openLevels(), c.unlocked);
        const std::string top = "L" + std::to_string(c.unlocked);
        EXPECT_TRUE(on(top + "/" + top + "Marker"));
        EXPECT_TRUE(pulsing(top));
        for (int m = 0; m < 4; ++m) {
            const std::string id = "M" + std::to_string(m);
            // Modes up to the current one can be pressed and have their locks hidden, while the
            // pulse and the marker belong to the current mode alone. For 21 unlocked levels that
            // means M0 to M2 open, ML3 showing and M2 pulsing.
            EXPECT_EQ(interactable(id), m <= c.mode) << id;
            EXPECT_EQ(on("ML" + std::to_string(m)), m > c.mode) << id;
            EXPECT_EQ(pulsing(id), m == c.mode) << id;
            EXPECT_EQ(on(id + "/" + id + "Marker"), m == c.mode) << id;
        }
        EXPECT_EQ(eventsSinceOpen().back(),
                  "Level_Selected_M_" + std::to_string(c.mode) + "_L_" + std::to_string(c.unlocked));
    }
}

TEST_F(LevelSelection, PressingALevelSavesItAndOnlyItPulses) {
    // With 25 levels unlocked the mode is (25 - 1) / 10 = 2. The event below still says M_2 for
    // level 3, because the mode follows the unlocked progress and not the pressed level.
    store.setInt(savedkeys::unlockedlevels, 25);
    open();
    const int before = clicks();
    press("selected_level", 3);
    EXPECT_EQ(store.getInt(savedkeys::selectedlevel, 0), 3);
    EXPECT_EQ(sel().selectedlevel, 3);
    EXPECT_EQ(analytics.events().back(), "Level_Selected_M_2_L_3");
    EXPECT_EQ(clicks() - before, 1);
    for (int k = 1; k <= 40; ++k) {
        const std::string id = "L" + std::to_string(k);
        EXPECT_EQ(pulsing(id), k == 3) << id;
        // L25 was pulsing until the press, so this also checks that a stopped pulse leaves its
        // button at its normal size.
        EXPECT_EQ(at(id).transform().localScale(), glm::vec3(1.0f)) << id;
    }
    EXPECT_EQ(openLevels(), 25) << "a level press does not refresh the locks";
}

TEST_F(LevelSelection, AModeButtonClosesTheChooserAndPreselectsTheHighestLevelAgain) {
    store.setInt(savedkeys::unlockedlevels, 14);
    open();
    // Moves the saved choice away from 14 first; otherwise the later check for 14 would pass
    // without a new selection.
    press("selected_level", 2);
    // Taken after the level press, so the difference counts just the click of the mode press.
    const int before = clicks();
    press("modeselected");
    EXPECT_FALSE(on("Seasons"));
    EXPECT_EQ(store.getInt(savedkeys::selectedlevel, 0), 14);
    EXPECT_EQ(analytics.events().back(), "Level_Selected_M_1_L_14");
    EXPECT_EQ(clicks() - before, 1);
    EXPECT_EQ(openLevels(), 14);
    EXPECT_TRUE(pulsing("L14"));
    EXPECT_FALSE(pulsing("L2"));
}

TEST_F(LevelSelection, ClosingThePanelHidesBothSubPanelsAndReopeningStartsAtTheChooser) {
    open();
    press("modeselected");
    at("Grid").setActive(true);  // the mode button's own binding shows the grid
    // No frame runs after either switch of the panel, so hiding the sub-panels and the whole
    // reopening, events included, must happen inside setActive itself.
    obj("LevelPanel")->setActive(false);
    EXPECT_FALSE(on("Seasons"));
    EXPECT_FALSE(on("Grid"));
    const std::size_t events = analytics.events().size();
    obj("LevelPanel")->setActive(true);
    EXPECT_TRUE(on("Seasons"));
    EXPECT_EQ(Strings(analytics.events().begin() + static_cast<long>(events), analytics.events().end()),
              (Strings{"Mode_Selection_Show", "Level_Selection_Show", "Level_Selected_M_0_L_1"}));
}

struct StarsCase {
    const char* label;
    int level;
    int saved;   // "stars" + level in the store; -1: absent
    int shown;   // lit stars on its button; 0: the row is hidden
};

// Joins the panel fixture with a parameter, so each StarsCase runs as its own test with its own
// setup and teardown.
class LevelStars : public LevelSelection, public ::testing::WithParamInterface<StarsCase> {};

// Levels 1..4 are open; every other level keeps its row hidden whatever the store says.
TEST_P(LevelStars, AnOpenWonLevelShowsItsSavedStars) {
    const StarsCase c = GetParam();
    store.setInt(savedkeys::unlockedlevels, 4);
    // A saved value of -1 writes nothing, which leaves the key absent instead of storing a zero.
    if (c.saved >= 0) store.setInt(savedkeys::stars(c.level), c.saved);
    open(40, 4, true);
    const std::string id = "L" + std::to_string(c.level) + "Stars";
    const std::string row = "L" + std::to_string(c.level) + "/" + id;
    // The row shows only when there are stars to light. An out-of-range value such as 9 hides the
    // whole row; it isn't cut down to 3.
    EXPECT_EQ(on(row), c.shown > 0);
    for (int i = 1; i <= 3; ++i) {
        const std::string k = std::to_string(i);
        // For level 2 and star 1 the path is L2/L2Stars/L2StarsStar1/L2StarsLit1. Stars light from
        // the left, so one saved star lights the first and leaves the other two dim.
        EXPECT_EQ(on(row + "/" + id + "Star" + k + "/" + id + "Lit" + k), i <= c.shown) << "star " << i;
    }
    EXPECT_TRUE(warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(Frontend, LevelStars,
                         ::testing::Values(StarsCase{"three stars", 1, 3, 3}, StarsCase{"one star", 2, 1, 1},
                                           StarsCase{"never won", 3, -1, 0}, StarsCase{"two stars on the newest", 4, 2, 2},
                                           StarsCase{"a locked level", 5, 2, 0}, StarsCase{"an edited value", 2, 9, 0}),
                         testsupport::NameFromLabel());

// A short grid or mode list never reads past its end: one warning per missing element.
TEST_F(LevelSelection, ShortContentIsWarnedAboutAndSkipped) {
    // 35 is more than the 12 buttons, so it is cut to 12, which gives mode (12 - 1) / 10 = 1. Both
    // modes up to that one have buttons, so opening gives no warning.
    store.setInt(savedkeys::unlockedlevels, 35);
    open(12, 2);
    EXPECT_EQ(store.getInt(savedkeys::unlockedlevels, 0), 12) << "cut to the buttons there are";
    EXPECT_EQ(levelselection::modeNumTemp, 1);
    EXPECT_EQ(openLevels(), 12);
    EXPECT_TRUE(warnings.empty());
    // Level 30 has no button here: the choice is saved all the same, and the missing button costs
    // one warning.
    press("selected_level", 30);
    EXPECT_EQ(store.getInt(savedkeys::selectedlevel, 0), 30);
    EXPECT_EQ(warnings.size(), 1u);
    // Starts the count again, so the total below belongs to the second opening alone.
    warnings.clear();
    store.setInt(savedkeys::unlockedlevels, 40);
    open(40, 2);
    EXPECT_EQ(levelselection::modeNumTemp, 3);
    EXPECT_TRUE(interactable("M0"));
    EXPECT_TRUE(interactable("M1"));
    // Modes 2 and 3 (button and lock) and the highlight of mode 3 are missing.
    EXPECT_EQ(warnings.size(), 5u);
}

}  // namespace
