// Button: whether it can be pressed, pressing it, and its hotkey hint.
#include "platform/ui/button.h"

#include <cctype>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_system.h"
#include "platform/input/key_names.h"
#include "platform/ui/canvas.h"

namespace platform {

// Decides whether a button can be pressed, and which keys and pad button press it. The first
// reason found is returned, so an inactive object hides the others. acceptsPointer and press both
// rely on this answer, so a new condition added here applies to both.
std::string Button::whyNotPressable() const {
    if (!object().activeInHierarchy()) return "inactive";
    if (!enabled()) return "disabled";
    if (!interactable) return "not interactable";
    if (heldAsPlayControl(*this)) return "play held";
    return {};
}

bool Button::acceptsPointer() const { return whyNotPressable().empty(); }

// True means the press was accepted, even if onClick is empty or its bindings were skipped.
bool Button::press() {
    if (!whyNotPressable().empty()) return false;
    callBindings(onClick);
    return true;
}

// Stops at zero because onDisable resets the count while a pointer may still be down; its later
// release would otherwise give -1, and the next press would not show as held.
void Button::pointerUp(const PointerEvent&, bool) { holders_ = holders_ > 0 ? holders_ - 1 : 0; }

namespace {

// Null when no action is named, there is no input system or it lacks that action; keys and pad
// then fall back to the button's own fields.
const ActionBinding* boundAction(const Button& b) {
    if (b.action.empty()) return nullptr;
    const InputSystem* in = b.scene().engine().system<InputSystem>();
    return in ? in->bindings().find(b.action) : nullptr;
}

}  // namespace

std::vector<std::string> Button::keys() const {
    if (const ActionBinding* a = boundAction(*this)) return a->keys;
    if (hotkey.empty()) return {};
    return {hotkey};
}

std::string Button::pad() const {
    if (const ActionBinding* a = boundAction(*this)) return a->pad;
    return padButton;
}

std::string Button::hintLabel() const {
    if (!showHint) return {};
    const std::vector<std::string> k = keys();
    const std::string p = pad();
    const InputSystem* in = scene().engine().system<InputSystem>();
    // A button with no keys shows its pad label even when no pad is connected.
    if (!p.empty() && (k.empty() || (in && in->padConnected()))) return "[" + padDisplayName(normalizePadButtonName(p)) + "]";
    if (k.empty()) return {};
    return "[" + keyDisplayName(k.front()) + "]";
}

}  // namespace platform
