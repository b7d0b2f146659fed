// objstopass: on an enemy; finds the gameplay scene's manager object, whose level controller
// lists the player forms the enemy watches for.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class objstopass : public platform::Component {
public:
    platform::ObjectRef manager;  // the object tagged "manager"

    void onCreate() override;

    static void registerType(platform::Registry& r);
};
