// ActiveSwitch: show / hide operations for buttons to bind.
#include "platform/ui/active_switch.h"

#include "platform/content/registry.h"
#include "platform/core/scene_object.h"

namespace platform {

// Passes show and hide requests on to the owning object and registers the operations by name.
void ActiveSwitch::SetActive(bool active) { object().setActive(active); }

// Reads the flag from the object instead of keeping a copy, so changes made elsewhere are
// respected.
void ActiveSwitch::Toggle() { object().setActive(!object().activeSelf()); }

void registerActiveSwitchType(Registry& registry) {
    registry.add<ActiveSwitch>("ActiveSwitch")
        .op("SetActive", &ActiveSwitch::SetActive)
        .op("Show", &ActiveSwitch::Show)
        .op("Hide", &ActiveSwitch::Hide)
        .op("Toggle", &ActiveSwitch::Toggle);
}

}  // namespace platform
