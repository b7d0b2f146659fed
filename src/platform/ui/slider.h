// Slider: a 0..1 value set by dragging along it, or by left/right keys while it has focus.
#pragma once

#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/binding.h"
#include "platform/ui/pointer_target.h"

namespace platform {

class Slider : public Component, public PointerTarget {
public:
    float value = 0.5f;
    bool interactable = true;
    float keyStep = 0.1f;  // change per left/right key press
    std::vector<Binding> onValueChanged;  // called with the new value (a float)
    Color backgroundColor{0.15f, 0.15f, 0.18f, 0.9f};
    Color fillColor{0.95f, 0.65f, 0.1f, 1.0f};
    Color handleColor{1, 1, 1, 1};

    // Sets the value (clamped to 0..1); calls onValueChanged when it changed.
    void setValue(float v);
    // Sets the value without calling the bindings (for settings loading their saved value).
    void setValueWithoutNotify(float v);
    // The value a pointer at this x means on a slider spanning rect.
    static float valueAt(const Rect& rect, float x);

    bool acceptsPointer() const override;
    void pointerDown(const PointerEvent& e) override { setValue(valueAt(e.rect, e.position.x)); }
    void pointerDrag(const PointerEvent& e) override { setValue(valueAt(e.rect, e.position.x)); }
};

}  // namespace platform
