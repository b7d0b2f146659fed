// Touch controls: pointer presses turned into axis values and button holds.
#include "platform/ui/touch_controls.h"

#include <algorithm>
#include <cctype>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/key_names.h"
#include "platform/ui/canvas.h"

namespace platform {
namespace {

// Turns pointer presses, and for buttons also keys and pads, into axis values and held buttons on
// the InputSystem. A stick follows the one finger that pressed it and feeds zeros when let go. A
// button counts fingers, polls its keys in onFrame and sends both through feed(), which also runs
// the press and release bindings. Disabling a control takes the same path, so its input is let go
// too.
InputSystem* input(const Component& c) { return c.scene().engine().system<InputSystem>(); }
// Each control feeds its own source so two sticks on one axis merge like any other sources.
int sourceOf(const Component& c) { return kTouchBase + static_cast<int>(c.slotIndex()); }

}  // namespace

glm::vec2 TouchStick::deflection(const Rect& rect, glm::vec2 p) {
    // Half the shorter side is full deflection. On a 200 by 100 rect at the origin, a pointer at
    // (125, 25) is (25, -25) from the centre, giving (0.5, 0.5) after the flip.
    const float radius = std::min(rect.w, rect.h) * 0.5f;
    if (radius <= 0.0f) return glm::vec2(0.0f);
    glm::vec2 d = (p - rect.center()) / radius;
    d.y = -d.y;  // screen y is down, the axis is up
    const float len = glm::length(d);
    // Limits the length and not the single axes, so a full diagonal gives about 0.71 on both.
    if (len > 1.0f) d /= len;
    return d;
}

bool TouchStick::acceptsPointer() const { return isActiveAndEnabled() && !heldAsPlayControl(*this); }

void TouchStick::feed(glm::vec2 v) {
    value_ = v;
    if (InputSystem* in = input(*this)) {
        in->setTouchAxis(horizontalAxis, sourceOf(*this), v.x);
        in->setTouchAxis(verticalAxis, sourceOf(*this), v.y);
    }
}

void TouchStick::release() {
    finger_ = -1;
    feed(glm::vec2(0.0f));
}

void TouchStick::pointerDown(const PointerEvent& e) {
    // A second finger is ignored here, and its drag and release do not match finger_ later, so it
    // can't move or free the stick.
    if (finger_ >= 0) return;  // one thumb per stick
    finger_ = e.pointerId;
    feed(deflection(e.rect, e.position));
}

void TouchStick::pointerDrag(const PointerEvent& e) {
    if (e.pointerId == finger_) feed(deflection(e.rect, e.position));
}

void TouchStick::pointerUp(const PointerEvent& e, bool) {
    if (e.pointerId == finger_) release();
}

void TouchButton::feed() {
    const bool now = held();
    if (InputSystem* in = input(*this); in && !button.empty()) in->setTouchButton(button, sourceOf(*this), now);
    if (now == wasHeld_) return;
    // Stored before the bindings run, so a binding that leads back into feed() does not fire the
    // same change twice.
    wasHeld_ = now;
    callBindings(now ? onPress : onRelease);
}

bool TouchButton::acceptsPointer() const { return isActiveAndEnabled() && !heldAsPlayControl(*this); }

void TouchButton::onFrame() {
    InputSystem* in = input(*this);
    const bool blocked = heldAsPlayControl(*this);
    bool changed = blocked != blocked_;
    blocked_ = blocked;
    const bool bound = in && !action.empty() && in->bindings().find(action);
    if (in && (bound || !key.empty() || !altKey.empty() || !padButton.empty())) {
        // A bound action replaces key and padButton; an action name without a binding falls back
        // to them. altKey counts in both cases.
        const bool keyNow = (bound ? in->actionHeld(action)
                                   : (!key.empty() && in->getKey(key)) || (!padButton.empty() && in->getPadButton(padButton))) ||
                            (!altKey.empty() && in->getKey(altKey));
        changed = changed || keyNow != keyHeld_;
        keyHeld_ = keyNow;
    }
    if (changed) feed();
}

std::string TouchButton::hintLabel() const {
    const InputSystem* in = input(*this);
    const ActionBinding* a = in && !action.empty() ? in->bindings().find(action) : nullptr;
    const std::string k = a ? (a->keys.empty() ? std::string() : a->keys.front()) : key;
    const std::string p = a ? a->pad : padButton;
    // The pad's name wins when there is no key to show or a pad is connected; without a pad name
    // the key is used.
    if (!p.empty() && (k.empty() || (in && in->padConnected()))) return "[" + padDisplayName(normalizePadButtonName(p)) + "]";
    if (k.empty()) return {};
    return "[" + keyDisplayName(k) + "]";
}

void TouchButton::pointerDown(const PointerEvent&) {
    ++fingers_;
    feed();
}

void TouchButton::pointerUp(const PointerEvent&, bool) {
    // onDisable may already have zeroed the count; a later release must not take it to -1, or the
    // next press would only reach 0 and not hold.
    fingers_ = std::max(0, fingers_ - 1);
    feed();
}

void TouchButton::pointerCancel() {
    fingers_ = std::max(0, fingers_ - 1);
    feed();
}

void TouchButton::onDisable() {
    fingers_ = 0;
    keyHeld_ = false;
    feed();
}

void registerTouchControlTypes(Registry& registry) {
    registry.add<TouchStick>("TouchStick")
        .field("horizontalAxis", &TouchStick::horizontalAxis)
        .field("verticalAxis", &TouchStick::verticalAxis)
        .field("baseColor", &TouchStick::baseColor)
        .field("knobColor", &TouchStick::knobColor);
    registry.add<TouchButton>("TouchButton")
        .field("button", &TouchButton::button)
        .field("label", &TouchButton::label)
        .field("key", &TouchButton::key)
        .field("altKey", &TouchButton::altKey)
        .field("padButton", &TouchButton::padButton)
        .field("action", &TouchButton::action)
        .field("onPress", &TouchButton::onPress)
        .field("onRelease", &TouchButton::onRelease)
        .field("color", &TouchButton::color)
        .field("pressedColor", &TouchButton::pressedColor);
}

}  // namespace platform
