// FrameStats: the frame times of a run, summed up at its end (--frame-stats): median frame
// rate and the 99th percentile frame, after the first frames (loading, shader compiles).
#pragma once

#include <string>
#include <vector>

namespace app {

class FrameStats {
public:
    explicit FrameStats(int skipFrames = 120) : skip_(skipFrames) {}
    void add(double seconds);
    // "frames 1080 after 120: median 76.2 fps (13.1 ms), p99 15.8 ms, worst 21.0 ms"
    std::string summary() const;

private:
    int skip_;
    int seen_ = 0;
    std::vector<double> ms_;
};

}  // namespace app
