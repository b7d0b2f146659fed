// RampEffectsManager: on the player's car; each ramp it passes shows the next of a set of
// effects (exhaust flames, sparks, a trail), one at a time, starting over after the last.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class RampEffectsManager : public platform::Component {
public:
    std::vector<platform::ObjectRef> power_particles;  // the effects shown in turn

    // The effect the next ramp shows.
    int nextEffect() const { return current; }

    void onTriggerEnter(platform::Collider& other) override;

    static void registerType(platform::Registry& r);

private:
    int current = 0;
};
