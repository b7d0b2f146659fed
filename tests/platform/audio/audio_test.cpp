// Audio with no device: voices, one-shots, fall-off, volumes and the sound trace.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/ui_fixture.h"

namespace {

using platform::AudioSource;

// Checks the audio system without opening a sound device, so playback is judged by what it
// reports: voices playing, effective volumes and the trace of sounds started. The playback tests
// load one small scene whose music starts by itself, then start, stop or disable sources and step
// the clock. The falloff and synthesis tests need no engine: they call the volume curve and the
// clip generator directly and look at the numbers.
class AudioPlayback : public uitest::UiFixture {};

// The radio plays from the moment of loading, so it takes up one voice in the counts and the first
// entry in the sound trace. "Off" would start in the same way but for being inactive.
const char* kScene = R"({"objects":[
  {"name":"MainCamera","tag":"MainCamera","position":[0,0,0]},
  {"name":"Radio","components":[{"type":"AudioSource","clip":"music","loop":true,"music":true,"playOnAwake":true,"volume":0.8}]},
  {"name":"Car","position":[10,0,0],"components":[{"type":"AudioSource","clip":"horn","volume":0.5}]},
  {"name":"Off","active":false,"components":[{"type":"AudioSource","clip":"engine","loop":true,"playOnAwake":true}]}
]})";

TEST_F(AudioPlayback, PlayStopAndIsPlayingWithoutADevice) {
    load(kScene);
    EXPECT_FALSE(audio->deviceOpen());
    step();
    auto& radio = comp<AudioSource>("Radio");
    auto& car = comp<AudioSource>("Car");
    EXPECT_TRUE(radio.isPlaying());  // played on awake
    EXPECT_FALSE(car.isPlaying());
    car.play();
    EXPECT_TRUE(car.isPlaying());
    // The horn is 0.7 s long: over after that much real time, even with the game paused.
    engine->setTimeScale(0.0);
    // 30 frames are 0.5 s, short of the horn's 0.7 s, and 15 more make 0.75 s.
    step(30, 1.0 / 60.0);
    EXPECT_TRUE(car.isPlaying());
    step(15, 1.0 / 60.0);
    EXPECT_FALSE(car.isPlaying());
    EXPECT_TRUE(radio.isPlaying());  // the loop goes on
    radio.stop();
    EXPECT_FALSE(radio.isPlaying());
    EXPECT_EQ(audio->playingCount(), 0);
}

TEST_F(AudioPlayback, OneShotsOverlapAndStopWithTheirSource) {
    load(kScene);
    auto& car = comp<AudioSource>("Car");
    car.playOneShot("pickup", 1.0f);
    car.playOneShot("pickup", 0.5f);
    car.playOneShot("explosion", 1.0f);
    EXPECT_EQ(audio->playingCount(), 4);  // the music and three one-shots
    EXPECT_FALSE(car.isPlaying());       // one-shots are not its own clip
    car.object().setActive(false);       // disabling stops them
    EXPECT_EQ(audio->playingCount(), 1);
}

TEST_F(AudioPlayback, DisabledSourcesDoNotPlay) {
    load(kScene);
    auto& off = comp<AudioSource>("Off");
    EXPECT_FALSE(off.isPlaying());
    off.play();
    EXPECT_FALSE(off.isPlaying());
    obj("Off")->setActive(true);  // play on awake, now that it is enabled
    EXPECT_TRUE(off.isPlaying());
    off.setEnabled(false);
    EXPECT_FALSE(off.isPlaying());
}

TEST_F(AudioPlayback, EverySoundStartedIsTraced) {
    load(kScene);
    step();
    comp<AudioSource>("Car").playOneShot("horn", 1.0f);
    audio->playClipAtPoint("explosion", {5, 0, 0}, 1.0f);
    const auto sounds = traced("sound");
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0]["clip"], "music");
    EXPECT_EQ(sounds[0]["source"], "Radio");
    EXPECT_EQ(sounds[1]["clip"], "horn");
    EXPECT_EQ(sounds[1]["source"], "Car");
    EXPECT_EQ(sounds[1]["mode"], "oneshot");
    EXPECT_EQ(sounds[2]["clip"], "explosion");
    EXPECT_EQ(sounds[2]["mode"], "point");
    EXPECT_EQ(sounds[2]["position"], nlohmann::json({5.0, 0.0, 0.0}));
    EXPECT_FALSE(sounds[1].contains("position"));  // not a sound left at a point
    // An unknown clip starts nothing and traces nothing.
    EXPECT_EQ(audio->playClipAtPoint("kazoo", {0, 0, 0}), 0);
    EXPECT_EQ(traced("sound").size(), 3u);
}

TEST_F(AudioPlayback, PointSoundsFallOffFromTheListener) {
    load(kScene);
    const int near = audio->playClipAtPoint("explosion", {1, 0, 0}, 1.0f);
    const int mid = audio->playClipAtPoint("explosion", {31, 0, 0}, 1.0f);
    const int far = audio->playClipAtPoint("explosion", {100, 0, 0}, 1.0f);
    EXPECT_FLOAT_EQ(audio->effectiveVolume(near), 1.0f);
    // At 31 m the sound is 29 m past the 2 m of full volume, half of the 58 m over which it fades,
    // so 0.5; silence begins at 60 m.
    EXPECT_NEAR(audio->effectiveVolume(mid), 1.0f - 29.0f / 58.0f, 1e-4f);
    EXPECT_FLOAT_EQ(audio->effectiveVolume(far), 0.0f);
    // The listener moves: the far one comes into range.
    obj("MainCamera")->transform().setPosition({99, 0, 0});
    // No step runs after the move, so the volume must follow the camera's present position: the
    // two sounds are now 1 m and 98 m away.
    EXPECT_FLOAT_EQ(audio->effectiveVolume(far), 1.0f);
    EXPECT_FLOAT_EQ(audio->effectiveVolume(near), 0.0f);
}

TEST_F(AudioPlayback, MasterMusicAndSoundVolumes) {
    load(kScene);
    auto& car = comp<AudioSource>("Car");
    car.play();
    const int music = audio->playClipAtPoint("pickup", {0, 0, 0});  // a sound at the listener
    audio->setMasterVolume(0.5f);
    audio->setMusicVolume(0.5f);
    audio->setSoundVolume(0.2f);
    // The test holds no id for the radio's voice, so it looks for the one at 0.2. The pickup is at
    // 0.1 and the horn at most at 0.5 x 0.5 x 0.2 = 0.05, so neither falls in the window.
    const int radioVoice = [&] {
        for (int id = 1; id < 10; ++id)
            if (audio->effectiveVolume(id) > 0.19f && audio->effectiveVolume(id) < 0.21f) return id;
        return 0;
    }();
    EXPECT_NE(radioVoice, 0) << "music at 0.8 x 0.5 x 0.5";
    EXPECT_NEAR(audio->effectiveVolume(music), 0.5f * 0.2f, 1e-5f);
    audio->setMasterVolume(0.0f);
    EXPECT_FLOAT_EQ(audio->effectiveVolume(music), 0.0f);
    EXPECT_TRUE(car.isPlaying());  // silent is still playing
    // A volume above 1 is held at 1 rather than amplifying.
    audio->setMasterVolume(7.0f);
    EXPECT_FLOAT_EQ(audio->masterVolume(), 1.0f);
}

TEST(AudioFalloff, LinearBetweenMinAndMax) {
    using platform::AudioSystem;
    EXPECT_FLOAT_EQ(AudioSystem::falloff(0.0f, 2.0f, 10.0f), 1.0f);
    EXPECT_FLOAT_EQ(AudioSystem::falloff(2.0f, 2.0f, 10.0f), 1.0f);
    // (10 - 6) / (10 - 2) = 0.5; the arguments are the distance, the full-volume distance and the
    // silent distance.
    EXPECT_FLOAT_EQ(AudioSystem::falloff(6.0f, 2.0f, 10.0f), 0.5f);
    EXPECT_FLOAT_EQ(AudioSystem::falloff(10.0f, 2.0f, 10.0f), 0.0f);
    EXPECT_FLOAT_EQ(AudioSystem::falloff(50.0f, 2.0f, 10.0f), 0.0f);
}

TEST(ClipSynthesis, EveryClipIsMadeAndAudible) {
    const auto clips = platform::synthesizeAllClips();
    ASSERT_EQ(clips.size(), platform::builtinClipNames().size());
    for (const auto& [name, clip] : clips) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(clip.samples.empty());
        double sum = 0;
        int peak = 0;
        for (auto s : clip.samples) {
            // Summed in double: a few squares near the peak limit of 32000, about 1e9 each, would
            // overflow a 32-bit int.
            sum += double(s) * s;
            peak = std::max(peak, std::abs(int(s)));
        }
        const double rms = std::sqrt(sum / clip.samples.size());
        EXPECT_GT(rms, 500.0);       // not silence
        EXPECT_LE(peak, 32000);      // soft-limited, never clipped
        EXPECT_LT(clip.seconds(), 10.0);
    }
    EXPECT_TRUE(clips.at("engine").loopable);
    EXPECT_TRUE(clips.at("music").loopable);
    EXPECT_FALSE(clips.at("click").loopable);
    EXPECT_GT(clips.at("music").seconds(), 4.0);  // a few bars
    EXPECT_LT(clips.at("click").seconds(), 0.2);
    EXPECT_TRUE(platform::synthesizeClip("kazoo").samples.empty());
}

TEST(ClipSynthesis, LoopsJoinWithoutAJump) {
    for (const char* name : {"engine", "music"}) {
        const auto clip = platform::synthesizeClip(name);
        // When a loop repeats, the last sample is followed by the first, so a large gap here would
        // be heard as a click.
        const int last = clip.samples.back(), first = clip.samples.front();
        EXPECT_LT(std::abs(last - first), 1500) << name;
    }
}

TEST(ClipSynthesis, SameEveryRun) {
    // Two calls in one process must match sample for sample, so the clip may not draw on state
    // that the first call leaves changed.
    EXPECT_EQ(platform::synthesizeClip("explosion").samples, platform::synthesizeClip("explosion").samples);
}

}  // namespace
