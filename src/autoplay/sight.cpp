// Sight: the active form, the camera, the HUD's numbers and the level's marked things.
#include "autoplay/sight.h"

#include <algorithm>
#include <cmath>

#include "combat/BuildingDamage.h"
#include "combat/DamageManager.h"
#include "level/checkpoint.h"
#include "level/leveltarget.h"
#include "level/levelmanager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "playcontrol/TimeController.h"

namespace autoplay {

namespace {

// Length of the downward ray in groundUnder. It starts half a metre above the form, so ground more
// than 59.5 m below the form's origin is not found.
constexpr float kGroundProbe = 60.0f;
constexpr float kFaceStandOff = 1.0f;  // metres out from a building's face where it is struck from

// An object without an enabled DamageManager is never alive, so scenery stays out of the enemy
// list. For a "Player" object currentHP reads the shared playerHP, not the object's own HP.
bool alive(const platform::SceneObject& o) {
    const DamageManager* d = o.getComponent<DamageManager>();
    return d && d->enabled() && d->currentHP() > 0;
}

// An "Extra" is given 0 whatever its rewardcoins holds, because its branch in DamageManager::Dead
// never calls payReward.
Seen unit(platform::SceneObject& o) {
    const DamageManager* d = o.getComponent<DamageManager>();
    return {platform::ObjectRef(&o), o.transform().position(), o.compareTag("Extra") || !d ? 0 : d->rewardcoins};
}

// Walks the level's tree depth first. An inactive object ends the walk for its whole subtree. One
// object can enter several lists, for example a checkpoint that also has hit points.
void gather(platform::SceneObject& o, Sight& out) {
    if (!o.activeInHierarchy()) return;
    if (o.compareTag("coin")) out.coins.push_back({platform::ObjectRef(&o), o.transform().position()});
    else if (o.compareTag("health")) out.health.push_back({platform::ObjectRef(&o), o.transform().position()});
    if (const checkpoint* c = o.getComponent<checkpoint>(); c && c->enabled())
        out.beacons.push_back({platform::ObjectRef(&o), o.transform().position()});
    // Only the "Player" object itself is kept out of the enemies; the walk still goes on into its
    // children.
    if (!o.compareTag("Player") && alive(o)) out.enemies.push_back(unit(o));
    for (std::size_t i = 0; i < o.childCount(); ++i) gather(*o.child(i), out);
}

// The ground under a form: the first collider below it that is not part of the form.
glm::vec3 groundUnder(const platform::SceneObject& body, glm::vec3 p) {
    platform::PhysicsSystem* physics = platform::PhysicsSystem::current();
    if (!physics) return p;
    const platform::Rigidbody* own = body.getComponent<platform::Rigidbody>();
    // The first hit that passes the filters below is returned, so this relies on raycastAll giving
    // the nearest hit first.
    for (const platform::RaycastHit& hit : physics->raycastAll(p + glm::vec3(0, 0.5f, 0), glm::vec3(0, -1, 0), kGroundProbe)) {
        if (own && hit.rigidbody == own) continue;
        if (hit.collider && &hit.collider->object() == &body) continue;
        // Loose bodies are passed over because they can be knocked away. A kinematic body still
        // counts as ground.
        if (hit.rigidbody && !hit.rigidbody->isKinematic() && hit.rigidbody != own) continue;  // a cone, a crate
        return hit.point;
    }
    // With nothing to stand on in reach, the ground is taken to be at height 0 under the form.
    return glm::vec3(p.x, 0.0f, p.z);
}

// Where a building is struck from: the foot of its box's face nearest `from`, a little out.
glm::vec3 faceFoot(const platform::SceneObject& building, glm::vec3 from) {
    const platform::Transform& t = building.transform();
    // Half the world scale serves as the half extents, which treats the building as a unit cube
    // scaled to its size.
    const glm::vec3 half = t.lossyScale() * 0.5f;
    const glm::vec3 c = t.position();
    // Clamping gives the nearest point of the box, or `from` itself when it is already inside. The
    // height is then put back to that of `from`, so the point stays at the form's level.
    glm::vec3 p = glm::clamp(from, c - half, c + half);
    p.y = from.y;
    // The offsets are compared as shares of the half extents, so an oblong building picks the
    // right side. With half extents 10 by 5 around the origin and `from` at x 30, z 4, the clamped
    // point is (10, 4); 1.0 beats 0.8, so the way out is +x and the result is (11, 4).
    glm::vec2 out(p.x - c.x, p.z - c.z);
    // From inside the footprint (or on it), out through the nearer side.
    if (std::fabs(out.x) / half.x > std::fabs(out.y) / half.z) out = {out.x > 0 ? 1.0f : -1.0f, 0.0f};
    else out = {0.0f, out.y > 0 ? 1.0f : -1.0f};
    // True only when the point is inside on both axes; it must then be moved to the chosen face
    // first. In the same building, `from` at (2, 4) gives 0.2 against 0.8, so z becomes 5 and the
    // stand-off makes it 6.
    if (std::fabs(p.x - c.x) < half.x - 1e-3f && std::fabs(p.z - c.z) < half.z - 1e-3f) {
        p.x = out.x != 0.0f ? c.x + out.x * half.x : p.x;
        p.z = out.y != 0.0f ? c.z + out.y * half.z : p.z;
    }
    return p + glm::vec3(out.x, 0.0f, out.y) * kFaceStandOff;
}

}  // namespace

int Sight::coinsNeeded() const {
    const int missing = coinGoal - coinsEarned;
    // Rounds up to whole coins: 250 missing gives 349 / 100 = 3, and exactly 200 gives 2.
    return missing <= 0 ? 0 : (missing + 99) / 100;
}

void lookAtForm(platform::SceneObject& body, Sight& out) {
    const platform::Transform& t = body.transform();
    out.body = platform::ObjectRef(&body);
    out.position = t.position();
    out.forward = t.forward();
    out.up = t.up();
    // Without a Rigidbody the velocity already in `out` stays, as do the camera vectors when there
    // is no main camera. look clears the sight first, so there they fall back to the defaults.
    if (const platform::Rigidbody* rb = body.getComponent<platform::Rigidbody>()) out.velocity = rb->velocity();
    out.feet = groundUnder(body, out.position);
    if (platform::Camera* cam = platform::Camera::main()) {
        out.camForward = cam->object().transform().forward();
        out.camRight = cam->object().transform().right();
    }
}

void look(platform::Engine& engine, levelmanager& lm, Sight& out) {
    // Starting from a fresh Sight empties the lists, which are only appended to below, and sets
    // form back to -1.
    out = Sight{};
    out.coinsEarned = lm.coinsearned;
    // selectedlevel counts from 1. A value outside targetcoins leaves the goal at 0.
    if (const int i = lm.selectedlevel - 1; i >= 0 && i < static_cast<int>(lm.targetcoins.size()))
        out.coinGoal = lm.targetcoins[static_cast<std::size_t>(i)];
    out.targetsLeft = lm.remaintargets;
    out.hitPoints = DamageManager::playerHP;
    if (const TimeController* t = lm.object().getComponent<TimeController>()) out.timeLeft = t->timeToCompleteLevel;

    // With no active form, form stays -1 and the pose keeps its defaults, while the HUD numbers
    // and the map are still filled.
    platform::SceneObject* current = lm.currentplayer.get();
    if (current && current->activeInHierarchy()) {
        for (std::size_t i = 0; i < lm.players.size(); ++i)
            if (lm.players[i].get() == current) out.form = static_cast<int>(i);
        lookAtForm(*current, out);
    }

    // Must come before the target loop, which searches the enemies gathered here to avoid listing
    // a unit twice.
    if (platform::SceneObject* level = lm.currentlevelz.get()) gather(*level, out);
    // The targets to destroy (the minimap marks them): where they stand, and the unit to fire on.
    for (const platform::Ref<leveltarget>& t : leveltarget::inPlay()) {
        platform::SceneObject* o = t ? t->watched() : nullptr;
        if (!o || t->counted() || !o->activeInHierarchy()) continue;
        if (const DamageManager* d = o->getComponent<DamageManager>(); d && d->dying()) continue;
        // A building is aimed at by its face, not its centre, and is not added to the enemies. The
        // face depends on out.feet, so lookAtForm has to run first.
        if (o->getComponent<BuildingDamage>()) {
            out.beacons.push_back({platform::ObjectRef(o), faceFoot(*o, out.feet), 0, true, true});
            continue;
        }
        out.beacons.push_back({platform::ObjectRef(o), o->transform().position(), 0, true});
        // A target inside the level's tree is usually listed by gather already; one outside it is
        // added here.
        const bool listed = std::any_of(out.enemies.begin(), out.enemies.end(), [&](const Seen& e) { return e.object.get() == o; });
        if (!listed && alive(*o)) out.enemies.push_back(unit(*o));
    }
    // Units a spawner made stand at the top of the scene.
    for (platform::SceneObject* root : engine.scene().roots())
        if (root != lm.currentlevelz.get() && root->activeInHierarchy() && !root->compareTag("Player") && alive(*root))
            out.enemies.push_back(unit(*root));
}

}  // namespace autoplay
