// TouchStick and TouchButton: on-screen controls that feed the same axes and buttons as keys and pads.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/binding.h"

#include <string>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/pointer_target.h"

namespace platform {

class InputSystem;

// A thumb stick: drag from its centre; the offset over its radius gives the axes.
class TouchStick : public Component, public PointerTarget {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    Color baseColor{1, 1, 1, 0.25f};
    Color knobColor{1, 1, 1, 0.6f};

    // The stick's deflection, each axis -1..1 (y up), 0 when no finger holds it.
    glm::vec2 value() const { return value_; }
    // The deflection a pointer at `p` means for a stick drawn in rect.
    static glm::vec2 deflection(const Rect& rect, glm::vec2 p);

    bool acceptsPointer() const override;
    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool inside) override;
    void pointerCancel() override { release(); }
    void onDisable() override { release(); }

private:
    glm::vec2 value_{0.0f};
    int finger_ = -1;
    void feed(glm::vec2 v);
    void release();
};

// A held button: down while a finger is on it, or while its key or pad button is held.
// It feeds a virtual button and calls onPress when it goes down and onRelease when it
// comes up (hold-to-boost, hold-to-brake).
class TouchButton : public Component, public PointerTarget {
public:
    std::string button = "Jump";     // the virtual button it feeds; empty: none
    std::string label;               // drawn on the button
    std::string key;                 // a keyboard key that holds it ("lshift"); empty: none
    std::string altKey;              // a second key that holds it ("mouse left"); not in the hint
    std::string padButton;           // a controller button that holds it ("x"); empty: none
    std::string action;              // a player action: its keys and pad button as bound stand for key and padButton
    std::vector<Binding> onPress;
    std::vector<Binding> onRelease;
    Color color{1, 1, 1, 0.35f};
    Color pressedColor{1, 1, 1, 0.7f};

    // Down, unless its canvas holds the player's controls while play is held (then it
    // lets go, and presses again if still held once play runs).
    bool held() const { return (fingers_ > 0 || keyHeld_) && !blocked_; }
    std::string hintLabel() const;   // "[Shift]" style hint of its key, or its pad button while a pad is connected
    void onFrame() override;         // follows its key and pad button (or its action's), and the hold on play

    bool acceptsPointer() const override;
    void pointerDown(const PointerEvent&) override;
    void pointerUp(const PointerEvent&, bool inside) override;
    void pointerCancel() override;
    void onDisable() override;

private:
    int fingers_ = 0;
    bool keyHeld_ = false;
    bool blocked_ = false;
    bool wasHeld_ = false;
    void feed();  // tells the input system and fires the press / release bindings
};

// Registers TouchStick and TouchButton with the content registry.
void registerTouchControlTypes(class Registry& registry);

}  // namespace platform
