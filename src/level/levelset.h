// levelset: keeps its object in play only in the levels it lists. The gameplay scene holds the
// traffic of every level; each car's group names the levels that car drives in, and leaves
// the scene at the start of any other level, so the traffic manager's lists can stay whole.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace platform {
class Registry;
}

class levelset : public platform::Component {
public:
    std::vector<int> levels;  // level numbers (1-based) this object plays in

    // Whether `level` is one of `levels`.
    bool playsIn(int level) const;

    // Reads the level being played from the level controller, so the manager object comes
    // before this one in a scene file (it starts first and has read the level by then).
    void onStart() override;

    static void registerType(platform::Registry& r);
};
