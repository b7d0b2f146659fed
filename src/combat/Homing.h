// Homing: steers a projectile's flight toward its target at a set turn rate (missiles). The
// launcher that fires it hands it the target; without one, or once the target is gone, the
// projectile flies on as it was.
#pragma once

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class Homing : public platform::Component {
public:
    platform::ObjectRef target;
    float turnRate = 90.0f;  // degrees per second the velocity may turn

    void onPhysics() override;

    static void registerType(platform::Registry& r);
};
