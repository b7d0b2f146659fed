// Engine checkpoints: the clock and the random numbers saved and put back, no checkpoint while
// something scheduled outlives the scene, and the scene-start moment between two scenes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/random.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "support/probe.h"

using namespace testsupport;

namespace {

// Saves random-number and engine state, disturbs it, restores it and compares. The random tests
// use the static generator directly; the engine tests share a fixture that loads one Probe and go
// through saveState and restoreState, whose JSON has clock, random and systems parts. Refusals are
// tested in both directions: saving while calls or routines are pending, and restoring damaged
// JSON. The last test checks the order of events when one scene replaces another.
TEST(RandomState, PutBackItDrawsTheSameNumbersAgain) {
    platform::Random::seed(99);
    // One number is drawn before saving, so the state lies partway through the sequence and
    // reseeding with 99 alone would not reproduce it.
    platform::Random::range(0, 10);
    const std::string saved = platform::Random::state();
    std::vector<float> first;
    for (int i = 0; i < 20; ++i) first.push_back(platform::Random::range(-5.0f, 5.0f));
    ASSERT_TRUE(platform::Random::restore(saved));
    std::vector<float> again;
    for (int i = 0; i < 20; ++i) again.push_back(platform::Random::range(-5.0f, 5.0f));
    EXPECT_EQ(again, first);
}

TEST(RandomState, TextThatIsNoStateIsRefusedAndChangesNothing) {
    platform::Random::seed(5);
    const std::string saved = platform::Random::state();
    // The last text is a valid state with one extra number at the end, so a reader that stops once
    // it has enough would accept it. Comparing the state after each try catches a restore that
    // overwrites the generator before it fails.
    for (const std::string& bad : {std::string("hello"), std::string("1 2 3"), saved + " 7"}) {
        EXPECT_FALSE(platform::Random::restore(bad)) << bad.substr(0, 20);
        EXPECT_EQ(platform::Random::state(), saved);
    }
}

class EngineState : public EngineFixture {
protected:
    void SetUp() override {
        registerProbeTypes();
        EngineFixture::SetUp();
        load(R"({"objects":[{"name":"P","components":[{"type":"Probe","label":"p","stepHooks":false}]}]})");
        // Loading has already logged the Probe's creation; clearing here lets a test see just what
        // it causes itself.
        probeLog().clear();
    }
};

TEST_F(EngineState, TheClockComesBackExactly) {
    engine->setTimeScale(0.5);
    // Seven frames of 0.0171 at half speed make 0.1197 seconds of real time but 0.05985 of game
    // time, so mixing up the two clocks would show.
    step(7, 0.0171);
    nlohmann::json saved;
    std::string why;
    ASSERT_TRUE(engine->saveState(saved, &why)) << why;
    const platform::GameTime::Snapshot before = engine->time().snapshot();
    // Moves every compared value away from the saved one, so a restore that did nothing would fail
    // the checks below.
    engine->setTimeScale(2.0);
    step(5, 0.05);
    std::string error;
    ASSERT_TRUE(engine->restoreState(saved, &error)) << error;
    const platform::GameTime::Snapshot after = engine->time().snapshot();
    EXPECT_EQ(after.frameCount, before.frameCount);
    EXPECT_EQ(after.gameTime, before.gameTime);
    EXPECT_EQ(after.realTime, before.realTime);
    EXPECT_EQ(after.accumulator, before.accumulator);
    EXPECT_EQ(after.timeScale, 0.5);
    // Round trip through text, as a recording keeps it.
    ASSERT_TRUE(engine->restoreState(nlohmann::json::parse(saved.dump()), &error)) << error;
    EXPECT_EQ(engine->time().snapshot().accumulator, before.accumulator);
}

TEST_F(EngineState, NoCheckpointWhileACallOrRoutineIsPending) {
    nlohmann::json saved;
    std::string why;
    obj("/P")->getComponent<Probe>()->invoke("Ping", 1.0);
    EXPECT_FALSE(engine->saveState(saved, &why));
    EXPECT_NE(why.find("1 scheduled call"), std::string::npos) << why;
    // Seventy frames carry the clock past the one-second delay; once the call has run, it no
    // longer blocks a checkpoint.
    step(70);
    EXPECT_TRUE(engine->saveState(saved, &why)) << why;
    obj("/P")->getComponent<Probe>()->startRoutine("Ticker");
    EXPECT_FALSE(engine->saveState(saved, &why));
    EXPECT_NE(why.find("1 routine"), std::string::npos) << why;
}

// `breakIt` damages a good saved state in place, and `mention` is the word the refusal must
// contain to tell which part was wrong.
struct BadEngineState {
    const char* label;
    std::function<void(nlohmann::json&)> breakIt;
    const char* mention;
};

// EngineState is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class EngineBadState : public EngineState, public ::testing::WithParamInterface<BadEngineState> {};

TEST_P(EngineBadState, IsRefusedAndLeavesTheClock) {
    step(3);
    nlohmann::json saved;
    ASSERT_TRUE(engine->saveState(saved));
    GetParam().breakIt(saved);
    // Puts the engine two frames past the saved state. Where just the random or systems part is
    // bad, the saved clock is still valid, so applying it before checking the rest would set the
    // frame count back by two.
    step(2);
    const auto before = engine->time().snapshot();
    std::string error;
    EXPECT_FALSE(engine->restoreState(saved, &error));
    EXPECT_NE(error.find(GetParam().mention), std::string::npos) << error;
    EXPECT_EQ(engine->time().snapshot().frameCount, before.frameCount);
}

INSTANTIATE_TEST_SUITE_P(States, EngineBadState,
                         ::testing::Values(BadEngineState{"no clock", [](nlohmann::json& j) { j.erase("time"); }, "time"},
                                           BadEngineState{"clock in words", [](nlohmann::json& j) { j["time"]["game_time"] = "noon"; }, "clock"},
                                           BadEngineState{"negative frame", [](nlohmann::json& j) { j["time"]["frame"] = -3; }, "clock"},
                                           BadEngineState{"no generator", [](nlohmann::json& j) { j.erase("random"); }, "random"},
                                           BadEngineState{"generator garbage", [](nlohmann::json& j) { j["random"] = "x"; }, "random"},
                                           BadEngineState{"no systems", [](nlohmann::json& j) { j["systems"] = 1; }, "systems"}),
                         testsupport::NameFromLabel{});

// The fixture's scene is still loaded when the second one arrives, so its teardown appears in the
// log ahead of the observer's line.
TEST_F(EngineState, TheSceneStartComesBetweenTheOldSceneGoneAndTheNewOneBuilt) {
    engine->setSceneStartObserver([](const std::string& scene) { probeLog().push_back("scene start " + scene); });
    load(R"({"objects":[{"name":"Q","components":[{"type":"Probe","label":"q","stepHooks":false}]}]})", "second");
    const std::vector<std::string> want = {"p:disabled", "p:destroyed", "scene start second", "q:created", "q:enabled"};
    std::vector<std::string> got = probeLog();
    // Keeps at most the first five entries, as later ones don't matter here. Taking the smaller
    // size stops resize from padding a short log with empty strings.
    got.resize(std::min(got.size(), want.size()));
    EXPECT_EQ(got, want);
}

}  // namespace
