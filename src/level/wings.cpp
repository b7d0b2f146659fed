// wings: enabling and disabling the animators of the wing objects.
#include "level/wings.h"

#include "platform/animation/animator.h"
#include "platform/content/registry.h"

// Passes this component's own enabling and disabling on to the Animator of each listed object;
// empty entries and objects without an Animator are passed over.
void wings::registerType(platform::Registry& r) {
    r.add<wings>("wings").field("wing", &wings::wing);
}

void wings::onEnable() { setWingAnimators(true); }
void wings::onDisable() { setWingAnimators(false); }

void wings::setWingAnimators(bool on) {
    for (const platform::ObjectRef& w : wing)
        if (w)
            if (auto* anim = w->getComponent<platform::Animator>()) anim->setEnabled(on);
}
