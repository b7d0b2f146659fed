// panelsound: silences the game's sound when the panel carrying it opens.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class panelsound : public platform::Component {
public:
    platform::ObjectRef gamesound;  // the object with the game's sound or music; may be empty

    // The panel opened: game sound off, this panel's own audio source on.
    void onEnable() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);
};
