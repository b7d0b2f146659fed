// Button: whether it can be pressed, pressing it, and its hotkey hint.
#include "platform/ui/button.h"

#include <cctype>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace platform {

std::string Button::whyNotPressable() const {
    if (!object().activeInHierarchy()) return "inactive";
    if (!enabled()) return "disabled";
    if (!interactable) return "not interactable";
    if (heldAsPlayControl(*this)) return "play held";
    return {};
}

bool Button::acceptsPointer() const { return whyNotPressable().empty(); }

bool Button::press() {
    if (!whyNotPressable().empty()) return false;
    callBindings(onClick);
    return true;
}

void Button::pointerUp(const PointerEvent&, bool) { holders_ = holders_ > 0 ? holders_ - 1 : 0; }

std::string Button::hintLabel() const {
    if (!showHint) return {};
    std::string key = hotkey;
    if (key.empty()) key = padButton;
    if (key.empty()) return {};
    if (key == "escape") key = "Esc";
    else if (key == "return") key = "Enter";
    else if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    else key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return "[" + key + "]";
}

}  // namespace platform
