// Coin arithmetic that never wraps.
#include "progress/coins.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace coins {
namespace {

// Two ints always add or subtract exactly in 64 bits; only the result needs holding to int.
int clampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int add(int total, int amount) { return clampToInt(std::int64_t{total} + amount); }

int subtract(int total, int amount) { return clampToInt(std::int64_t{total} - amount); }

}  // namespace coins
