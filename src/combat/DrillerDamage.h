// DrillerDamage: whatever carries it (the tiger's smash) brings down the buildings it strikes.
#pragma once

#include "platform/core/component.h"

namespace platform {
class Registry;
}

class DrillerDamage : public platform::Component {
public:
    void onCollisionEnter(const platform::Collision& c) override;

    static void registerType(platform::Registry& r);
};
