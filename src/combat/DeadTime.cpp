// DeadTime: off after LifeTime, gone after twice LifeTime.
#include "combat/DeadTime.h"

#include "platform/content/registry.h"
#include "platform/core/scene.h"

// Runs on one delay used twice: with LifeTime 3 the object is switched off at 3 s and destroyed at
// 6 s.
void DeadTime::onStart() { invoke("wait", LifeTime); }

void DeadTime::wait() {
    object().setActive(false);
    scene().destroy(object(), LifeTime);
}

void DeadTime::registerType(platform::Registry& r) {
    r.add<DeadTime>("DeadTime").field("LifeTime", &DeadTime::LifeTime).op("wait", &DeadTime::wait);
}
