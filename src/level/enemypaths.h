// enemypaths: a list of waypoint paths kept with an object, for content to hand out patrol
// routes from one place.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/paths/waypoint_path.h"

namespace platform {
class Registry;
}

class enemypaths : public platform::Component {
public:
    std::vector<platform::Ref<platform::WaypointPath>> pathz;

    static void registerType(platform::Registry& r);
};
