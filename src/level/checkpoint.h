// checkpoint: a target of the level. A trigger volume that, entered by a player form, counts
// one target down (countfunt of the level controller) once and disappears with its marker.
#pragma once

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class checkpoint : public platform::Component {
public:
    platform::ObjectRef marker;  // optional: shown with the volume and hidden with it

    void onTriggerEnter(platform::Collider& other) override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    bool reached_ = false;
};
