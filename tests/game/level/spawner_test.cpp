// Spawner: a copy every interval of frames while the tagged population is under the limit,
// scattered, 20 above, with the scale rule; the marker hidden in play.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/combat/prop_fixture.h"
#include "level/Spawner.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "support/case_names.h"

using namespace platform;
using proptest::json;

namespace {

// Runs the Spawner component in small JSON-built scenes and checks when copies appear, where they
// land and when spawning stops. Each test builds a scene with spawnerScene, loads it, steps whole
// frames and reads the copies back from the scene roots by name. The rate cases track the copy
// count frame by frame, while the placement tests look at transforms, the timer and the warnings
// after a run.
constexpr glm::vec3 kSpawnerAt{10, 2, 20};
constexpr glm::vec3 kCrateScale{2, 3, 4};

// Fields given by the test go into the Spawner component as they are. The alreadyThere objects
// carry the crate tag but are named Placed0, Placed1 and so on, so they add to the population
// without being taken for copies.
json spawnerScene(json fields, int alreadyThere = 0) {
    json s = proptest::at("Spawner", kSpawnerAt);
    fields["type"] = "Spawner";
    // Only a missing key gets the default, so a test that passes a null Objectman really loads a
    // spawner without a template.
    if (!fields.contains("Objectman")) fields["Objectman"] = "crate";
    s["components"] = json::array({{{"type", "MeshRenderer"}, {"mesh", "box"}}, fields});
    json objects = json::array({s});
    for (int i = 0; i < alreadyThere; ++i) {
        json c = proptest::at("Placed" + std::to_string(i), {-50, 0, float(i)});
        c["tag"] = "crate";
        objects.push_back(c);
    }
    // Three different scale values and a 45 degree turn make it visible which parts of the
    // template a copy keeps.
    json crate = {{"name", "Crate"}, {"tag", "crate"}, {"scale", {kCrateScale.x, kCrateScale.y, kCrateScale.z}},
                  {"rotation", {0, 45, 0}}};
    return json{{"objects", objects}, {"templates", {{"crate", crate}}}};
}

// Matches by name among the roots and ignores the active flag, so a hidden copy is still listed.
std::vector<SceneObject*> copies(Scene& s) {
    std::vector<SceneObject*> out;
    for (SceneObject* r : s.roots())
        if (r->name() == "Crate") out.push_back(r);
    return out;
}

struct RateCase {
    std::string label;
    int timeSpawnMax;
    float enemyCount;
    int alreadyThere;
    int frames;
    std::vector<int> spawnFrames;  // the frames (1-based) on which a copy appears
};

class SpawnerRate : public proptest::PropFixture, public ::testing::WithParamInterface<RateCase> {};

TEST_P(SpawnerRate, SpawnsOnTheIntervalWhileThePopulationIsBelowTheLimit) {
    const RateCase& c = GetParam();
    load(spawnerScene({{"timeSpawnMax", c.timeSpawnMax}, {"enemyCount", c.enemyCount}, {"radiun", 3}}, c.alreadyThere).dump());
    std::vector<int> seen;
    std::size_t count = 0;
    for (int frame = 1; frame <= c.frames; ++frame) {
        step(1);
        const std::size_t now = copies(engine->scene()).size();
        if (now > count) seen.push_back(frame);
        // The counts are unsigned, so a copy that vanished would wrap to a huge difference and
        // fail here too.
        EXPECT_LE(now - count, 1u) << "one at a time";
        count = now;
    }
    EXPECT_EQ(seen, c.spawnFrames);
}

// The limit is compared with the tagged count before each spawn. With 1.5, counts 0 and 1 are
// below it and 2 is not, giving two copies; with limit 3 and two objects placed, only frame 10
// spawns.
INSTANTIATE_TEST_SUITE_P(
    Spawning, SpawnerRate,
    ::testing::Values(RateCase{"timeSpawnMax 0 spawns every 10 frames", 0, 5, 0, 35, {10, 20, 30}},
                      RateCase{"a negative interval is 10 frames too", -4, 5, 0, 25, {10, 20}},
                      RateCase{"an interval of 4 frames", 4, 10, 0, 13, {4, 8, 12}},
                      RateCase{"the limit stops it", 0, 2, 0, 60, {10, 20}},
                      RateCase{"objects already carrying the tag count", 0, 3, 2, 40, {10}},
                      RateCase{"a fractional limit spawns while the count is below it", 0, 1.5f, 0, 40, {10, 20}},
                      RateCase{"a limit of 0 spawns nothing", 0, 0, 0, 40, {}}),
    testsupport::NameFromLabel{});

class SpawnerPlacement : public proptest::PropFixture {};

TEST_F(SpawnerPlacement, CopiesLandScatteredTwentyAboveUnrotatedWithTheScaleRule) {
    // Seeded before loading so the scatter repeats from run to run; the checks on how many
    // distinct values turn up depend on that.
    Random::seed(11);
    // An interval of 1 gives one copy per frame, and the limit of 200 stays out of reach, so 120
    // frames must give exactly 120 copies.
    load(spawnerScene({{"timeSpawnMax", 1}, {"enemyCount", 200}, {"radiun", 3}}).dump());
    step(120);
    const std::vector<SceneObject*> crates = copies(engine->scene());
    ASSERT_EQ(crates.size(), 120u);
    std::set<int> xs, zs, scales;
    for (SceneObject* c : crates) {
        const glm::vec3 p = c->transform().position() - kSpawnerAt;
        // The spawner stands on whole coordinates, so whole offsets survive the subtraction
        // exactly.
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_GE(p.x, -3.0f);
        EXPECT_LT(p.x, 3.0f);
        EXPECT_EQ(p.z, std::floor(p.z));
        EXPECT_GE(p.z, -3.0f);
        EXPECT_LT(p.z, 3.0f);
        EXPECT_FLOAT_EQ(p.y, Spawner::kDropHeight);
        EXPECT_EQ(c->transform().localRotation(), glm::quat(1, 0, 0, 0)) << "the template's own turn is not kept";
        const glm::vec3 s = c->transform().localScale();
        EXPECT_EQ(s.x, std::floor(s.x));
        EXPECT_GE(s.x, 5.0f);
        EXPECT_LT(s.x, 20.0f);
        // Both axes end up at 2, the template's x scale, not at its 3 and 4 nor at the new random
        // x.
        EXPECT_EQ(s.y, kCrateScale.x) << "y and z take the copy's own x scale";
        EXPECT_EQ(s.z, kCrateScale.x);
        xs.insert(int(p.x));
        zs.insert(int(p.z));
        scales.insert(int(s.x));
    }
    EXPECT_EQ(xs.size(), 6u) << "every whole offset from -3 to 2";
    EXPECT_EQ(zs.size(), 6u);
    // Whole scales from 5 to 19 allow 15 values; more than 10 must turn up.
    EXPECT_GT(scales.size(), 10u);
}

TEST_F(SpawnerPlacement, RadiunZeroDropsEveryCopyStraightAboveTheSpawner) {
    load(spawnerScene({{"timeSpawnMax", 1}, {"enemyCount", 5}, {"radiun", 0}}).dump());
    step(5);
    for (SceneObject* c : copies(engine->scene()))
        EXPECT_EQ(c->transform().position(), kSpawnerAt + glm::vec3(0, Spawner::kDropHeight, 0));
}

TEST_F(SpawnerPlacement, FramesCountOnAtTheLimitSoALossIsReplacedAtOnce) {
    load(spawnerScene({{"timeSpawnMax", 0}, {"enemyCount", 2}, {"radiun", 1}}).dump());
    step(50);
    std::vector<SceneObject*> crates = copies(engine->scene());
    ASSERT_EQ(crates.size(), 2u);
    // Copies appear on frames 10 and 20, then the timer runs on for the remaining 30 frames
    // although the limit blocks spawning.
    EXPECT_FLOAT_EQ(engine->scene().findObjectOfType<Spawner>()->timeSpawn, 30.0f);
    crates[0]->setActive(false);  // a hidden copy no longer counts
    step(1);
    // The hidden crate is still among the roots, so two old copies and one new one make 3. The
    // timer was already past 10, so no new interval had to run.
    EXPECT_EQ(copies(engine->scene()).size(), 3u) << "replaced on the very next frame";
    EXPECT_FLOAT_EQ(engine->scene().findObjectOfType<Spawner>()->timeSpawn, 0.0f);
}

TEST_F(SpawnerPlacement, TheMarkerIsHiddenInPlay) {
    load(spawnerScene({{"enemyCount", 1}}).dump());
    step(1);
    EXPECT_FALSE(comp<MeshRenderer>("Spawner").enabled());
    EXPECT_TRUE(obj("Spawner")->activeSelf()) << "the spawner itself keeps working";
}

TEST_F(SpawnerPlacement, WithoutATemplateItSaysSoOnceAndSpawnsNothing) {
    load(spawnerScene({{"enemyCount", 3}, {"Objectman", nullptr}}).dump());
    step(40);
    EXPECT_TRUE(copies(engine->scene()).empty());
    // The missing template is met over 40 frames, yet the warning must not repeat.
    EXPECT_EQ(warningsFrom("Spawner"), 1);
}

}  // namespace
