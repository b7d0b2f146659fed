// Button: a pressable element that calls its onClick bindings; greyed and dead when not interactable.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/binding.h"
#include "platform/ui/pointer_target.h"

namespace platform {

class Button : public Component, public PointerTarget {
public:
    bool interactable = true;
    std::vector<Binding> onClick;
    std::string hotkey;     // key name ("p", "escape", "space"); empty: none
    std::string padButton;  // controller button ("a", "b", "x", "y", "start", "back", ...); empty: none
    // A player action ("Pause"): while the input system has it, its keys and pad button as
    // bound stand for hotkey and padButton (which stay as the fallback without one).
    std::string action;
    bool showHint = true;   // draws the hotkey as "[P]" on the button
    std::string sound;      // clip played on a click; empty: silent

    // Why a press would not fire now; empty when it would.
    std::string whyNotPressable() const;
    // Fires onClick if the button is active, enabled and interactable; true when it fired.
    bool press();
    // The keys and the pad button that press it now.
    std::vector<std::string> keys() const;
    std::string pad() const;
    // The hint drawn on the button: "[P]" for hotkey "p", "[Esc]" for "escape"; the pad
    // button's label ("[Start]") instead while a pad is connected; empty: none.
    std::string hintLabel() const;
    // Whether a pointer is holding it down right now (drawn darker).
    bool held() const { return holders_ > 0; }

    void setInteractable(bool on) { interactable = on; }
    void SetInteractable(bool on) { interactable = on; }  // content-facing op

    bool acceptsPointer() const override;
    void pointerDown(const PointerEvent&) override { ++holders_; }
    void pointerUp(const PointerEvent&, bool inside) override;
    void pointerCancel() override { holders_ = holders_ > 0 ? holders_ - 1 : 0; }
    void onDisable() override { holders_ = 0; }

private:
    int holders_ = 0;
};

}  // namespace platform
