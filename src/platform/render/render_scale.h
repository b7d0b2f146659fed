// RenderScaleController: picks the 3D resolution scale from measured frame times so a
// slow machine (llvmpipe on two cores) keeps its frame rate; the UI is always drawn at
// full resolution. Shading cost follows the pixel count, i.e. the square of the scale.
#pragma once

#include <array>

namespace platform {

struct RenderScaleSettings {
    float targetFps = 60.0f;  // the rate the scale is chosen for
    float minScale = 0.6f;    // never below this: lower looks blocky at 720p
    float maxScale = 1.0f;
    int windowFrames = 20;    // frames averaged before each decision
};

class RenderScaleController {
public:
    // The steps the scale moves between, largest first.
    static constexpr std::array<float, 6> kSteps{1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f};

    explicit RenderScaleController(RenderScaleSettings settings = {});

    // Feeds the wall time of one whole frame; frameRateCap (0: none) raises the budget
    // when the game caps itself below the target. Returns the scale for the next frame.
    float update(double frameSeconds, int frameRateCap = 0);
    // The scale frames are drawn at now.
    float scale() const { return scale_; }
    // Starts again at `scale` (clamped to the settings), forgetting the measured frames.
    void reset(float scale);
    const RenderScaleSettings& settings() const { return settings_; }

private:
    RenderScaleSettings settings_;
    float scale_ = 1.0f;
    double sum_ = 0.0;
    int frames_ = 0;
    int skip_ = 0;  // frames right after a change still show the old cost

    float clampScale(float s) const;
};

}  // namespace platform
