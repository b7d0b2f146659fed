// wings: the wing animators play only while this object is enabled.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

class wings : public platform::Component {
public:
    std::vector<platform::ObjectRef> wing;  // objects whose animators follow this one

    void onEnable() override;
    void onDisable() override;

private:
    void setWingAnimators(bool on);
};
