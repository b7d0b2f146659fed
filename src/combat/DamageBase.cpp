// DamageBase: the direct hit, the explosion with its one hit per unit and one push per body,
// the collisions that count, and the owner's immunity to its own shots.
#include "combat/DamageBase.h"
#include "combat/pad_rumble.h"

#include <unordered_set>

#include "combat/DamageManager.h"
#include "combat/combat_trace.h"
#include "combat/hit_rules.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

using namespace platform;

namespace {
constexpr float kExplosionLift = 3.0f;  // the push's upward modifier
}

void DamageBase::NormalDamage(const Collision& collision) {
    if (!collision.other) return;
    // Only the struck object itself is searched for a DamageManager; when it has none, the hit has
    // no effect.
    if (DamageManager* dm = combat::struckObject(*collision.other).getComponent<DamageManager>()) dm->ApplyDamage(Damage, Owner);
}

void DamageBase::ignoreOwner() {
    if (SceneObject* unit = Owner.get()) combat::ignoreUnitColliders(object(), *unit);
}

// timeActive and timetemp are references to the variant's own fields, so the draw replaces the
// authored time: 4 s becomes something from 2 to 4 s. Damage::onFrame later adds the two to find
// the moment to go off. A time of 0 stays 0, which keeps the timer off.
void DamageBase::beginFlight(float& timeActive, bool randomTimeActive, float& timetemp) {
    timetemp = static_cast<float>(engine().time().time());
    if (randomTimeActive) timeActive = Random::range(timeActive * 0.5f, timeActive);
    ignoreOwner();
}

bool DamageBase::counts(const SceneObject& struck, bool hitedActive) const {
    // Comparing tags keeps projectiles that share a tag from setting each other off.
    return hitedActive && !struck.compareTag("Particle") && struck.tag() != object().tag();
}

void DamageBase::explode(float radius, float force, bool sparePlayers) {
    PhysicsSystem* physics = PhysicsSystem::current();
    if (!physics) return;
    const glm::vec3 centre = transform().position();
    combat::rumbleForBlast(engine(), centre, radius);
    // ApplyDamage can run a whole death path and take objects out of the scene, so colliders are
    // held as Refs and checked again before each use, not kept as raw pointers.
    std::vector<Ref<Collider>> inside;
    for (Collider* c : physics->overlapSphere(centre, radius)) inside.emplace_back(c);
    // A unit with several colliders in the sphere is still one unit: one hit, one push.
    std::unordered_set<const DamageManager*> hit;
    std::vector<Ref<Collider>> pushed;
    for (const Ref<Collider>& ref : inside) {
        Collider* c = ref.get();
        if (!c) continue;
        SceneObject& struck = combat::struckObject(*c);
        if (sparePlayers && struck.compareTag("Player")) continue;
        // The insert succeeds only for the first collider of a unit. A unit struck through three
        // colliders takes Damage once, while all three go on to the push list.
        if (DamageManager* dm = struck.getComponent<DamageManager>(); dm && hit.insert(dm).second) dm->ApplyDamage(Damage, Owner);
        pushed.push_back(ref);
    }
    // Resolved a second time because a later hit in the loop above may have removed a collider
    // that was already listed.
    std::vector<Collider*> bodies;
    for (const Ref<Collider>& ref : pushed)
        if (Collider* c = ref.get()) bodies.push_back(c);
    physics->addExplosionForce(bodies, force, centre, radius, kExplosionLift);
}

void DamageBase::trace(const char* what) const {
    combat::traceCombat(engine(), what, [&](nlohmann::json& f) {
        const glm::vec3 p = transform().position();
        f["projectile"] = object().path();
        f["position"] = {p.x, p.y, p.z};
        f["owner"] = combat::tracePath(Owner.get());
    });
}
