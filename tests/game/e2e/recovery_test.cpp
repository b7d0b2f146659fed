// Recovery on the real gameplay scene, headless from an input script: the car's Reset key
// held for a second rights it on a road, a second hold at once waits out the cooldown, and
// the flying car resets the same way; a short press resets nothing.
#include "level_run.h"

namespace {

class Recovery : public e2e::LevelRun {};

TEST_F(Recovery, HoldingResetRightsTheCarAndTheFlyingCarOnARoad) {
    const e2e::TraceRun r = play("0.2 key return down\n0.3 key return up\n"
                                 "0.5 axis Vertical 1\n2.0 axis Vertical 0\n"
                                 "2.5 key q down\n2.8 key q up\n"      // too short
                                 "3.0 key q down\n4.2 key q up\n"      // a reset
                                 "4.5 key q down\n5.7 key q up\n"      // within the cooldown
                                 "6.0 key f down\n6.1 key f up\n"      // the flying car
                                 "6.5 key q down\n7.7 key q up\n"      // its own reset
                                 "8.5 quit\n",
                                 60 * 9, 3);
    std::vector<nlohmann::json> resets;
    for (const auto& j : r.lines)
        if (j["kind"] == "vehicle_reset") resets.push_back(j);
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_EQ(resets[0]["vehicle"], "/Player/car");
    EXPECT_NEAR(resets[0]["game_time"].get<double>(), 4.0, 0.05) << "a second after the key went down";
    EXPECT_EQ(resets[1]["vehicle"], "/Player/flyingcar");
    EXPECT_NEAR(resets[1]["game_time"].get<double>(), 7.5, 0.05);
    for (const auto& j : resets) EXPECT_NE(j["road"], "") << "set down on a road";
}

}  // namespace
