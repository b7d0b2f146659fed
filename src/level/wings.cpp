// wings: enabling and disabling the animators of the wing objects.
#include "level/wings.h"

#include "platform/animation/animator.h"

void wings::onEnable() { setWingAnimators(true); }
void wings::onDisable() { setWingAnimators(false); }

void wings::setWingAnimators(bool on) {
    for (const platform::ObjectRef& w : wing)
        if (w)
            if (auto* anim = w->getComponent<platform::Animator>()) anim->setEnabled(on);
}
