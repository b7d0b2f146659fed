// Coin arithmetic that never wraps: a balance near the int limits stops at the limit.
#pragma once

namespace coins {

// total + amount, held at the largest (or smallest) int instead of overflowing.
int add(int total, int amount);
// total - amount, held at the int limits the same way.
int subtract(int total, int amount);

}  // namespace coins
