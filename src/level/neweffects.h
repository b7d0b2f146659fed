// neweffects: a form's attack animation and body effect; the fire buttons hide while it plays.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class neweffects : public platform::Component {
public:
    platform::ObjectRef effect1;              // body effect shown after an attack
    platform::Ref<platform::Animator> robo;   // the form's own animator, found at start
    int totalbtns = 0;                        // fire buttons of the form's weapons, counted at start

    // Plays the attack and hides the fire buttons.
    void Smash();
    // Shows the body effect; 2 s later it goes and the fire buttons come back.
    void GetBodyEffect();
    // Hides the body effect and shows the fire buttons again.
    void waitoff();

    void onStart() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    void showFireButtons(bool on);
};
