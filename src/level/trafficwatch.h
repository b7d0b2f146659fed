// trafficwatch: the turret of an armed traffic car. While the robot, the tiger or the car is
// within 60 the turret turns toward it and fires; the flying car is never a target. The car
// itself keeps driving its path.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class trafficwatch : public platform::Component {
public:
    static constexpr int kWatched = 3;             // entries 0..2: robot, tiger, car
    static constexpr float kRobotAimHeight = 5.0f; // above the car, for entry 0
    static constexpr float kLowAimHeight = 3.0f;   // for entries 1 and 2

    std::vector<platform::ObjectRef> target;  // the player forms, robot first
    platform::ObjectRef selectedgun;          // the turret that turns

    // One shot through the weapon controller on this car.
    void Weapon();

    void onStart() override;
    void onFrame() override;

    static void registerType(platform::Registry& r);

private:
    bool reportedNoWeapon_ = false;
};
