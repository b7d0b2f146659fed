// DeathHook: a unit's last word. DamageManager calls OnDead with the killer just before the
// death path runs; it writes a "combat" trace line {event: "killed", victim, killer}.
#pragma once

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class DeathHook : public platform::Component {
public:
    // The unit is about to die; `killer` may be empty (a hit with no owner).
    void OnDead(platform::ObjectRef killer);

    static void registerType(platform::Registry& r);
};
