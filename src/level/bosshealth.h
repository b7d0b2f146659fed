// bosshealth: the HUD bar of one big unit: its panel shows while the unit is in play, its fill
// the hit points left of those the unit started with.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/slider.h"

namespace platform {
class Registry;
}

class bosshealth : public platform::Component {
public:
    platform::ObjectRef unit;                // carries the DamageManager
    platform::Ref<platform::Slider> bar;     // its fill follows the hit points
    platform::ObjectRef panel;               // shown while the unit is in play

    void onLateFrame() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);
};
