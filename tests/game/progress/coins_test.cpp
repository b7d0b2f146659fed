// Coin sums held at the int limits, and "Cash" changed through them.
#include <gtest/gtest.h>

#include <limits>

#include "progress/coins.h"
#include "progress/savedkeys.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace {

// Checks that coin sums stop at the int limits instead of wrapping, first on coins::add and
// coins::subtract alone, then through savedkeys::addCash and spendCash on the stored "Cash".
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

struct Sum {
    const char* label;
    int total;
    int amount;
    int sum;         // coins::add
    int difference;  // coins::subtract
};

// Lets GoogleTest print a failing case by its label instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const Sum& s) { return os << s.label; }

class CoinSums : public ::testing::TestWithParam<Sum> {};

TEST_P(CoinSums, AddAndSubtractStopAtTheIntLimits) {
    const Sum s = GetParam();
    EXPECT_EQ(coins::add(s.total, s.amount), s.sum);
    EXPECT_EQ(coins::subtract(s.total, s.amount), s.difference);
}

// kMin has no positive counterpart in int, so subtracting it is the hard case: -5 - kMin is kMax -
// 4 and still fits, while 100 - kMin would be kMax + 101 and stops at kMax. Adding the two limits
// gives -1 without any stop.
INSTANTIATE_TEST_SUITE_P(
    Table, CoinSums,
    ::testing::Values(Sum{"nothing", 0, 0, 0, 0},                                      //
                      Sum{"an ordinary reward or price", 250, 1000, 1250, -750},       //
                      Sum{"landing exactly on the top", kMax - 1000, 1000, kMax, kMax - 2000},
                      Sum{"one past the top", kMax - 999, 1000, kMax, kMax - 1999},    //
                      Sum{"the top twice", kMax, kMax, kMax, 0},                       //
                      Sum{"one more at the top", kMax, 1, kMax, kMax - 1},             //
                      Sum{"one less at the bottom", kMin, -1, kMin, kMin + 1},         //
                      Sum{"minus the bottom only just fits", -5, kMin, kMin, kMax - 4},
                      Sum{"minus the bottom past the top", 100, kMin, kMin + 100, kMax},
                      Sum{"the bottom and the top", kMin, kMax, -1, kMin},             //
                      Sum{"the top and the bottom", kMax, kMin, -1, kMax}),
    testsupport::NameFromLabel());

class CashKey : public testsupport::EngineFixture {};

TEST_F(CashKey, AddAndSpendGoThroughTheSavedBalance) {
    savedkeys::addCash(1000);
    EXPECT_EQ(store.getInt("Cash"), 1000);
    savedkeys::spendCash(300);
    EXPECT_EQ(store.getInt("Cash"), 700);
    // Ten below the top, so the next 1000 coins pass the limit.
    store.setInt("Cash", kMax - 10);
    savedkeys::addCash(1000);
    EXPECT_EQ(store.getInt("Cash"), kMax) << "a reward near the top fills it instead of wrapping negative";
    savedkeys::addCash(1000);
    EXPECT_EQ(store.getInt("Cash"), kMax);
    store.setInt("Cash", 100);
    // Spending a negative amount adds to the balance; 100 - kMin is past the top, so the balance
    // stops at kMax.
    savedkeys::spendCash(kMin);
    EXPECT_EQ(store.getInt("Cash"), kMax);
}

}  // namespace
