// checkpoint: a level target the player reaches by entering it.
#include "level/checkpoint.h"

#include "level/levelmanager.h"
#include "platform/content/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/log.h"

void checkpoint::registerType(platform::Registry& r) {
    r.add<checkpoint>("checkpoint").field("marker", &checkpoint::marker);
}

namespace {

bool isPlayer(const platform::SceneObject& o) { return o.compareTag("Player") || o.compareTag("player"); }

// The collider itself or the body it belongs to is a player form.
bool byPlayer(platform::Collider& c) {
    if (isPlayer(c.object())) return true;
    const platform::Rigidbody* body = c.attachedRigidbody();
    return body && isPlayer(body->object());
}

}  // namespace

void checkpoint::onTriggerEnter(platform::Collider& other) {
    // Two colliders of one form can enter in the same step: the target counts once.
    if (reached_ || !byPlayer(other)) return;
    reached_ = true;
    if (levelmanager* lm = levelmanager::instance.get())
        lm->countfunt();
    else
        platform::diag::warn("checkpoint", "no level controller to count the target; step skipped");
    if (marker) marker->setActive(false);
    object().setActive(false);
}
