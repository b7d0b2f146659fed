// ActiveSwitch: lets a button show or hide an object (a panel's back and close buttons).
//
//   {"type": "ActiveSwitch"}  on the panel; a button binds {"target": "#panel", "op": "SetActive", "arg": false}
#pragma once

#include "platform/core/component.h"

namespace platform {

class Registry;

class ActiveSwitch : public Component {
public:
    void SetActive(bool active);  // shows or hides this object
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }
    void Toggle();
};

void registerActiveSwitchType(Registry& registry);

}  // namespace platform
