// avoidtrafic: only colliders tagged "Player" count. The horn sounds on every entry and on
// the first step of a stay while the car still drives, so once per stop.
#include "level/avoidtrafic.h"

#include <nlohmann/json.hpp>

#include "combat/playhorn.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/paths/path_follower.h"
#include "platform/physics/collider.h"
#include "platform/services/log.h"

// Trigger callbacks drive the path follower of the object named by `car`, sharing the flag `walk`.
// stop1 clears it and onTriggerExit sets it, while play1 leaves it alone. An exit therefore raises
// the flag at once, but the follower resumes only when the delayed play1 runs. An unset car or a
// missing follower makes the stop and the start do nothing beyond the trace.
void avoidtrafic::registerType(platform::Registry& r) {
    r.add<avoidtrafic>("avoidtrafic")
        .field("horn", &avoidtrafic::horn)
        .field("car", &avoidtrafic::car)
        .field("walk", &avoidtrafic::walk)
        .op("stop1", &avoidtrafic::stop1)
        .op("play1", &avoidtrafic::play1);
}

namespace {

constexpr const char* kTag = "avoidtrafic";

bool isPlayer(const platform::Collider& c) { return c.object().compareTag("Player"); }

platform::PathFollower* followerOf(const platform::ObjectRef& car) {
    platform::SceneObject* o = car.get();
    return o ? o->getComponent<platform::PathFollower>() : nullptr;
}

void traceCar(const avoidtrafic& volume, const char* event) {
    volume.scene().engine().trace("traffic", [&](nlohmann::json& line) {
        line["event"] = event;
        line["car"] = volume.car ? volume.car->path() : volume.object().path();
    });
}

}  // namespace

void avoidtrafic::onStart() {
    walk = true;
    if (!followerOf(car))
        platform::diag::warn(kTag, "'" + object().path() + "' has no car with a PathFollower to stop; set car in the scene");
}

// Repeated on each step of a stay, so the trace is tied to the change of `walk`. The pause is not:
// a play1 still pending from an earlier exit can resume the follower while a player stands inside,
// and the next stay step halts it again.
void avoidtrafic::stop1() {
    if (walk) traceCar(*this, "stop");
    walk = false;
    if (platform::PathFollower* f = followerOf(car)) f->pause();
}

void avoidtrafic::play1() {
    traceCar(*this, "drive");
    if (platform::PathFollower* f = followerOf(car)) f->resume();
}

void avoidtrafic::soundHorn() {
    platform::SceneObject* h = horn.get();
    playhorn* p = h ? h->getComponent<playhorn>() : nullptr;
    if (p)
        p->playhorn1();
    else
        platform::diag::warn(kTag, "'" + object().path() + "' has no horn with a playhorn; the car stops silently");
}

void avoidtrafic::onTriggerEnter(platform::Collider& other) {
    if (!isPlayer(other)) return;
    soundHorn();
    stop1();
}

void avoidtrafic::onTriggerStay(platform::Collider& other) {
    if (!isPlayer(other)) return;
    // After an ordinary entry stop1 has already cleared `walk`, so this stays quiet.
    if (walk) soundHorn();
    stop1();
}

void avoidtrafic::onTriggerExit(platform::Collider& other) {
    if (!isPlayer(other)) return;
    walk = true;
    invoke("play1", kDriveOnDelay);
}
