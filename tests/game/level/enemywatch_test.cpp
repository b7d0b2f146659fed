// enemywatch and enemywatch1: which form is the target (order, the strict 60, distance then
// active), patrolling and engaging, a Weapon call per frame in range, and the aim height.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/level/enemy_fixture.h"
#include "level/enemywatch.h"
#include "level/enemywatch1.h"
#include "platform/animation/animator.h"
#include "platform/paths/path_follower.h"
#include "support/case_names.h"

using namespace platform;
using enemytest::json;
using enemytest::kPost;

namespace {

struct FormAt {
    glm::vec3 offset;  // from the enemy
    bool active;
};

struct TargetRow {
    std::string label;
    std::map<int, FormAt> forms;  // the forms placed; the others are hidden far away
    // An index into leveltest::kForms. When it isn't -1 it must also be a key of forms, since the
    // test looks up the offset with at(), which throws on a missing key.
    int target;                   // the form it engages, -1 none
};

// Distances lie on both sides of the limit: 59 and 59.99 count, 60 and 61 don't. The fourth row
// puts the tiger at 5 and the robot at 50 and still expects the robot, so index order beats
// nearness; the first shows that an inactive form doesn't end the search.
const std::vector<TargetRow> kTargetRows = {
    {"inactive robot at 10 is passed over for the tiger at 59", {{0, {{10, 0, 0}, false}}, {1, {{0, 0, 59}, true}}}, 1},
    {"a form exactly 60 away is not a target", {{0, {{60, 0, 0}, true}}}, -1},
    {"a form just inside 60 is", {{0, {{59.99f, 0, 0}, true}}}, 0},
    {"the robot comes first though the tiger is nearer", {{0, {{0, 0, 50}, true}}, {1, {{5, 0, 0}, true}}}, 0},
    {"the car is seen when robot and tiger are away", {{0, {{0, 0, 90}, true}}, {2, {{-30, 0, 0}, true}}}, 2},
    {"the flying car is a target", {{3, {{20, 30, 0}, true}}}, 3},
    {"an inactive form alone is no target", {{0, {{5, 0, 0}, false}}}, -1},
    {"nothing within 60 and it patrols", {{0, {{80, 0, 0}, true}}, {1, {{0, 0, -61}, true}}}, -1},
};

struct WatchCase {
    std::string label;
    std::string watch;  // "enemywatch" or "enemywatch1"
    TargetRow row;
};

std::vector<WatchCase> bothClasses() {
    std::vector<WatchCase> cases;
    for (const char* watch : {"enemywatch", "enemywatch1"})
        for (const TargetRow& row : kTargetRows) cases.push_back({std::string(watch) + " " + row.label, watch, row});
    return cases;
}

// The direction an enemy at kPost aims at a form at kPost + offset.
glm::vec3 aimFor(const std::string& watch, glm::vec3 offset) {
    // enemywatch turns flat, so the height is dropped before normalizing. For the flying car at
    // (20, 30, 0) it should face (1, 0, 0), where enemywatch1 should face about (0.55, 0.83, 0).
    // An offset straight overhead would leave a zero vector here, which can't be normalized, so a
    // row with a target needs some x or z.
    if (watch == "enemywatch") offset.y = 0.0f;
    return glm::normalize(offset);
}

class EnemyTargets : public enemytest::EnemyFixture, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(EnemyTargets, TheFirstActiveFormStrictlyWithin60IsEngaged) {
    const WatchCase& c = GetParam();
    startWith({enemytest::patrolPath("Patrol", kPost), enemytest::enemy("Enemy", c.watch, "Patrol")});
    clearForms();
    for (const auto& [i, f] : c.row.forms) place(i, kPost + f.offset, f.active);
    step(1);
    SceneObject* enemy = o("Enemy");
    ASSERT_NE(enemy, nullptr);
    const auto* follower = enemy->getComponent<PathFollower>();
    const auto* anim = enemy->getComponent<Animator>();
    const auto engaged = traced("enemy", "engage");
    if (c.row.target < 0) {
        EXPECT_FALSE(follower->isPaused());
        EXPECT_EQ(anim->currentStateName(), "run");
        EXPECT_TRUE(engaged.empty());
    } else {
        EXPECT_TRUE(follower->isPaused());
        EXPECT_EQ(anim->currentStateName(), "idle");
        ASSERT_EQ(engaged.size(), 1u);
        EXPECT_EQ(engaged[0]["target"], any(leveltest::kForms[c.row.target])->path());
        const glm::vec3 want = aimFor(c.watch, c.row.forms.at(c.row.target).offset);
        // Both are unit vectors, so the dot is the cosine of the angle between them: within 1e-4
        // of 1 means less than about 0.8 degrees off.
        EXPECT_NEAR(glm::dot(enemy->transform().forward(), want), 1.0f, 1e-4f);
    }
    step(62);  // a second on: the calls of the frames in range have run
    // Compares two truths: no shots exactly when no target was expected, so a patrolling enemy
    // that fires fails as well as an engaged one that doesn't.
    EXPECT_EQ(shotTimes("Enemy").empty(), c.row.target < 0);
}

INSTANTIATE_TEST_SUITE_P(Enemies, EnemyTargets, ::testing::ValuesIn(bothClasses()), testsupport::NameFromLabel{});

struct ClassCase {
    std::string label;  // the class
    bool tilts;
};

class EnemyClasses : public enemytest::EnemyFixture, public ::testing::WithParamInterface<ClassCase> {};

// Each frame in range schedules its own call one second ahead, so the calls neither merge nor get
// cancelled when the form goes away. The test notes the times of three frames in range, removes
// the robot and counts the shots as they fall due.
TEST_P(EnemyClasses, ThreeFramesInRangeLeaveThreeWeaponCallsEachASecondLater) {
    startWith({enemytest::patrolPath("Patrol", kPost), enemytest::enemy("Enemy", GetParam().label, "Patrol")});
    clearForms();
    place(0, kPost + glm::vec3(20, 0, 0), true);
    std::vector<double> seen;
    for (int i = 0; i < 3; ++i) {
        step(1);
        seen.push_back(now());
    }
    place(0, kPost + glm::vec3(200, 0, 0), true);  // gone: the calls already made stand
    // Runs to the last call's due time. Stopping half a frame short of it keeps rounding in now()
    // from adding an extra step.
    while (now() < seen.back() + 1.0 - 0.5 / 60.0) {
        step(1);
        // After each frame the shots must equal the sightings already a second old: with frames
        // seen at t, t + 1/60 and t + 2/60 the count stays 0 until t + 1, then climbs 1, 2, 3. The
        // 1e-9 absorbs rounding in the sums.
        EXPECT_EQ(shotTimes("Enemy").size(), static_cast<std::size_t>(std::count_if(seen.begin(), seen.end(), [&](double t) {
                                                   return t + 1.0 <= now() + 1e-9;
                                               })));
    }
    step(3);
    const std::vector<double> shots = shotTimes("Enemy");
    ASSERT_EQ(shots.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(shots[i], seen[i] + 1.0, 1.0 / 60.0 + 1e-9) << "call " << i;
    EXPECT_LT(shots[0], shots[1]);
    EXPECT_LT(shots[1], shots[2]);
    step(120);
    EXPECT_EQ(shotTimes("Enemy").size(), 3u) << "no more once nobody is near";
}

TEST_P(EnemyClasses, UnderTheFlyingCarOnlyEnemywatch1Tilts) {
    startWith({enemytest::patrolPath("Patrol", kPost), enemytest::enemy("Enemy", GetParam().label, "Patrol")});
    clearForms();
    SceneObject* enemy = o("Enemy");
    ASSERT_NE(enemy, nullptr);
    const float height = enemy->transform().position().y;
    // All three are within 60 (the longest is about 50.4) and nearly overhead, with a different
    // heading each time, so each single step must turn the enemy afresh. The upward part of the
    // unit direction is at least 0.97, which is why the tilting class must pass 0.9 below.
    for (const glm::vec3 overhead : {glm::vec3(8, 40, 2), glm::vec3(-3, 45, 1), glm::vec3(1, 50, -6)}) {
        place(3, kPost + overhead, true);
        step(1);
        const glm::vec3 fwd = enemy->transform().forward();
        EXPECT_EQ(enemy->transform().position().y, height) << "it stands where it stopped";
        if (GetParam().tilts) {
            EXPECT_NEAR(glm::dot(fwd, glm::normalize(overhead)), 1.0f, 1e-4f);
            EXPECT_GT(fwd.y, 0.9f);
        } else {
            EXPECT_NEAR(fwd.y, 0.0f, 1e-5f) << "it turns about its vertical axis only";
            EXPECT_NEAR(glm::dot(fwd, glm::normalize(glm::vec3(overhead.x, 0, overhead.z))), 1.0f, 1e-4f);
        }
    }
}

TEST_P(EnemyClasses, ItStopsToShootAndWalksOnWhenTheFormLeaves) {
    enemytest::EnemyOptions walking;
    walking.speed = 4.0f;
    startWith({enemytest::patrolPath("Patrol", kPost), enemytest::enemy("Enemy", GetParam().label, "Patrol", walking)});
    clearForms();
    SceneObject* enemy = o("Enemy");
    auto* anim = enemy->getComponent<Animator>();
    step(30);  // half a second of patrol along +x
    // Speed 4 for 30 frames of 1/60 s gives 2 units; the 0.1 allowed is about a frame and a half
    // of travel.
    EXPECT_NEAR(enemy->transform().position().x, kPost.x + 2.0f, 0.1f);
    EXPECT_EQ(anim->currentStateName(), "run");
    EXPECT_GT(anim->normalizedTime(), 0.4f) << "asked for every frame, the run still plays";

    place(0, enemy->transform().position() + glm::vec3(0, 0, 30), true);
    step(1);
    const glm::vec3 stopped = enemy->transform().position();
    step(65);
    EXPECT_EQ(enemy->transform().position(), stopped) << "stands while the robot is near";
    EXPECT_EQ(anim->currentStateName(), "idle");
    EXPECT_FALSE(shotTimes("Enemy").empty());

    place(0, kPost + glm::vec3(0, 0, -500), true);
    step(30);
    EXPECT_EQ(anim->currentStateName(), "run");
    // Half a second at speed 4 covers about 2 units, so 1.5 leaves room for a late first frame.
    EXPECT_GT(glm::distance(enemy->transform().position(), stopped), 1.5f) << "back on its path";
    // Both traces mark a change of state, not a frame: 66 frames in range leave one engage, and
    // the whole run one patrol.
    EXPECT_EQ(traced("enemy", "engage").size(), 1u);
    EXPECT_EQ(traced("enemy", "patrol").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Enemies, EnemyClasses,
                         ::testing::Values(ClassCase{"enemywatch", false}, ClassCase{"enemywatch1", true}),
                         testsupport::NameFromLabel{});

class EnemyParts : public enemytest::EnemyFixture {};

TEST_F(EnemyParts, WithoutAnAnimatorItStillStopsAndShoots) {
    enemytest::EnemyOptions bare;
    bare.animator = false;
    startWith({enemytest::patrolPath("Patrol", kPost), enemytest::enemy("Enemy", "enemywatch", "Patrol", bare)});
    clearForms();
    place(1, kPost + glm::vec3(0, 0, 10), true);
    step(70);
    EXPECT_TRUE(o("Enemy")->getComponent<PathFollower>()->isPaused());
    EXPECT_FALSE(shotTimes("Enemy").empty());
    EXPECT_EQ(diagnosticsFrom("enemywatch"), 0);
}

TEST_F(EnemyParts, WithoutObjstopassItWatchesNoOneAndSaysWhyOnce) {
    enemytest::EnemyOptions lost;
    lost.objstopass = false;
    startWith({enemytest::patrolPath("Patrol", kPost), enemytest::enemy("Enemy", "enemywatch1", "Patrol", lost)});
    clearForms();
    place(0, kPost + glm::vec3(0, 0, 10), true);
    step(70);
    EXPECT_FALSE(o("Enemy")->getComponent<PathFollower>()->isPaused());
    EXPECT_TRUE(shotTimes("Enemy").empty());
    // The robot stands at 10, well in range, for 70 frames, yet the missing component is reported
    // once and not per frame.
    EXPECT_EQ(diagnosticsFrom("enemywatch1"), 1);
}

TEST_F(EnemyParts, WithoutAWeaponControllerItAimsAndSaysSoOnce) {
    enemytest::EnemyOptions unarmed;
    unarmed.armed = false;
    startWith({enemytest::patrolPath("Patrol", kPost), enemytest::enemy("Enemy", "enemywatch", "Patrol", unarmed)});
    clearForms();
    place(0, kPost + glm::vec3(10, 0, 0), true);
    // Two seconds, so calls from about the first 60 frames would have come due; the count below
    // shows they don't repeat the diagnostic.
    step(120);
    EXPECT_TRUE(o("Enemy")->getComponent<PathFollower>()->isPaused());
    EXPECT_NEAR(o("Enemy")->transform().forward().x, 1.0f, 1e-4f);
    EXPECT_EQ(diagnosticsFrom("enemywatch"), 1);
}

TEST_F(EnemyParts, WithoutAPathFollowerItSaysSoOnceAndStillTurnsAndShoots) {
    enemytest::EnemyOptions posted;
    posted.follower = false;
    startWith({enemytest::enemy("Enemy", "enemywatch1", "", posted)});
    clearForms();
    place(2, kPost + glm::vec3(0, 0, -20), true);
    step(70);
    EXPECT_NEAR(o("Enemy")->transform().forward().z, -1.0f, 1e-4f);
    EXPECT_FALSE(shotTimes("Enemy").empty());
    EXPECT_EQ(diagnosticsFrom("enemywatch1"), 1);
}

TEST_F(EnemyParts, TheTargetsAreTheLevelControllersPlayersTakenAtStart) {
    startWith({enemytest::patrolPath("Patrol", kPost), enemytest::enemy("Enemy", "enemywatch", "Patrol")});
    auto* watch = o("Enemy")->getComponent<enemywatch>();
    ASSERT_EQ(watch->target.size(), 4u);
    // No frame is stepped first: the list has to be filled by startup. The order is checked too,
    // because kTargetRows names its targets by their index in kForms.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(watch->target[static_cast<std::size_t>(i)].get(), any(leveltest::kForms[i]));
}

}  // namespace
