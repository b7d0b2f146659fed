// objopener2: switching on measures to the path, switching off to the car, so a car that has
// driven away from its path's reference point stays on until it is far from the player.
#include "level/objopener2.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/DamageManager.h"
#include "level/levelmanager.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/paths/path_follower.h"
#include "platform/services/log.h"

void objopener2::registerType(platform::Registry& r) {
    r.add<objopener2>("objopener2")
        .field("player", &objopener2::player)
        .field("cars", &objopener2::cars)
        .field("paths", &objopener2::paths)
        .field("dist", &objopener2::dist)
        .op("trafficchecker", &objopener2::trafficchecker);
}

namespace {

constexpr const char* kTag = "objopener2";

void traceSwitch(const platform::SceneObject& car, bool on) {
    car.scene().engine().trace("traffic", [&](nlohmann::json& line) {
        line["event"] = on ? "on" : "off";
        line["car"] = car.path();
    });
}

}  // namespace

void objopener2::onStart() {
    // The lists are checked once here; each check then reads only the pairs both lists have.
    const std::string where = "'" + object().path() + "'";
    if (!object().getComponent<levelmanager>())
        platform::diag::warn(kTag, where + " has no level controller beside it; traffic is never switched");
    if (cars.size() != paths.size())
        platform::diag::warn(kTag, where + " lists " + std::to_string(cars.size()) + " cars and " +
                                       std::to_string(paths.size()) + " paths; only the first " +
                                       std::to_string(std::min(cars.size(), paths.size())) + " pairs are checked");
    for (std::size_t i = 0; i < cars.size() && i < paths.size(); ++i)
        if (cars[i] && !paths[i])
            platform::diag::warn(kTag, where + " paths[" + std::to_string(i) + "] is empty; that car is never switched");
    invoke("trafficchecker", kFirstCheck);
}

void objopener2::trafficchecker() {
    if (const levelmanager* level = object().getComponent<levelmanager>()) player = level->currentplayer;
    // No form in play (or no controller): nothing to measure from this time; the checks go on.
    if (const platform::SceneObject* from = player.get()) {
        const glm::vec3 at = from->transform().position();
        for (std::size_t i = 0; i < cars.size() && i < paths.size(); ++i) {
            platform::SceneObject* car = cars[i].get();
            const platform::SceneObject* path = paths[i].get();
            if (car && path) check(*car, *path, at);
        }
    }
    invoke("trafficchecker", kCheckEvery);
}

void objopener2::check(platform::SceneObject& car, const platform::SceneObject& path, glm::vec3 from) {
    dist = glm::distance(from, path.transform().position());
    const DamageManager* damage = car.getComponent<DamageManager>();
    platform::PathFollower* follower = car.getComponent<platform::PathFollower>();
    if (dist < kSwitchOnRange && !(damage && damage->trafficspawner)) {
        if (!car.activeSelf()) traceSwitch(car, true);
        car.setActive(true);
        if (follower) follower->resume();
    } else if (glm::distance(from, car.transform().position()) > kSwitchOffRange) {
        if (car.activeSelf()) traceSwitch(car, false);
        car.setActive(false);
        if (follower) follower->pause();
    }
}
