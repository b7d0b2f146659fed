// playhorn: each press a one-shot of its own at 0.7 of the source's volume, overlapping.
#include <gtest/gtest.h>

#include "combat/playhorn.h"
#include "game/combat/prop_fixture.h"

using namespace platform;
using proptest::json;

namespace {

class PlayHorn : public proptest::PropFixture {
protected:
    // Callers pass only the horn's fields and the type is filled in here. The source's volume of
    // 0.5 is what the expected loudness is worked out from.
    void build(json horn) {
        json car = proptest::at("Car");
        horn["type"] = "playhorn";
        car["components"] = json::array({{{"type", "AudioSource"}, {"volume", 0.5}}, horn});
        load(json{{"objects", json::array({car})}}.dump());
        step();
    }
};

TEST_F(PlayHorn, EachPressIsAnOverlappingOneShotAtSevenTenths) {
    build({{"impact", "horn"}, {"horn1", "#Car"}});
    auto& horn = comp<playhorn>("Car");
    horn.playhorn1();
    step(12);  // 0.2 s: the 0.7 s horn still sounds
    horn.playhorn1();
    step(12);
    horn.playhorn1();
    // The third press comes 0.4 s after the first, inside the 0.7 s the horn lasts, so all three
    // must still sound.
    EXPECT_EQ(audio->playingCount(), 3) << "a press never cuts the one before it off";
    EXPECT_FALSE(comp<AudioSource>("Car").isPlaying()) << "the source's own clip is left alone";
    const auto sounds = traced("sound");
    ASSERT_EQ(sounds.size(), 3u);
    for (const json& s : sounds) {
        EXPECT_EQ(s["clip"], "horn");
        EXPECT_EQ(s["mode"], "oneshot");
        EXPECT_EQ(s["source"], "Car");
        EXPECT_NEAR(s["volume"].get<double>(), 0.5 * 0.7, 1e-6);
    }
    // By now the second press has sounded for 0.6 s and the third for 0.4 s, both short of 0.7 s,
    // so two remain.
    step(24);  // 0.8 s after the first press
    EXPECT_EQ(audio->playingCount(), 2) << "the first horn ended on its own";
}

TEST_F(PlayHorn, WithoutASourceItSaysSoAndSoundsNothing) {
    // Car still carries an AudioSource here; only the horn1 reference is absent, so the silence
    // shows that the horn does not fall back on its neighbour.
    build({{"impact", "horn"}});
    comp<playhorn>("Car").playhorn1();
    EXPECT_EQ(audio->playingCount(), 0);
    EXPECT_TRUE(traced("sound").empty());
    EXPECT_EQ(warningsFrom("playhorn"), 1);
}

}  // namespace
