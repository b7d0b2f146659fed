// failcall: the fall zone's trigger.
#include "playcontrol/failcall.h"

#include "level/levelmanager.h"
#include "platform/content/registry.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/services/log.h"

// Fails the level when a player-tagged collider enters this object's trigger. The failure goes to
// the live levelmanager; without one a warning is logged instead.
void failcall::registerType(platform::Registry& r) {
    r.add<failcall>("failcall");
}

void failcall::onTriggerEnter(platform::Collider& other) {
    platform::SceneObject& who = other.object();
    // Either spelling of the tag counts; other objects leave here before the name is logged.
    if (!who.compareTag("Player") && !who.compareTag("player")) return;
    platform::DebugLog::line(who.name());
    if (levelmanager* lm = levelmanager::instance.get())
        lm->fail(levelmanager::FailReason::Fall);
    else
        platform::diag::warn("failcall", "no level controller to fail the level; step skipped");
}
