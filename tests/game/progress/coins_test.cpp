// Coin sums held at the int limits, and "Cash" changed through them.
#include <gtest/gtest.h>

#include <limits>

#include "progress/coins.h"
#include "progress/savedkeys.h"
#include "support/engine_fixture.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

struct Sum {
    int total;
    int amount;
    int sum;         // coins::add
    int difference;  // coins::subtract
};

std::ostream& operator<<(std::ostream& os, const Sum& s) { return os << s.total << " and " << s.amount; }

class CoinSums : public ::testing::TestWithParam<Sum> {};

TEST_P(CoinSums, AddAndSubtractStopAtTheIntLimits) {
    const Sum s = GetParam();
    EXPECT_EQ(coins::add(s.total, s.amount), s.sum);
    EXPECT_EQ(coins::subtract(s.total, s.amount), s.difference);
}

INSTANTIATE_TEST_SUITE_P(Table, CoinSums,
                         ::testing::Values(Sum{0, 0, 0, 0},                           //
                                           Sum{250, 1000, 1250, -750},                 // ordinary reward / price
                                           Sum{kMax - 1000, 1000, kMax, kMax - 2000},  // lands exactly on the top
                                           Sum{kMax - 999, 1000, kMax, kMax - 1999},   // one past it
                                           Sum{kMax, kMax, kMax, 0},                   //
                                           Sum{kMax, 1, kMax, kMax - 1},               //
                                           Sum{kMin, -1, kMin, kMin + 1},              // the bottom holds too
                                           Sum{-5, kMin, kMin, kMax - 4},              // -5 - kMin only just fits
                                           Sum{100, kMin, kMin + 100, kMax},           //
                                           Sum{kMin, kMax, -1, kMin},                  //
                                           Sum{kMax, kMin, -1, kMax}));

class CashKey : public testsupport::EngineFixture {};

TEST_F(CashKey, AddAndSpendGoThroughTheSavedBalance) {
    savedkeys::addCash(1000);
    EXPECT_EQ(store.getInt("Cash"), 1000);
    savedkeys::spendCash(300);
    EXPECT_EQ(store.getInt("Cash"), 700);
    store.setInt("Cash", kMax - 10);
    savedkeys::addCash(1000);
    EXPECT_EQ(store.getInt("Cash"), kMax) << "a reward near the top fills it instead of wrapping negative";
    savedkeys::addCash(1000);
    EXPECT_EQ(store.getInt("Cash"), kMax);
    store.setInt("Cash", 100);
    savedkeys::spendCash(kMin);
    EXPECT_EQ(store.getInt("Cash"), kMax);
}

}  // namespace
