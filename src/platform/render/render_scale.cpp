// RenderScaleController: averages frame times and steps the scale down when over budget,
// up only when even the full extra pixel cost would still fit.
#include "platform/render/render_scale.h"

#include <algorithm>

namespace platform {

namespace {
// Over budget by more than this: scale down. The slack keeps a vsync-locked frame (exactly
// on budget) from counting as slow.
constexpr double kOverBudget = 1.05;
// Scale up only when the predicted frame stays under this share of the budget.
constexpr double kHeadroom = 0.85;
// Single frames longer than this are loading hitches, not the steady cost.
constexpr double kHitchSeconds = 0.25;
constexpr int kSettleFrames = 3;
}  // namespace

RenderScaleController::RenderScaleController(RenderScaleSettings settings) : settings_(settings) {
    settings_.minScale = std::clamp(settings_.minScale, 0.25f, 1.0f);
    settings_.maxScale = std::clamp(settings_.maxScale, settings_.minScale, 1.0f);
    settings_.windowFrames = std::max(1, settings_.windowFrames);
    scale_ = settings_.maxScale;
}

float RenderScaleController::clampScale(float s) const { return std::clamp(s, settings_.minScale, settings_.maxScale); }

void RenderScaleController::reset(float scale) {
    scale_ = clampScale(scale);
    sum_ = 0.0;
    frames_ = 0;
    skip_ = 0;
}

float RenderScaleController::update(double frameSeconds, int frameRateCap) {
    if (skip_ > 0) {
        --skip_;
        return scale_;
    }
    if (!(frameSeconds > 0.0) || frameSeconds > kHitchSeconds) return scale_;
    sum_ += frameSeconds;
    if (++frames_ < settings_.windowFrames) return scale_;

    const double average = sum_ / frames_;
    sum_ = 0.0;
    frames_ = 0;
    double fps = settings_.targetFps > 0.0f ? settings_.targetFps : 60.0;
    if (frameRateCap > 0) fps = std::min(fps, static_cast<double>(frameRateCap));
    const double budget = 1.0 / fps;
    // Predicted time at another scale, as if all of the frame were per-pixel work: too
    // hopeful going down (the next window corrects it), safe going up (no ping-pong).
    const auto predicted = [&](float s) { return average * (s * s) / (static_cast<double>(scale_) * scale_); };

    float next = scale_;
    if (average > budget * kOverBudget) {
        // The largest step predicted to fit; the smallest allowed when none does.
        next = settings_.minScale;
        for (float s : kSteps) {
            if (s < scale_ && s >= settings_.minScale && predicted(s) <= budget * kHeadroom) {
                next = s;
                break;
            }
        }
        next = std::min(next, scale_);
    } else {
        // One step up at a time, and only with room for its whole pixel cost.
        for (auto it = kSteps.rbegin(); it != kSteps.rend(); ++it) {
            if (*it > scale_ && *it <= settings_.maxScale) {
                if (predicted(*it) <= budget * kHeadroom) next = *it;
                break;
            }
        }
    }
    if (next != scale_) {
        scale_ = clampScale(next);
        skip_ = kSettleFrames;
    }
    return scale_;
}

}  // namespace platform
