// GameTime: frame deltas, the fixed-step accumulator and the time scale.
#include "platform/core/game_time.h"

#include <algorithm>
#include <cmath>

namespace platform {

void GameTime::setTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0.0) scale = 0.0;
    timeScale_ = scale;
}

int GameTime::beginFrame(double realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds < 0.0) realSeconds = 0.0;
    ++frameCount_;
    realTime_ += realSeconds;
    unscaledDelta_ = std::min(realSeconds, kMaxFrameTime);
    delta_ = unscaledDelta_ * timeScale_;
    gameTime_ += delta_;
    accumulator_ += delta_;
    // A small tolerance keeps 1/50 s frames from drifting into an extra or a missing step.
    int steps = 0;
    while (accumulator_ + 1e-9 >= kFixedStep) {
        accumulator_ -= kFixedStep;
        ++steps;
    }
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    return steps;
}

void GameTime::beginPhysicsStep() {
    inPhysicsStep_ = true;
    fixedTime_ += kFixedStep;
}

void GameTime::endPhysicsStep() { inPhysicsStep_ = false; }

}  // namespace platform
