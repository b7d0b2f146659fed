// Particle simulation: rate, lifetime, colour over life, stop, bursts, presets.
#include <gtest/gtest.h>

#include "platform/render/particles.h"
#include "render_fixture.h"

namespace platform {
namespace {

// Runs particle systems loaded from JSON and checks how many particles they emit, how long those
// live and how they look and move. make() loads a scene with one system, which starts by itself
// unless playOnAwake is off, so a burst is already present when it returns. Tests then advance
// time either with step(), which goes through the engine and its time scale, or with simulate(),
// which moves that one system directly by exact seconds. The last tests cover the named presets
// and the billboards handed to the frame plan.
class RenderParticles : public testsupport::RenderFixture {
protected:
    // fields is pasted straight after a comma, so it must hold at least one JSON key and no
    // trailing comma.
    ParticleSystem& make(const std::string& fields) {
        load(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", )" + fields + "}]}]}");
        ParticleSystem* ps = component<ParticleSystem>("Fx");
        // An EXPECT is used because ASSERT macros return without a value and so cannot be used in
        // a function that returns something.
        EXPECT_TRUE(ps);
        return *ps;
    }
};

TEST_F(RenderParticles, EmitsAtItsRateInGameTime) {
    ParticleSystem& ps = make(R"("rate": 50, "lifetime": 10, "duration": 100)");
    EXPECT_TRUE(ps.isPlaying()) << "play on awake";
    step(60, 1.0 / 60.0);  // one second
    // A rate of 50 over 60 steps of 1/60 s gives 50. The tolerance of 1 allows for a particle that
    // falls due right at the end.
    EXPECT_NEAR(static_cast<double>(ps.emittedCount()), 50.0, 1.0);
    engine->setTimeScale(0.0);
    step(60, 1.0 / 60.0);
    EXPECT_NEAR(static_cast<double>(ps.emittedCount()), 50.0, 1.0) << "frozen game time emits nothing";
    engine->setTimeScale(2.0);
    // 30 steps are 0.5 s of real time, or 1 s at double speed, so another 50 join the first 50.
    step(30, 1.0 / 60.0);
    EXPECT_NEAR(static_cast<double>(ps.emittedCount()), 100.0, 1.0) << "half a real second at double speed";
}

TEST_F(RenderParticles, ParticlesDieAtTheirLifetime) {
    ParticleSystem& ps = make(R"("rate": 0, "burst": 20, "lifetime": 0.5, "loop": false, "duration": 0.1)");
    ASSERT_EQ(ps.particles().size(), 20u);
    // The two calls stop just short of the 0.5 s lifetime and then just past it, at 0.51 s in
    // total.
    ps.simulate(0.49f);
    EXPECT_EQ(ps.particles().size(), 20u);
    ps.simulate(0.02f);
    EXPECT_TRUE(ps.particles().empty());
    // The 0.1 s duration has long passed, and with loop off the system does not start again.
    // isAlive() is false as well because no particle is left.
    EXPECT_FALSE(ps.isPlaying()) << "a one-shot ends after its duration";
    EXPECT_FALSE(ps.isAlive());
}

TEST_F(RenderParticles, ColourAndSizeFollowTheLife) {
    ParticleSystem& ps =
        make(R"("rate": 0, "burst": 1, "lifetime": 2, "startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 0], "size": 1, "endSize": 3)");
    ASSERT_EQ(ps.particles().size(), 1u);
    const Color born = ps.colorOf(ps.particles()[0]);
    EXPECT_FLOAT_EQ(born.r, 1.0f);
    EXPECT_FLOAT_EQ(born.b, 0.0f);
    // One second is half of the 2 s lifetime, so each value is midway: red 1 to 0 gives 0.5, and
    // size 1 to 3 gives 2.
    ps.simulate(1.0f);
    const Color half = ps.colorOf(ps.particles()[0]);
    EXPECT_NEAR(half.r, 0.5f, 1e-4f);
    EXPECT_NEAR(half.b, 0.5f, 1e-4f);
    EXPECT_NEAR(half.a, 0.5f, 1e-4f);
    EXPECT_NEAR(ps.sizeOf(ps.particles()[0]), 2.0f, 1e-4f);
}

TEST_F(RenderParticles, StopEndsEmissionButLetsParticlesFinish) {
    ParticleSystem& ps = make(R"("rate": 100, "lifetime": 1)");
    ps.simulate(0.5f);
    // About 50 are expected. None has reached its 1 s lifetime yet, so the live count equals the
    // number emitted, which is why it can be compared with emittedCount() below.
    const std::size_t live = ps.particles().size();
    EXPECT_GT(live, 40u);
    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    ps.simulate(0.3f);
    EXPECT_EQ(ps.emittedCount(), live) << "nothing new after stop";
    EXPECT_TRUE(ps.isAlive());
    // Now 1.3 s have passed since stop(), longer than the lifetime, so even the youngest particle
    // is gone.
    ps.simulate(1.0f);
    EXPECT_FALSE(ps.isAlive());
    ps.play();
    // 0.1 s at a rate of 100 gives about 10 new particles.
    ps.simulate(0.1f);
    EXPECT_GT(ps.particles().size(), 5u) << "play restarts";
    ps.clear();
    EXPECT_TRUE(ps.particles().empty());
}

TEST_F(RenderParticles, LoopsReburstEachCycle) {
    ParticleSystem& ps = make(R"("rate": 0, "burst": 5, "duration": 0.5, "lifetime": 5)");
    EXPECT_EQ(ps.emittedCount(), 5u);
    // Passes the 0.5 s duration once, so a second burst of 5 joins the first. The 5 s lifetime
    // plays no part, as emittedCount() counts births.
    ps.simulate(0.51f);
    EXPECT_EQ(ps.emittedCount(), 10u);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(RenderParticles, GravityPullsAndSpreadStaysInTheCone) {
    ParticleSystem& ps = make(R"("rate": 0, "burst": 50, "duration": 10, "startSpeed": 4, "spread": 10, "gravity": 10, "lifetime": 5)");
    // Read before any simulate() call, so gravity has not acted yet. Within 10 degrees of straight
    // up, the vertical part of speed 4 is at least 3.94; the limit uses 10.5 degrees, about 3.93,
    // to leave room for rounding.
    for (const Particle& p : ps.particles()) EXPECT_GT(p.velocity.y, 4.0f * std::cos(glm::radians(10.5f)));
    // Gravity takes 10 off the upward speed in one second. It started at 4 at most, so each
    // particle is falling by now.
    ps.simulate(1.0f);
    for (const Particle& p : ps.particles()) EXPECT_LT(p.velocity.y, 0.0f);
}

TEST_F(RenderParticles, PlayOnAwakeOffWaitsForPlayOperation) {
    ParticleSystem& ps = make(R"("playOnAwake": false, "rate": 10)");
    step(10);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.emittedCount(), 0u);
    // Starts the system through its operation name, the way a call by text would, and not through
    // play().
    ps.invoke("Play", 0.0);
    step(2);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(RenderParticles, PresetsFillDefaultsAndAuthoredFieldsWin) {
    ParticleSystem& ps = make(R"("preset": "sparks", "burst": 7)");
    // The authored burst beats the preset's value, while loop and gravity, absent from the JSON,
    // come from the preset.
    EXPECT_EQ(ps.burst, 7);
    EXPECT_FALSE(ps.loop);
    EXPECT_FLOAT_EQ(ps.gravity, 9.81f);
    EXPECT_EQ(ps.emittedCount(), 7u);
}

TEST(RenderParticlePresets, EveryNamedPresetExistsAndDiffers) {
    const char* names[] = {"fire", "smoke", "sparks", "nitro", "dust", "coinburst"};
    std::vector<ParticleSettings> seen;
    for (const char* n : names) {
        ParticleSettings s;
        ASSERT_TRUE(particlePreset(n, s)) << n;
        EXPECT_GT(s.lifetime, 0.0f) << n;
        EXPECT_TRUE(s.rate > 0.0f || s.burst > 0) << n << " emits something";
        // Two presets count as the same only if both start colour and rate match. Each is compared
        // with the earlier ones before joining the list, so it never meets itself.
        for (const ParticleSettings& o : seen) EXPECT_FALSE(o.startColor == s.startColor && o.rate == s.rate) << n;
        seen.push_back(s);
    }
    ParticleSettings s;
    // An unknown name gives false.
    EXPECT_FALSE(particlePreset("confetti", s));
}

TEST_F(RenderParticles, HeadlessPlanGathersBillboards) {
    load(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 1, -5], "components": [{"type": "Camera"}]},
      {"name": "Fire", "components": [{"type": "ParticleSystem", "preset": "fire"}]},
      {"name": "Smoke", "components": [{"type": "ParticleSystem", "preset": "smoke"}]}]})");
    step(30);
    const FramePlan& plan = render->lastPlan();
    // One billboard per live particle, sorted by blending: fire goes to the additive list and
    // smoke to the alpha list.
    EXPECT_EQ(plan.additive.size(), component<ParticleSystem>("Fire")->particles().size());
    EXPECT_EQ(plan.alpha.size(), component<ParticleSystem>("Smoke")->particles().size());
    EXPECT_GT(plan.additive.size(), 0u);
    // The camera sits at z = -5 looking along +z, so a larger z is farther away. Each entry is
    // compared with the one before it, with a little slack for near ties. Additive particles need
    // no such order, since adding light gives the same sum either way.
    for (std::size_t i = 1; i < plan.alpha.size(); ++i)
        EXPECT_GE(plan.alpha[i - 1].positionSize.z, plan.alpha[i].positionSize.z - 1e-3f) << "alpha drawn far to near";
}

}  // namespace
}  // namespace platform
