// FrameStats: percentiles of the kept frame times.
#include "app/frame_stats.h"

#include <algorithm>
#include <cstdio>

namespace app {

void FrameStats::add(double seconds) {
    // With skip_ at 120, calls 1 to 120 are dropped and call 121 is the first kept.
    if (seen_++ < skip_) return;
    ms_.push_back(seconds * 1000.0);
}

std::string FrameStats::summary() const {
    if (ms_.empty()) return "frames: none after the first " + std::to_string(skip_);
    std::vector<double> s = ms_;
    std::sort(s.begin(), s.end());
    // Truncates q * size to an index, capped at the last entry: of 1080 frames the median is
    // s[540] and p99 is s[1069].
    const auto at = [&](double q) { return s[std::min(s.size() - 1, static_cast<std::size_t>(q * static_cast<double>(s.size())))]; };
    const double median = at(0.5);
    char buf[160];
    std::snprintf(buf, sizeof buf, "frames %zu after %d: median %.1f fps (%.2f ms), p99 %.2f ms, worst %.2f ms", s.size(), skip_,
                  1000.0 / median, median, at(0.99), s.back());
    return buf;
}

}  // namespace app
