// wings: the wing animators play only while this object is enabled.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class wings : public platform::Component {
public:
    std::vector<platform::ObjectRef> wing;  // objects whose animators follow this one

    void onEnable() override;
    void onDisable() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    void setWingAnimators(bool on);
};
