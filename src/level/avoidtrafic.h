// avoidtrafic: on the trigger volume in front of a traffic car. A player form walking in
// front of the car makes it honk once and stop; the car drives on 1 s after the form leaves.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class avoidtrafic : public platform::Component {
public:
    static constexpr double kDriveOnDelay = 1.0;  // seconds after the player leaves

    platform::ObjectRef horn;  // carries the car's playhorn
    platform::ObjectRef car;   // the traffic car, with its path follower
    bool walk = true;          // the car is driving (its tyres turn)

    // Stops the car: walk false, its path follower paused until play1.
    void stop1();
    // Starts the car's path follower again (walk is set when the player leaves).
    void play1();

    void onStart() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerStay(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

    static void registerType(platform::Registry& r);

private:
    void soundHorn();
};
