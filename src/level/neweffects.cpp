// neweffects: attack, body effect and the fire buttons hidden in between.
#include "level/neweffects.h"

#include <string>

#include "combat/weapons.h"
#include "platform/content/registry.h"
#include "platform/services/log.h"

// Runs a form's attack in steps: Smash plays the animation and hides the fire buttons,
// GetBodyEffect shows the effect and schedules waitoff, and waitoff undoes both. Smash sets no
// timer, so the buttons stay hidden until waitoff runs.
void neweffects::registerType(platform::Registry& r) {
    r.add<neweffects>("neweffects")
        .field("effect1", &neweffects::effect1)
        .field("robo", &neweffects::robo)
        .field("totalbtns", &neweffects::totalbtns)
        .op("Smash", &neweffects::Smash)
        .op("GetBodyEffect", &neweffects::GetBodyEffect)
        .op("waitoff", &neweffects::waitoff);
}

void neweffects::onStart() {
    if (effect1) effect1->setActive(false);
    robo = object().getComponent<platform::Animator>();
    // The count is taken once here and replaces any authored totalbtns; without weapons it is 0
    // and no button is ever switched.
    const weapons* w = object().getComponent<weapons>();
    totalbtns = w ? static_cast<int>(w->firebuttons.size()) : 0;
}

void neweffects::Smash() {
    if (robo) robo->play("attack");
    showFireButtons(false);
}

void neweffects::GetBodyEffect() {
    if (effect1) effect1->setActive(true);
    invoke("waitoff", 2.0);
}

void neweffects::waitoff() {
    if (effect1) effect1->setActive(false);
    showFireButtons(true);
}

void neweffects::showFireButtons(bool on) {
    const weapons* w = object().getComponent<weapons>();
    const int have = w ? static_cast<int>(w->firebuttons.size()) : 0;
    if (totalbtns > have)
        platform::diag::warn("neweffects", "'" + object().path() + "' counted " + std::to_string(totalbtns) +
                                               " fire buttons but its weapons list holds " + std::to_string(have));
    // Both bounds matter: with 3 counted and 2 now listed, only entries 0 and 1 are switched.
    // Without weapons `have` is 0, so `w` is not dereferenced.
    for (int i = 0; i < totalbtns && i < have; ++i)
        if (const platform::ObjectRef& b = w->firebuttons[static_cast<std::size_t>(i)]) b->setActive(on);
}
