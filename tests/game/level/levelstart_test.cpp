// Level start: the chosen level and character decide the starting form, the tiger's
// dressing, the robot's start point, the counter, the events and the level instance.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <glm/gtc/quaternion.hpp>

#include "combat/DamageManager.h"
#include "level_fixture.h"
#include "platform/ui/minimap.h"
#include "progress/statics.h"
#include "support/case_names.h"

using namespace leveltest;
using platform::SceneObject;

namespace {

// One row of the start test. The level is 1-based and the gun is a 0-based character index, which
// also picks the expected "ctl" and "av" names.
struct StartCase {
    const char* label;
    int level;  // saved "selectedlevel"
    int gun;    // saved "Gun"
    int form;   // the form the level opens in
    float multiplier;
    bool tigerAuthoredActive;
};

// Lets gtest print the label for a failing row instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const StartCase& c) { return os << c.label; }

class LevelStart : public LevelFixture, public ::testing::WithParamInterface<StartCase> {};

// Colour parts by character, matching the player1_colours to player3_colours lists of the scene.
// Character 0 has two parts and the others one, so nullptr fills the row and the loop skips it.
const char* kColours[3][2] = {{"ColourA0", "ColourB0"}, {"ColourA1", nullptr}, {"ColourA2", nullptr}};

TEST_P(LevelStart, OpensInItsFormDressedForTheCharacter) {
    const StartCase& c = GetParam();
    // A mode other than 0 makes the mode visible in the event names. TearDown puts it back to 0.
    levelselection::modeNumTemp = 2;
    // A leftover value from an earlier level, so that the 3000 expected below can only come from
    // the level start.
    DamageManager::playerHP = -5;
    levelmanager& lm = start(c.level, c.gun, {c.tigerAuthoredActive});
    // Saved levels count from 1 and the authored lists from 0. Level 3 gives li = 2: start point
    // (2.5, 0, 4), yaw 18, coin goal 1200 and 5 targets.
    const int li = c.level - 1;

    EXPECT_EQ(levelmanager::instance.get(), &lm);
    EXPECT_EQ(lm.selectedlevel, c.level);
    EXPECT_EQ(lm.selectedgun, c.gun);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    // Exactly the starting form with its controls and camera.
    for (int i = 0; i < 4; ++i) {
        const bool on = i == c.form;
        EXPECT_EQ(active(kForms[i]), on) << kForms[i];
        EXPECT_EQ(active("Controls" + std::to_string(i)), on) << i;
        EXPECT_EQ(active("Camera" + std::to_string(i)), on) << i;
    }
    EXPECT_EQ(lm.currentplayer.get(), any(kForms[c.form]));
    EXPECT_EQ(any("Minimap")->getComponent<platform::Minimap>()->player.get(), any(kForms[c.form]));
    for (int t = 0; t < 4; ++t) EXPECT_FALSE(active("Trans" + std::to_string(t)));

    // The robot stands at this level's start point, shown or not; the car keeps its place.
    const platform::Transform& robot = any("Robot")->transform();
    // Local positions compare directly because the robot and the start points share the parent
    // "Forms". That parent is moved 100 along x, so world positions would not equal startPoint().
    EXPECT_EQ(robot.localPosition(), startPoint(li));
    // The angle is compared with a tolerance, unlike the positions. Level 40 has the largest yaw,
    // 39 * 9 = 351.
    EXPECT_NEAR(robot.localEulerAngles().y, startYaw(li), 1e-3f);
    EXPECT_EQ(any("Car")->transform().localPosition(), kCarPos);
    EXPECT_EQ(any("Tiger")->transform().localPosition(), kTigerPos);

    // Counter, hit points, targets, screen.
    EXPECT_EQ(any("Coins")->getComponent<platform::Text>()->text,
              "<size=18><color=#11>0</color></size><size=20><color=#11>/" + std::to_string(coinGoal(li)) +
                  "</color></size>");
    EXPECT_EQ(lm.coinsearned, 0);
    EXPECT_EQ(lm.remaintargets, targetCount(li));
    EXPECT_EQ(DamageManager::playerHP, 3000);
    EXPECT_TRUE(app.keepScreenAwake());

    // The two events, statement first.
    const std::string suffix = "2_L_" + std::to_string(c.level);
    // Order counts in this comparison. Mode 2 and level 3 give "GP_Statement_Start_M_2_L_3" and
    // then "GP_Show_M_2_L_3".
    EXPECT_EQ(analytics.events(), (std::vector<std::string>{"GP_Statement_Start_M_" + suffix, "GP_Show_M_" + suffix}));

    // The tiger wears the character's avatar, controller and speed.
    const auto* anim = any("Tiger")->getComponent<platform::Animator>();
    // A tiger authored inactive gets its animator only when it is shown, so there is nothing to
    // compare if the level opens in another form. Each row of the table meets the condition; the
    // guard is for rows added later.
    if (c.form == levelmanager::kTiger || c.tigerAuthoredActive) {
        ASSERT_NE(anim->runtimeController(), nullptr);
        // The scene gives the tiger a controller and an avatar named "authored", so these names
        // prove that both were replaced.
        EXPECT_EQ(anim->runtimeController()->name, "ctl" + std::to_string(c.gun));
        ASSERT_NE(anim->currentAvatar(), nullptr);
        EXPECT_EQ(anim->currentAvatar()->name, "av" + std::to_string(c.gun));
    }
    EXPECT_FLOAT_EQ(any("Tiger")->getComponent<ThirdPersonCharacter>()->m_MoveSpeedMultiplier, c.multiplier);
    for (int ch = 0; ch < 3; ++ch)
        for (const char* part : kColours[ch])
            if (part) {
                // The parts are authored inactive, so this checks both that the character's own
                // parts were switched on and that the others stayed off.
                EXPECT_EQ(active(part), ch == c.gun) << part;
            }

    // The level instance at the controller's pose, still inactive; the rest of the set-up.
    SceneObject* level = lm.currentlevelz.get();
    ASSERT_NE(level, nullptr);
    // The fixture repeats three templates over the 40 levels. For level 40, li is 39 and 39 % 3 +
    // 1 = 1, so "Level1" is expected.
    EXPECT_EQ(level->name(), "Level" + std::to_string(li % 3 + 1));
    EXPECT_FALSE(level->activeSelf());
    EXPECT_EQ(level->transform().position(), kManagerPos);
    ASSERT_NE(lm.enemycoins.get(), nullptr);
    EXPECT_EQ(lm.enemycoins->name(), "CoinPop");
    EXPECT_EQ(lm.enemycoins->transform().position(), kManagerPos);
    EXPECT_TRUE(active("Env"));
    EXPECT_TRUE(active("OtherCanvas"));
    EXPECT_EQ(any("Manager")->getComponent<BriefingProbe>()->started, 1);
    // With the debug log disabled there are no lines to compare. The 40 is the unlocked count that
    // start() saves.
    if (platform::DebugLog::enabled()) {
        EXPECT_EQ(debugLines, (std::vector<std::string>{"selectedlevel " + std::to_string(c.level) + " unlockedlevels 40"}));
    }
}

// The rows reach each of the three starting forms and each character. Level 2 runs twice, with the
// tiger's animator built at load and built late, and level 40 reads the last entry of the
// per-level lists.
INSTANTIATE_TEST_SUITE_P(Levels, LevelStart,
                         ::testing::Values(StartCase{"L1_robot_char0", 1, 0, levelmanager::kRobot, 0.35f, true},
                                           StartCase{"L2_tiger_char2", 2, 2, levelmanager::kTiger, 0.2f, true},
                                           StartCase{"L2_tiger_built_late", 2, 2, levelmanager::kTiger, 0.2f, false},
                                           StartCase{"L3_car_char1", 3, 1, levelmanager::kCar, 0.35f, true},
                                           StartCase{"L40_car_char0", 40, 0, levelmanager::kCar, 0.35f, true}),
                         testsupport::NameFromLabel());

// Saved values only an edited store can hold: played as level 1 with character 0.
struct BadKeys {
    const char* label;
    int level;
    int gun;
};

std::ostream& operator<<(std::ostream& os, const BadKeys& c) { return os << c.label; }

class LevelStartRepair : public LevelFixture, public ::testing::WithParamInterface<BadKeys> {};

TEST_P(LevelStartRepair, PlaysLevelOneWithCharacterZeroAndSaysSoOnce) {
    const BadKeys& c = GetParam();
    levelmanager& lm = start(c.level, c.gun);

    // ASSERT stops the test here if the repair was silent or reported more than once. Each row
    // spoils just one of the two keys, so one line is expected.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(lm.selectedlevel, 1);
    EXPECT_EQ(lm.selectedgun, 0);
    EXPECT_TRUE(active("Robot"));
    EXPECT_TRUE(active("Controls0"));
    EXPECT_TRUE(active("Camera0"));
    EXPECT_FALSE(active("Car"));
    EXPECT_EQ(any("Robot")->transform().localPosition(), startPoint(0));
    EXPECT_EQ(lm.remaintargets, targetCount(0));
    EXPECT_EQ(any("Coins")->getComponent<platform::Text>()->text,
              "<size=18><color=#11>0</color></size><size=20><color=#11>/" + std::to_string(coinGoal(0)) + "</color></size>");
    // This test leaves the mode alone, so the events carry mode 0, and they name the repaired
    // level 1 rather than the saved value.
    EXPECT_EQ(analytics.events(), (std::vector<std::string>{"GP_Statement_Start_M_0_L_1", "GP_Show_M_0_L_1"}));
    EXPECT_EQ(any("Tiger")->getComponent<platform::Animator>()->runtimeController()->name, "ctl0");
    EXPECT_FLOAT_EQ(any("Tiger")->getComponent<ThirdPersonCharacter>()->m_MoveSpeedMultiplier, 0.35f);
    EXPECT_TRUE(active("ColourA0"));
    EXPECT_FALSE(active("ColourA1"));
    EXPECT_FALSE(active("ColourA2"));
    ASSERT_NE(lm.currentlevelz.get(), nullptr);
    EXPECT_EQ(lm.currentlevelz->name(), "Level1");
}

// Levels on both sides of 1 to 40 and characters on both sides of 0 to 2.
INSTANTIATE_TEST_SUITE_P(EditedStore, LevelStartRepair,
                         ::testing::Values(BadKeys{"level0", 0, 0}, BadKeys{"level99", 99, 0}, BadKeys{"levelMinus3", -3, 0},
                                           BadKeys{"gun7", 1, 7}, BadKeys{"gunMinus1", 1, -1}),
                         testsupport::NameFromLabel());

class UnauthoredLevel : public LevelFixture {};

// A controller with nothing authored starts without reading past any list.
TEST_F(UnauthoredLevel, BareControllerSkipsEveryMissingEntry) {
    // Level 5 is within range and is kept, so the lists missing from the scene are what this test
    // exercises.
    store.setInt(savedkeys::selectedlevel, 5);
    load(R"({"objects":[{"name":"Manager","tag":"manager","components":[{"type":"levelmanager"}]}]})");
    step(1);
    levelmanager* lm = levelmanager::instance.get();
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(lm->selectedlevel, 5);
    EXPECT_EQ(lm->currentplayer.get(), nullptr);
    EXPECT_EQ(lm->currentlevelz.get(), nullptr);
    EXPECT_FALSE(warnings.empty());
    // The switches on empty lists only complain.
    const std::size_t before = warnings.size();
    lm->RobotoCar();
    lm->CartoFlyingCar();
    // Runs 150 frames, so that anything the switches leave for later frames also meets the empty
    // lists.
    stepSeconds(2.5);
    EXPECT_GT(warnings.size(), before);
    EXPECT_EQ(lm->currentplayer.get(), nullptr);
}

// A level whose template file is refused when it is played: the loader's line for the file,
// the level controller's line, no level and no starting form, and back to the level selection.
class RefusedLevelFile : public LevelFixture {
protected:
    // The process id keeps test processes that run at the same time out of each other's directory.
    std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / ("refused_level_" + std::to_string(::getpid()));
    // The engine is given a raw pointer to this library, so TearDown releases it only after the
    // base fixture has finished.
    std::unique_ptr<platform::ContentLibrary> library;

    // The base set-up comes first, then makeEngine() sets up an engine that reads from the
    // library. The animation system is added again because the base added it to the earlier
    // engine.
    void SetUp() override {
        LevelFixture::SetUp();
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "templates");
        std::filesystem::create_directories(root / "scenes");
        // "Nope" is not a registered component type, which is what gets the template refused. The
        // temporary stream closes at the end of the statement, so the file is complete before the
        // library is made.
        std::ofstream(root / "templates" / "level2.json") << R"({"name":"Level2","components":[{"type":"Nope"}]})";
        // Gives the return to the menu a scene to load.
        std::ofstream(root / "scenes" / "mainmenu.json") << R"({"objects":[{"name":"Menu"}]})";
        library = std::make_unique<platform::ContentLibrary>(root);
        makeEngine(nullptr, true, library.get());
        engine->addSystem(std::make_unique<platform::AnimationSystem>());
    }
    void TearDown() override {
        // This flag is static and the test leaves it true, so it is cleared for the tests that
        // follow.
        statics::MainMenu::gameplayback = false;
        LevelFixture::TearDown();
        library.reset();
        std::filesystem::remove_all(root);
    }
};

TEST_F(RefusedLevelFile, SaysWhyAndGoesBackToTheLevelSelection) {
    std::string loaders;
    // Asks a second library on the same directory for the loader's own message, which the first
    // error line must then repeat word for word.
    EXPECT_EQ(platform::ContentLibrary(root).findTemplate("level2", nullptr, &loaders), nullptr);
    std::vector<std::string> errors;
    // Replaces the fixture's observer, so lines go to errors instead of warnings. Only errors are
    // kept, with the tag in front, so that the order of the two sources can be checked.
    platform::diag::setObserver([&](platform::diag::Severity severity, std::string_view tag, std::string_view msg) {
        if (severity == platform::diag::Severity::Error) errors.push_back(std::string(tag) + ": " + std::string(msg));
    });
    json scene = levelScene();
    // Level 2 uses "level2" (1 % 3 + 1 = 2). With the inline template left in, the scene could
    // supply the level and the bad file would not matter.
    scene["templates"].erase("level2");  // the level is a template file, as the game ships them
    levelmanager& lm = startScene(2, 0, scene);

    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "content: " + loaders);
    EXPECT_NE(errors[0].find("templates/level2.json: /Level2: component 0: field \"type\": unknown component type \"Nope\""),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(errors[1], "levelmanager: level 2 cannot be played: its template is refused; back to the level selection");
    EXPECT_EQ(lm.currentlevelz.get(), nullptr);
    // The forms are authored active, so finding them off shows that they were hidden.
    for (const char* form : kForms) EXPECT_FALSE(active(form)) << form << ": no form is shown in a level that is not there";
    EXPECT_TRUE(statics::MainMenu::gameplayback) << "the menu opens on the level selection";
    // The scene change is given a few frames to take effect before the name is read.
    step(5);
    EXPECT_EQ(engine->scene().name(), "mainmenu");
}

TEST(LevelStartTable, EveryLevelHasItsStartingForm) {
    const int robot[] = {1, 4, 9, 16, 22, 25, 31, 34, 37};
    const int tiger[] = {2, 5, 11, 14, 17, 23, 27, 33, 39};
    int counted[3] = {0, 0, 0};
    for (int level = 1; level <= 40; ++level) {
        int want = levelmanager::kCar;
        // A level found in neither list keeps the car, so the two lists must not share a level.
        for (int l : robot) want = l == level ? levelmanager::kRobot : want;
        for (int l : tiger) want = l == level ? levelmanager::kTiger : want;
        EXPECT_EQ(levelmanager::startingForm(level), want) << level;
        // The form is used as an index, and the array has room for robot, tiger and car only. The
        // flying car is not a starting form.
        ++counted[levelmanager::startingForm(level)];
    }
    // The two lists hold 9 levels each, which leaves 40 - 18 = 22 for the car.
    EXPECT_EQ(counted[levelmanager::kCar], 22);
    // Numbers just outside 1 to 40 give -1, which must not be used as an index.
    EXPECT_EQ(levelmanager::startingForm(0), -1);
    EXPECT_EQ(levelmanager::startingForm(41), -1);
}

}  // namespace
