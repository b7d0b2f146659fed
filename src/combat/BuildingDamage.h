// BuildingDamage: marks a breakable "building". Its debris template replaces it when it
// breaks (combat::breakBuilding), and the building stands again 25 s after it went down.
#pragma once

#include "platform/content/field_codec.h"
#include "platform/core/component.h"

namespace platform {
class Registry;
}

class BuildingDamage : public platform::Component {
public:
    static constexpr double kRebuildDelay = 25.0;  // broken -> standing again

    platform::TemplateRef BuildingParts;  // the debris, placed relative to the building

    // Stands the building again (scheduled when it is deactivated).
    void setActiveBuilding();

    void onDisable() override;

    static void registerType(platform::Registry& r);
};
