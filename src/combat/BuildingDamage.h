// BuildingDamage: marks a breakable "building". Its debris template replaces it when it
// breaks (combat::breakBuilding), and the building stands again 25 s after it went down, or as
// soon after as no form or unit stands where it would stand (tried every second).
#pragma once

#include "platform/content/field_codec.h"
#include "platform/core/component.h"

namespace platform {
class Registry;
}

class BuildingDamage : public platform::Component {
public:
    static constexpr double kRebuildDelay = 25.0;  // broken -> standing again
    static constexpr double kRetryDelay = 1.0;     // something stood in its place: try again

    platform::TemplateRef BuildingParts;  // the debris, placed relative to the building

    // Stands the building again (scheduled when it is deactivated), unless a form or a unit
    // stands inside its box: then it tries again a second later.
    void setActiveBuilding();

    void onDisable() override;

    static void registerType(platform::Registry& r);
};
