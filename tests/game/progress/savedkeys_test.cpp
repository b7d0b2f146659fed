// Saved keys: names, defaults and the "costgun" + index rule.
#include <gtest/gtest.h>

#include "progress/savedkeys.h"
#include "support/engine_fixture.h"

namespace {

// Checks the savedkeys helpers against the store behind them: what they return when nothing is
// saved, how a gun's key is built from its index, and that writes arrive under the literal names.
class SavedKeys : public testsupport::EngineFixture {};

TEST_F(SavedKeys, FreshStoreDefaults) {
    for (auto key : {savedkeys::Cash, savedkeys::unlockedlevels, savedkeys::selectedlevel, savedkeys::Gun, savedkeys::firsttime,
                     savedkeys::Consent})
        EXPECT_EQ(savedkeys::getInt(key), 0) << key;
    // Volumes default to full, unlike the integer keys, so a new player is not met with silence.
    EXPECT_FLOAT_EQ(savedkeys::getVolume(savedkeys::music), 1.0f);
    EXPECT_FLOAT_EQ(savedkeys::getVolume(savedkeys::sound), 1.0f);
}

TEST_F(SavedKeys, CostgunIsThePrefixAndTheDecimalIndex) {
    EXPECT_EQ(savedkeys::costgun(0), "costgun0");
    EXPECT_EQ(savedkeys::costgun(2), "costgun2");
    EXPECT_EQ(savedkeys::costgun(12), "costgun12");
}

TEST_F(SavedKeys, WritesLandInTheStoreUnderTheExactNames) {
    savedkeys::setInt(savedkeys::Cash, 1500);
    savedkeys::setInt(savedkeys::costgun(1), 1);
    savedkeys::setVolume(savedkeys::music, 0.25f);
    EXPECT_EQ(store.getInt("Cash"), 1500);
    EXPECT_EQ(store.getInt("costgun1"), 1);
    // The fallback of 1.0 differs from the 0.25 written, so a missing key would show.
    EXPECT_FLOAT_EQ(store.getFloat("music", 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(savedkeys::getVolume(savedkeys::sound), 1.0f) << "the other volume keeps its default";
}

}  // namespace
