// leveltarget: a target of the level that is destroyed rather than reached: a unit (its death)
// or a building (its fall). The moment it goes, it counts one of the level's targets down
// (countfunt of the level controller), once, and a building's marks (children tagged "Extra") go
// with it for good.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class leveltarget : public platform::Component {
public:
    // The unit or building; empty: this object (a unit carrying its own leveltarget).
    platform::ObjectRef target;

    void onStart() override;
    void onEnable() override;
    void onLateFrame() override;
    void onDisable() override;

    // True once it has counted its target.
    bool counted() const { return counted_; }
    // What it watches: the unit or building, or its own object.
    platform::SceneObject* watched() const;
    // The level's targets in play (enabled), as the minimap marks them; empty references are
    // ones gone since.
    static const std::vector<platform::Ref<leveltarget>>& inPlay();

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    bool watchesOther_ = false;  // `target` was given
    bool seen_ = false;          // the target has been in play (a listed enemy starts off)
    bool counted_ = false;

    void count(const char* how);
};
