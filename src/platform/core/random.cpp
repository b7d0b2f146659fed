// Random: one process-wide generator (main thread only).
#include "platform/core/random.h"

#include <cmath>
#include <numbers>
#include <random>
#include <sstream>

namespace platform {

namespace {
// Draws every number from one generator, created on first use with a seed from the system. All the
// functions share it, so each draw shifts what later callers get, and a run repeats only after
// seed() or restore() and with the same order of calls.
std::mt19937_64& generator() {
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}
}  // namespace

void Random::seed(std::uint64_t seed) { generator().seed(seed); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the - 1: range(0, 3) gives 0, 1 or 2.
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
    // Parsed into a local generator, so bad text leaves the shared one untouched.
    std::mt19937_64 g;
    in >> g;
    if (in.fail()) return false;
    in >> std::ws;
    if (!in.eof()) return false;  // more than one state: not ours
    generator() = g;
    return true;
}

glm::quat Random::rotationUniform() {
    // Shoemake's method: three uniform numbers give a unit quaternion uniform over the sphere.
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double u1 = u(generator()), u2 = u(generator()), u3 = u(generator());
    // The squares of a and b add up to 1, which gives the quaternion unit length: u1 = 0.25 makes
    // them 0.75 and 0.25.
    const double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    const double t2 = 2.0 * std::numbers::pi * u2, t3 = 2.0 * std::numbers::pi * u3;
    return glm::normalize(glm::quat(static_cast<float>(b * std::cos(t3)), static_cast<float>(a * std::sin(t2)),
                                    static_cast<float>(a * std::cos(t2)), static_cast<float>(b * std::sin(t3))));
}

}  // namespace platform
