// RampEffectsManager: ramps tagged "ramp" step through the effects; anything else is ignored.
#include "combat/RampEffectsManager.h"

#include "platform/content/registry.h"
#include "platform/core/list_entry.h"
#include "platform/physics/collider.h"

void RampEffectsManager::registerType(platform::Registry& r) {
    r.add<RampEffectsManager>("RampEffectsManager").field("power_particles", &RampEffectsManager::power_particles);
}

void RampEffectsManager::onTriggerEnter(platform::Collider& other) {
    if (!other.object().compareTag("ramp")) return;
    if (current == static_cast<int>(power_particles.size())) current = 0;
    for (const platform::ObjectRef& effect : power_particles) setActive(effect, false);
    // With no effects authored there is nothing to show: one warning, and the count stays put.
    if (!platform::listEntry(power_particles, current, "RampEffectsManager", "power_particles")) return;
    setActive(power_particles[static_cast<std::size_t>(current)], true);
    ++current;
}
