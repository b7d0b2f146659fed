// DeadTime: a short-lived object (a wreck, an effect) that switches off after LifeTime
// seconds and is destroyed LifeTime seconds after that.
#pragma once

#include "platform/core/component.h"

namespace platform {
class Registry;
}

class DeadTime : public platform::Component {
public:
    float LifeTime = 3.0f;  // seconds until it switches off, and again until it is destroyed

    // Switches the object off and destroys it LifeTime seconds later.
    void wait();

    void onStart() override;

    static void registerType(platform::Registry& r);
};
