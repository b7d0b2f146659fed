// Level records: stars by time, the best time and stars under their own keys ("besttime" /
// "stars" + level), written only when a win improves them and never touching another key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/levelrecords.h"
#include "progress/savedkeys.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace {

// Checks the record kept for each level: how its keys are named, how many stars a time earns, what
// a win writes, how odd saved values read back and how a time is printed. recordWin() ties these
// together, since it rates the win with starsFor(), compares it with the saved values and writes
// just the keys that improve. The time and the stars are judged separately, so one can be written
// without the other.
TEST(LevelRecordKeys, ArePrefixAndDecimalLevel) {
    EXPECT_EQ(savedkeys::besttime(1), "besttime1");
    EXPECT_EQ(savedkeys::besttime(40), "besttime40");
    EXPECT_EQ(savedkeys::stars(7), "stars7");
}

struct StarCase {
    const char* label;
    double seconds;
    double limit;
    int stars;
};

class StarsByTime : public ::testing::TestWithParam<StarCase> {};

TEST_P(StarsByTime, HalfTheLimitForThreeThreeQuartersForTwo) {
    const StarCase c = GetParam();
    EXPECT_EQ(levelrecords::starsFor(c.seconds, c.limit), c.stars);
}

INSTANTIATE_TEST_SUITE_P(Progress, StarsByTime,
                         ::testing::Values(StarCase{"well inside half", 20, 130, 3}, StarCase{"exactly half", 65, 130, 3},
                                           StarCase{"just over half", 65.1, 130, 2},
                                           StarCase{"exactly three quarters", 97.5, 130, 2},
                                           StarCase{"just over three quarters", 97.6, 130, 1},
                                           StarCase{"at the limit", 130, 130, 1},
                                           StarCase{"no known limit", 10, 0, 1}),
                         testsupport::NameFromLabel());

struct WinCase {
    const char* label;
    int savedBestMs;   // 0: none saved
    int savedStars;    // 0: none saved
    double seconds;    // the new win, on a 200 s level
    int bestMsAfter;
    int starsAfter;
    bool newBest;
    // An empty list means the win must leave the store alone.
    std::vector<std::string> written;  // keys the win writes, in order
};

class RecordWin : public testsupport::EngineFixture, public ::testing::WithParamInterface<WinCase> {};

TEST_P(RecordWin, KeepsTheBestTimeAndTheMostStars) {
    const WinCase c = GetParam();
    store.setInt("Cash", 900);
    store.setInt("unlockedlevels", 4);
    // A 0 in the table leaves the key out of the store altogether, so the first win meets a level
    // with no record.
    if (c.savedBestMs) store.setInt("besttime4", c.savedBestMs);
    if (c.savedStars) store.setInt("stars4", c.savedStars);
    std::vector<std::string> written;
    // Set after the values above are stored, so the list holds only the keys recordWin() writes,
    // in their order.
    store.setWriteObserver([&](const platform::StoreWrite& w) { written.push_back(w.key); });

    const levelrecords::Win win = levelrecords::recordWin(4, c.seconds, 200.0);

    // This is what the new win earned, not the saved count: 140 s on a 200 s level earns two stars
    // even where three stay saved.
    EXPECT_EQ(win.stars, levelrecords::starsFor(c.seconds, 200.0));
    EXPECT_EQ(win.bestMs, c.bestMsAfter);
    EXPECT_EQ(win.newBest, c.newBest);
    EXPECT_EQ(levelrecords::bestTimeMs(4), c.bestMsAfter);
    EXPECT_EQ(levelrecords::stars(4), c.starsAfter);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(store.getInt("Cash"), 900) << "existing keys are never touched";
    EXPECT_EQ(store.getInt("unlockedlevels"), 4);
    EXPECT_FALSE(store.hasKey("besttime3") || store.hasKey("stars3") || store.hasKey("besttime5")) << "only this level's keys";
}

// On a 200 s level three stars reach to 100 s and two to 150 s. The 140 s win cannot beat 60000
// ms, but with no stars saved its two are an improvement, so stars4 is written alone. A time of
// 60.0 s equals the saved 60000 ms and writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Progress, RecordWin,
    ::testing::Values(WinCase{"first win", 0, 0, 42.25, 42250, 3, true, {"besttime4", "stars4"}},
                      WinCase{"faster win with more stars", 160000, 1, 90.0, 90000, 3, true, {"besttime4", "stars4"}},
                      WinCase{"faster win with the same stars", 60000, 3, 55.5, 55500, 3, true, {"besttime4"}},
                      WinCase{"slower win", 60000, 3, 140.0, 60000, 3, false, {}},
                      WinCase{"slower win than an edited best with no stars", 60000, 0, 140.0, 60000, 2, false, {"stars4"}},
                      WinCase{"equal time is not a new best", 60000, 3, 60.0, 60000, 3, false, {}}),
    testsupport::NameFromLabel());

struct ReadCase {
    const char* label;
    int savedBest;
    int savedStars;
    int best;
    int stars;
};

class EditedRecords : public testsupport::EngineFixture, public ::testing::WithParamInterface<ReadCase> {};

// A saved value that makes no sense counts as no record: a negative time or star count reads as 0,
// and so does a count of four stars. Each key is judged alone, so the time of 1000 ms beside those
// four stars is still read.
TEST_P(EditedRecords, ReadAsNoneOutsideTheirRange) {
    const ReadCase c = GetParam();
    store.setInt("besttime9", c.savedBest);
    store.setInt("stars9", c.savedStars);
    EXPECT_EQ(levelrecords::bestTimeMs(9), c.best);
    EXPECT_EQ(levelrecords::stars(9), c.stars);
}

INSTANTIATE_TEST_SUITE_P(Progress, EditedRecords,
                         ::testing::Values(ReadCase{"in range", 61500, 2, 61500, 2}, ReadCase{"negative", -5, -1, 0, 0},
                                           ReadCase{"too many stars", 1000, 4, 1000, 0}, ReadCase{"zero", 0, 0, 0, 0}),
                         testsupport::NameFromLabel());

struct TimeCase {
    const char* label;
    int ms;
    const char* text;
};

class TimeText : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeText, MinutesSecondsAndTenths) {
    EXPECT_EQ(levelrecords::timeText(GetParam().ms), GetParam().text);
}

// Rounding to tenths comes before the split into minutes: 119960 ms is 1199.6 tenths, rounds to
// 1200 and prints 2:00.0, where splitting first could give 1:60.0. A half rounds up, so 42250 ms
// prints 0:42.3.
INSTANTIATE_TEST_SUITE_P(Progress, TimeText,
                         ::testing::Values(TimeCase{"zero", 0, "0:00.0"}, TimeCase{"rounds to tenths", 42250, "0:42.3"},
                                           TimeCase{"a minute and more", 65340, "1:05.3"},
                                           TimeCase{"rounds up into the next minute", 119960, "2:00.0"},
                                           TimeCase{"ten minutes", 600000, "10:00.0"}),
                         testsupport::NameFromLabel());

}  // namespace
