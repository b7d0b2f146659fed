// ScaleTween and RotationTween: looping UI animations that run only while enabled.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace platform {

// Pulses the element's scale between minScale and maxScale, one full pulse per period.
// On disable the scale goes back to what it was when the tween was enabled.
class ScaleTween : public Component {
public:
    float minScale = 1.0f;
    float maxScale = 1.1f;
    float period = 1.0f;         // seconds per pulse
    bool unscaledTime = true;    // keeps pulsing while the game is paused

    // The scale factor at a given time into the pulse.
    float scaleAt(double seconds) const;

    void onEnable() override;
    void onFrame() override;
    void onDisable() override;

private:
    glm::vec3 base_{1.0f};
    double elapsed_ = 0.0;
};

// Turns the element continuously (anticlockwise on screen for positive speeds).
class RotationTween : public Component {
public:
    float degreesPerSecond = -180.0f;
    bool unscaledTime = true;

    void onEnable() override;
    void onFrame() override;

    // The angle it has turned the element to (degrees, -180..180).
    float angle() const { return angle_; }

private:
    float angle_ = 0.0f;
};

}  // namespace platform
