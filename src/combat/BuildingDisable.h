// BuildingDisable: debris that clears itself away 10 s after it appears.
#pragma once

#include "platform/core/component.h"

namespace platform {
class Registry;
}

class BuildingDisable : public platform::Component {
public:
    static constexpr double kLifeSeconds = 10.0;

    // Destroys the debris now (scheduled 10 s after each activation).
    void RemoveDebris();

    void onEnable() override;

    static void registerType(platform::Registry& r);
};
