// trafficwatch: aims the turret at (target x, car height + offset, target z), every frame.
#include "level/trafficwatch.h"

#include <string>

#include "level/enemy_targeting.h"
#include "platform/content/registry.h"
#include "platform/core/transform.h"
#include "platform/services/log.h"

// Each frame takes the first in-range entry of the watched targets, turns the gun toward its x and
// z, and asks for a shot by operation name. That name is the one registered here, so the two
// strings have to match.
void trafficwatch::registerType(platform::Registry& r) {
    r.add<trafficwatch>("trafficwatch")
        .field("target", &trafficwatch::target)
        .field("selectedgun", &trafficwatch::selectedgun)
        .op("Weapon", &trafficwatch::Weapon);
}

namespace {
constexpr const char* kTag = "trafficwatch";
}

void trafficwatch::onStart() {
    // Checked once here so a short list is one line, not one a frame.
    if (target.size() < kWatched)
        platform::diag::warn(kTag, "'" + object().path() + "' lists " + std::to_string(target.size()) +
                                       " targets; it watches robot, tiger and car (entries 0, 1, 2)");
    if (!selectedgun)
        platform::diag::warn(kTag, "'" + object().path() + "' has no selectedgun; the car fires without turning a turret");
}

void trafficwatch::onFrame() {
    const glm::vec3 here = transform().position();
    const int found = enemytargeting::firstInRange(target, kWatched, here);
    if (found < 0) return;
    const glm::vec3 at = target[static_cast<std::size_t>(found)]->transform().position();
    // Height comes from the car, not the target: with the car at y 2, entry 0 is aimed at 7 and
    // the others at 5.
    const float height = here.y + (found == 0 ? kRobotAimHeight : kLowAimHeight);
    if (platform::SceneObject* gun = selectedgun.get()) gun->transform().lookAt({at.x, height, at.z});
    // Asked for outside the gun test, so a missing turret stops only the turning.
    invoke("Weapon", enemytargeting::kShotDelay);
}

void trafficwatch::Weapon() { enemytargeting::fire(object(), reportedNoWeapon_, kTag); }
