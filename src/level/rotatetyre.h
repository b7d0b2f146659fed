// rotatetyre: on a tyre of a traffic car; spins it while the car drives and holds it still
// while the car has stopped for the player.
#pragma once

#include "level/avoidtrafic.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class rotatetyre : public platform::Component {
public:
    static constexpr float kDegreesPerFrame = 10.0f;  // per frame, not scaled by time

    platform::ObjectRef mycar;                     // the object carrying the car's avoidtrafic
    platform::Ref<avoidtrafic> avoidtraficScript;  // taken from mycar at start

    void onStart() override;
    void onFrame() override;

    static void registerType(platform::Registry& r);
};
