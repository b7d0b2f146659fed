// Slider: value changes and where along the bar a pointer lands.
#include "platform/ui/slider.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace platform {

void Slider::setValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value) return;
    value = v;
    callBindings(onValueChanged, OpArg(value));
}

void Slider::setValueWithoutNotify(float v) { value = std::clamp(v, 0.0f, 1.0f); }

float Slider::valueAt(const Rect& rect, float x) {
    if (rect.w <= 0) return 0.0f;
    return std::clamp((x - rect.x) / rect.w, 0.0f, 1.0f);
}

bool Slider::acceptsPointer() const { return interactable && isActiveAndEnabled(); }

}  // namespace platform
