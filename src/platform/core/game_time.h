// GameTime: the one clock of the game. Game time runs at the global time scale;
// real time does not. Frame time is capped so a stall cannot explode physics.
#pragma once

#include <cstdint>

namespace platform {

class GameTime {
public:
    static constexpr double kFixedStep = 0.02;     // physics step, seconds of game time
    static constexpr double kMaxFrameTime = 0.333;  // cap on one frame's time

    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale);  // clamped to >= 0

    // Seconds of the current frame: scaled (game) and unscaled (real). Inside a physics
    // step deltaTime() is the fixed step.
    double deltaTime() const { return inPhysicsStep_ ? kFixedStep : delta_; }
    double unscaledDeltaTime() const { return unscaledDelta_; }
    double fixedDeltaTime() const { return kFixedStep; }

    double time() const { return gameTime_; }                 // game seconds since start
    double fixedTime() const { return fixedTime_; }           // game time of the last physics step
    double realTime() const { return realTime_; }             // real seconds since start
    std::uint64_t frameCount() const { return frameCount_; }  // frames begun
    bool inPhysicsStep() const { return inPhysicsStep_; }

    // Every number of the clock, to save in a checkpoint and set back exactly.
    struct Snapshot {
        double timeScale = 1.0, delta = 0.0, unscaledDelta = 0.0, gameTime = 0.0, fixedTime = 0.0, realTime = 0.0, accumulator = 0.0;
        std::uint64_t frameCount = 0;
    };
    Snapshot snapshot() const {
        return {timeScale_, delta_, unscaledDelta_, gameTime_, fixedTime_, realTime_, accumulator_, frameCount_};
    }
    void restore(const Snapshot& s) {
        timeScale_ = s.timeScale;
        delta_ = s.delta;
        unscaledDelta_ = s.unscaledDelta;
        gameTime_ = s.gameTime;
        fixedTime_ = s.fixedTime;
        realTime_ = s.realTime;
        accumulator_ = s.accumulator;
        frameCount_ = s.frameCount;
        inPhysicsStep_ = false;
    }

    // Engine side: start a frame that took realSeconds; returns physics steps now due.
    int beginFrame(double realSeconds);
    void beginPhysicsStep();
    void endPhysicsStep();

private:
    double timeScale_ = 1.0;
    double delta_ = 0.0;
    double unscaledDelta_ = 0.0;
    double gameTime_ = 0.0;
    double fixedTime_ = 0.0;
    double realTime_ = 0.0;
    double accumulator_ = 0.0;
    std::uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace platform
