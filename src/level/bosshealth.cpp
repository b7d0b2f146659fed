// bosshealth: the panel on while the unit lives, the bar at its share of hit points.
#include "level/bosshealth.h"

#include <algorithm>

#include "combat/DamageManager.h"
#include "platform/content/registry.h"

// Once per late frame the unit's DamageManager decides whether the panel is on, and its hit points
// then set the slider. A missing unit or DamageManager counts as out of play.
void bosshealth::registerType(platform::Registry& r) {
    r.add<bosshealth>("bosshealth")
        .field("unit", &bosshealth::unit)
        .field("bar", &bosshealth::bar)
        .field("panel", &bosshealth::panel);
}

void bosshealth::onLateFrame() {
    platform::SceneObject* u = unit.get();
    const DamageManager* d = u ? u->getComponent<DamageManager>() : nullptr;
    const bool inPlay = u && d && u->activeInHierarchy() && !d->dying() && d->currentHP() > 0;
    if (panel && panel->activeSelf() != inPlay) setActive(panel, inPlay);
    if (!inPlay) return;
    if (platform::Slider* s = bar.get()) {
        // At least 1, so the division holds for a zero maximum; 150 of 200 points gives 0.75.
        const int full = std::max(1, d->hpMax());
        s->setValue(std::clamp(static_cast<float>(d->currentHP()) / static_cast<float>(full), 0.0f, 1.0f));
    }
}
