// The bot's store: the player's saved values read through, its own writes kept apart.
#include <gtest/gtest.h>

#include <vector>

#include "autoplay/scratch_store.h"
#include "platform/store/memory_store.h"

namespace {

// Lays a ScratchStore over a filled MemoryStore and follows reads, writes and a deletion through
// both. Reads fall through to the saved store until the scratch has its own entry for the key.
// Each change is counted and reported to the observer, while the saved store keeps its values.
TEST(ScratchStore, ReadsTheSavedValuesAndNeverWritesThem) {
    platform::MemoryStore saved;
    saved.setInt("Cash", 250);
    saved.setInt("unlockedlevels", 3);
    saved.setFloat("music", 0.5f);
    autoplay::ScratchStore scratch(saved);
    std::vector<std::string> seen;
    scratch.setWriteObserver([&](const platform::StoreWrite& w) { seen.push_back(w.key); });

    EXPECT_EQ(scratch.getInt("Cash"), 250);
    EXPECT_FLOAT_EQ(scratch.getFloat("music"), 0.5f);
    EXPECT_EQ(scratch.getInt("music", -1), -1) << "a float key read as an int is the fallback, as saved";

    scratch.setInt("Cash", 2250);
    scratch.setInt("unlockedlevels", 4);
    scratch.setFloat("sound", 0.25f);
    // The deletion has to be remembered as such: merely having no entry of its own would let the
    // saved 0.5 show through again.
    scratch.deleteKey("music");
    EXPECT_EQ(scratch.getInt("Cash"), 2250);
    EXPECT_EQ(scratch.getInt("unlockedlevels"), 4);
    EXPECT_FLOAT_EQ(scratch.getFloat("sound"), 0.25f);
    EXPECT_FALSE(scratch.hasKey("music"));
    EXPECT_FLOAT_EQ(scratch.getFloat("music", 1.0f), 1.0f);
    // Three sets and one deletion.
    EXPECT_EQ(scratch.changes(), 4u);
    EXPECT_EQ(seen, (std::vector<std::string>{"Cash", "unlockedlevels", "sound", "music"})) << "every write is told";

    EXPECT_EQ(saved.getInt("Cash"), 250) << "the player's store is untouched";
    EXPECT_EQ(saved.getInt("unlockedlevels"), 3);
    EXPECT_TRUE(saved.hasKey("music"));
    EXPECT_FALSE(saved.hasKey("sound"));

    scratch.setFloat("music", 0.75f);
    EXPECT_TRUE(scratch.hasKey("music")) << "written again after its deletion";
    EXPECT_FLOAT_EQ(scratch.getFloat("music"), 0.75f);
}

}  // namespace
