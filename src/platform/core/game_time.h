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
