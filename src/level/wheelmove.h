// wheelmove: spins a part (through the rotation tween on its object) while its form runs.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/tweens.h"

namespace platform {
class Registry;
}

class wheelmove : public platform::Component {
public:
    platform::Ref<platform::Animator> player;  // whose "run" state spins the part

    void onCreate() override;
    void onFrame() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    platform::Ref<platform::RotationTween> spin_;
};
