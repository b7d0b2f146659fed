// Random: repeatable with a seed, ranges within their bounds, rotations spread over every orientation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/random.h"

using platform::Random;

namespace {

TEST(Random, ASeedRepeatsTheSameDraws) {
    Random::seed(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::range(0, 1000));
    const glm::quat q1 = Random::rotationUniform();
    Random::seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::range(0, 1000), first[static_cast<std::size_t>(i)]);
    const glm::quat q2 = Random::rotationUniform();
    EXPECT_EQ(q1, q2);
}

TEST(Random, IntegerRangesLeaveOutTheirTop) {
    Random::seed(1);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::range(100, 2000);
        ASSERT_GE(v, 100);
        ASSERT_LT(v, 2000);
        sawLow |= v < 150;
        sawHigh |= v > 1950;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
    EXPECT_EQ(Random::range(5, 5), 5);  // an empty range gives its start
}

TEST(Random, UniformRotationsAreUnitAndCoverTheSphere) {
    Random::seed(9);
    constexpr int kDraws = 20000;
    glm::vec3 meanForward{0.0f};
    glm::vec4 meanSquares{0.0f};
    int octants[8] = {};
    for (int i = 0; i < kDraws; ++i) {
        const glm::quat q = Random::rotationUniform();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        const glm::vec3 f = q * glm::vec3(0, 0, 1);
        meanForward += f / float(kDraws);
        meanSquares += glm::vec4(q.w * q.w, q.x * q.x, q.y * q.y, q.z * q.z) / float(kDraws);
        ++octants[(f.x > 0) + 2 * (f.y > 0) + 4 * (f.z > 0)];
    }
    // Uniform orientations point their forward axis evenly everywhere: no favoured side.
    EXPECT_LT(glm::length(meanForward), 0.03f);
    for (int n : octants) EXPECT_NEAR(n, kDraws / 8, kDraws / 8 / 10);
    // Uniform over the quaternion sphere: each component's mean square is a quarter (a
    // spread of axes alone would let the turn angle cluster).
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(meanSquares[c], 0.25f, 0.01f) << c;
}

}  // namespace
