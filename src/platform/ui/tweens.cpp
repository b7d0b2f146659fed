// Tweens: driving the element's transform from the frame clock.
#include "platform/ui/tweens.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace platform {
namespace {

// Steps a transform by the frame's scaled or unscaled time: ScaleTween multiplies a scale saved on
// enable and puts it back on disable, RotationTween keeps its own running angle.
double frameSeconds(const Component& c, bool unscaled) {
    const GameTime& t = c.scene().engine().time();
    return unscaled ? t.unscaledDeltaTime() : t.deltaTime();
}

}  // namespace

float ScaleTween::scaleAt(double seconds) const {
    if (period <= 0.0f) return minScale;
    // 0 at the start of a pulse, 1 halfway, back to 0: a smooth breathe.
    const double phase = std::fmod(seconds, static_cast<double>(period)) / period;
    // A quarter into the period the cosine is 0, so w is 0.5: scales 1.0 to 1.1 give 1.05.
    const float w = static_cast<float>(0.5 - 0.5 * std::cos(phase * 6.283185307179586));
    return minScale + (maxScale - minScale) * w;
}

void ScaleTween::onEnable() {
    base_ = transform().localScale();
    elapsed_ = 0.0;
}

void ScaleTween::onFrame() {
    elapsed_ += frameSeconds(*this, unscaledTime);
    const float k = scaleAt(elapsed_);
    // Built from base_ and not from the current scale, or the factor would compound frame by
    // frame.
    transform().setLocalScale({base_.x * k, base_.y * k, base_.z});
}

void ScaleTween::onDisable() { transform().setLocalScale(base_); }

void RotationTween::onEnable() {
    float z = transform().localEulerAngles().z;
    // Brings 0..360 into angle()'s range: 270 becomes -90.
    angle_ = z > 180.0f ? z - 360.0f : z;
}

void RotationTween::onFrame() {
    angle_ += static_cast<float>(degreesPerSecond * frameSeconds(*this, unscaledTime));
    angle_ = std::remainder(angle_, 360.0f);
    glm::vec3 e = transform().localEulerAngles();
    transform().setLocalEulerAngles({e.x, e.y, angle_});
}

}  // namespace platform
