// VehicleReset: the car's and the flying car's way out of a roll onto the roof or a wedge
// against a wall. Holding the "Reset" button (the on-screen button, its key or its pad
// button) for `holdSeconds` of game time puts the vehicle back on its wheels on the nearest
// road, along the road and still; another reset waits `cooldownSeconds` and a new hold.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace platform {
class Registry;
}

class VehicleReset : public platform::Component {
public:
    float holdSeconds = 1.0f;
    float cooldownSeconds = 5.0f;
    float rideHeight = 1.8f;     // the vehicle's origin above the road it stands on
    std::string roadTag = "road";
    float endMargin = 3.0f;      // metres kept from the ends of a road piece

    // Counts the hold and resets once it is long enough.
    void onFrame() override;
    // Rights the vehicle now on the nearest road (the hold's end; also an operation).
    void ResetVehicle();

    float heldSeconds() const { return held_; }
    float cooldownLeft() const { return cooldown_; }

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    float held_ = 0.0f;
    float cooldown_ = 0.0f;
    bool used_ = false;  // this hold has reset already: let go before the next

    // The point on the centre line of the nearest road and the heading along it closest to
    // the vehicle's own; false when the scene has no road.
    bool nearestRoad(glm::vec3& point, glm::vec3& along, std::string& road) const;
    // Height of the first static surface just under `p`, a road's top (not the vehicle, not a
    // moving body); `p` itself when there is none.
    float groundUnder(glm::vec3 p) const;
};
