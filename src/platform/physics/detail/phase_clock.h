// Private to the physics backend: the wall time between the parts of a step.
#pragma once

#include <chrono>

namespace platform::detail {

class PhaseClock {
public:
    PhaseClock() : last_(std::chrono::steady_clock::now()) {}
    // Microseconds since the clock was made or last asked.
    double lap() {
        const auto now = std::chrono::steady_clock::now();
        const double us = std::chrono::duration<double, std::micro>(now - last_).count();
        last_ = now;
        return us;
    }

private:
    std::chrono::steady_clock::time_point last_;
};

}  // namespace platform::detail
