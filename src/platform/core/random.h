// Random: the game's one source of random numbers, seedable for repeatable runs.
#pragma once

#include <cstdint>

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
};

}  // namespace platform
