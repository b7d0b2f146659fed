// Random: the game's one source of random numbers, seedable for repeatable runs.
#pragma once

#include <cstdint>
#include <string>

#include <glm/gtc/quaternion.hpp>

namespace platform {

class Random {
public:
    static void seed(std::uint64_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    static float value();  // in [0, 1]
    // A rotation drawn uniformly over all orientations.
    static glm::quat rotationUniform();

    // The generator's whole state as text, and setting it back (a recording's checkpoint);
    // false, leaving the generator as it was, when the text is not such a state.
    static std::string state();
    static bool restore(const std::string& state);
};

}  // namespace platform
