// Random: one process-wide generator (main thread only).
#include "platform/core/random.h"

#include <random>
#include <sstream>

namespace platform {

namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}
}  // namespace

void Random::seed(std::uint64_t seed) { generator().seed(seed); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator());
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, std::nextafter(maxInclusive, maxInclusive + 1.0f))(generator());
}

float Random::value() { return range(0.0f, 1.0f); }

std::string Random::state() {
    std::ostringstream out;
    out << generator();
    return out.str();
}

bool Random::restore(const std::string& state) {
    std::istringstream in(state);
    std::mt19937_64 g;
    in >> g;
    if (in.fail()) return false;
    in >> std::ws;
    if (!in.eof()) return false;  // more than one state: not ours
    generator() = g;
    return true;
}

}  // namespace platform
