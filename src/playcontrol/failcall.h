// failcall: a fall zone. A player form entering it fails the level, for a fall.
#pragma once

#include "platform/core/component.h"

namespace platform {
class Registry;
}

class failcall : public platform::Component {
public:
    // A collider entered the zone: a "Player" / "player" object fails the level.
    void onTriggerEnter(platform::Collider& other) override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);
};
