// weapons: a form's weapon models and fire buttons, read by the weapon controller and neweffects.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class weapons : public platform::Component {
public:
    std::vector<platform::ObjectRef> guns;         // weapon models the form can show
    std::vector<platform::ObjectRef> firebuttons;  // the form's fire buttons

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);
};
