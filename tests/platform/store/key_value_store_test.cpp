// The kind rules and write reports every store implementation shares.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>

#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/temp_dir.h"
#include "support/case_names.h"

namespace platform {
namespace {

using testing::TempDir;

// Runs one set of tests against both store implementations, so code written against KeyValueStore
// can use either. The parameter carries a label for the test name and a maker; SetUp calls the
// maker with the fixture's folder before each test body, so every case starts from a new store.
// The bodies use only the shared interface, and anything special to one implementation stays in
// its maker at the end.
struct StoreMaker {
    const char* label;
    std::function<std::unique_ptr<KeyValueStore>(const TempDir&)> make;
};

class StoreContract : public ::testing::TestWithParam<StoreMaker> {
protected:
    void SetUp() override { store = GetParam().make(dir); }
    // Declared before store, because members are destroyed in reverse order: the store closes
    // while its folder object still exists.
    TempDir dir;
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(StoreContract, MissingKeysGiveTheFallback) {
    EXPECT_FALSE(store->hasKey("coins"));
    EXPECT_EQ(store->getInt("coins"), 0);
    EXPECT_EQ(store->getInt("coins", 7), 7);
    EXPECT_EQ(store->getFloat("volume"), 0.0f);
    EXPECT_EQ(store->getFloat("volume", 0.8f), 0.8f);
}

TEST_P(StoreContract, IntsAndFloatsRoundTrip) {
    const struct {
        const char* key;
        int value;
    } ints[] = {{"zero", 0}, {"coins", 1250}, {"neg", -3}, {"max", INT_MAX}, {"min", INT_MIN}};
    for (const auto& c : ints) store->setInt(c.key, c.value);
    for (const auto& c : ints) {
        EXPECT_TRUE(store->hasKey(c.key)) << c.key;
        // The fallback 99 is in no row above, so a lost key or one of the wrong kind cannot pass
        // as its value.
        EXPECT_EQ(store->getInt(c.key, 99), c.value) << c.key;
    }
    const struct {
        const char* key;
        float value;
    } floats[] = {{"volume", 0.3f}, {"tiny", 1e-30f}, {"negf", -2.5f}, {"big", 3.0e38f}};
    // Exact comparison is right here: a float widened to double and narrowed again keeps its bits,
    // so even 0.3f must come back equal.
    for (const auto& c : floats) store->setFloat(c.key, c.value);
    for (const auto& c : floats) EXPECT_EQ(store->getFloat(c.key, 99.0f), c.value) << c.key;
}

TEST_P(StoreContract, KindsAreSeparatePerKey) {
    store->setFloat("speed", 1.5f);
    EXPECT_EQ(store->getInt("speed", -1), -1) << "a float key reads as missing through getInt";
    EXPECT_EQ(store->getFloat("speed"), 1.5f);

    store->setInt("speed", 4);  // an int over a float replaces it
    EXPECT_EQ(store->getInt("speed"), 4);
    EXPECT_EQ(store->getFloat("speed", -1.0f), -1.0f);

    store->setFloat("speed", 2.0f);  // and the other way
    EXPECT_EQ(store->getFloat("speed"), 2.0f);
    EXPECT_EQ(store->getInt("speed", -1), -1);
    EXPECT_TRUE(store->hasKey("speed"));
}

TEST_P(StoreContract, OverwriteAndDelete) {
    store->setInt("level", 3);
    store->setInt("level", 4);
    EXPECT_EQ(store->getInt("level"), 4);
    store->deleteKey("level");
    EXPECT_FALSE(store->hasKey("level"));
    EXPECT_EQ(store->getInt("level", -1), -1);
    store->deleteKey("never-there");  // harmless
    EXPECT_FALSE(store->hasKey("never-there"));
}

TEST_P(StoreContract, ObserverSeesEveryWriteInOrder) {
    std::vector<StoreWrite> seen;
    store->setWriteObserver([&](const StoreWrite& w) { seen.push_back(w); });
    store->setInt("coins", 10);
    store->setFloat("volume", 0.5f);
    store->deleteKey("coins");
    // This asks for an int under a float key, so it gives the fallback, and even such a miss must
    // not be reported.
    store->getInt("volume");  // reads are not writes
    store->hasKey("volume");
    // Stops the test here on a wrong count, since the lines below index seen[0] to seen[2].
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].key, "coins");
    EXPECT_EQ(seen[0].kind, StoreValueKind::Int);
    EXPECT_EQ(seen[0].intValue, 10);
    EXPECT_EQ(seen[1].key, "volume");
    EXPECT_EQ(seen[1].kind, StoreValueKind::Float);
    EXPECT_EQ(seen[1].floatValue, 0.5f);
    EXPECT_EQ(seen[2].key, "coins");
    EXPECT_EQ(seen[2].kind, StoreValueKind::Deleted);

    // A null observer turns reporting off: the write of 11 leaves the count at 3.
    store->setWriteObserver(nullptr);
    store->setInt("coins", 11);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_P(StoreContract, ObserverRunsAfterTheValueIsStored) {
    int seenValue = -1;
    // The observer reads back through the store that is calling it. The result tells the failures
    // apart: -1 means it never ran, -2 that it ran before the value was visible, 5 that the order
    // is right.
    store->setWriteObserver([&](const StoreWrite& w) { seenValue = store->getInt(w.key, -2); });
    store->setInt("Gun", 5);
    EXPECT_EQ(seenValue, 5);
}

TEST_P(StoreContract, KeysAreExactStrings) {
    store->setInt("Level", 1);
    store->setInt("level", 2);
    // The empty string is an ordinary key, not a missing one.
    store->setInt("", 3);
    store->setInt("with space/and:colon", 4);
    EXPECT_EQ(store->getInt("Level"), 1);
    EXPECT_EQ(store->getInt("level"), 2);
    EXPECT_EQ(store->getInt(""), 3);
    EXPECT_EQ(store->getInt("with space/and:colon"), 4);
    EXPECT_FALSE(store->hasKey("LEVEL"));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreContract,
    ::testing::Values(StoreMaker{"Memory", [](const TempDir&) { return std::make_unique<MemoryStore>(); }},
                      StoreMaker{"Sqlite",
                                 [](const TempDir& d) -> std::unique_ptr<KeyValueStore> {
                                     std::string notice;
                                     auto s = SqliteStore::open(d.path(), &notice);
                                     EXPECT_TRUE(notice.empty()) << notice;
                                     // An open that cannot use the file falls back to memory, and
                                     // the contract would then pass without testing the file at
                                     // all.
                                     EXPECT_TRUE(s->persistent());
                                     return s;
                                 }}),
    testsupport::NameFromLabel());

}  // namespace
}  // namespace platform
