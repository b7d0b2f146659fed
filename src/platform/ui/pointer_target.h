// PointerTarget: a UI component that takes presses and drags from a finger or the mouse.
#pragma once

#include <glm/glm.hpp>

#include "platform/ui/ui_geometry.h"

namespace platform {

// One pointer happening, in window pixels.
struct PointerEvent {
    int pointerId = 0;          // 0: the mouse; fingers count up from 1
    glm::vec2 position{0.0f};
    Rect rect;                  // the target's screen rect at the time
    glm::vec2 pixelScale{1.0f}; // window pixels per reference pixel at the target
};

// UI components that want pointer presses derive from this as well as Component.
// A press that starts on the target is held by it until the pointer goes up, wherever it moves.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    // True while presses should reach it (active, enabled, interactable).
    virtual bool acceptsPointer() const = 0;
    virtual void pointerDown(const PointerEvent&) {}
    virtual void pointerDrag(const PointerEvent&) {}
    // `inside`: the pointer went up over the target.
    virtual void pointerUp(const PointerEvent&, bool inside) { (void)inside; }
    // The press was taken away (the target was disabled or destroyed while held).
    virtual void pointerCancel() {}
};

}  // namespace platform
