// --frame-stats: the median frame rate and the 99th percentile frame of a run, without its
// first frames.
#include <gtest/gtest.h>

#include "app/frame_stats.h"

namespace {

TEST(FrameStats, MedianRateAndSlowFramesAfterTheFirstOnes) {
    app::FrameStats stats(2);
    stats.add(1.0);  // loading: left out
    stats.add(1.0);
    for (int i = 0; i < 98; ++i) stats.add(0.010);
    stats.add(0.030);
    stats.add(0.040);
    const std::string s = stats.summary();
    EXPECT_NE(s.find("frames 100 after 2"), std::string::npos) << s;
    EXPECT_NE(s.find("median 100.0 fps (10.00 ms)"), std::string::npos) << s;
    EXPECT_NE(s.find("p99 40.00 ms"), std::string::npos) << s;
    EXPECT_NE(s.find("worst 40.00 ms"), std::string::npos) << s;
}

TEST(FrameStats, SaysSoWhenNoFrameWasKept) {
    app::FrameStats stats(5);
    stats.add(0.01);
    EXPECT_NE(stats.summary().find("none"), std::string::npos);
}

}  // namespace
