// Damage: going off once (self-timer or a collision that counts), effect, explosion, trail,
// removal; the building break on every collision.
#include "combat/Damage.h"

#include "combat/breakbuilding.h"
#include "combat/hit_rules.h"
#include "platform/content/content_library.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

using namespace platform;

void Damage::onFrame() {
    if (TimeActive > 0.0f && !wentOff_ && engine().time().time() >= static_cast<double>(timetemp) + TimeActive) Active();
}

void Damage::Active() {
    // A timer and a hit, or two hits, can fall in one frame; the projectile goes off once.
    if (wentOff_) return;
    wentOff_ = true;
    trace("projectile_off");
    if (Effect)
        if (SceneObject* fx = instantiate(Effect, transform().position(), transform().rotation())) scene().destroy(*fx, LifeTimeEffect);
    if (Explosive) ExplosionDamage();
    if (SceneObject* trail = DestroyAfterObject.get()) {
        trail->detach();
        scene().destroy(*trail, DestryAfterDuration);
    }
    scene().destroy(object());
}

void Damage::ExplosionDamage() { explode(ExplosionRadius, ExplosionForce, false); }

void Damage::onCollisionEnter(const Collision& collision) {
    if (!collision.other) return;
    SceneObject& struck = combat::struckObject(*collision.other);
    if (!wentOff_ && counts(struck, HitedActive)) {
        if (!Explosive) NormalDamage(collision);
        Active();
    }
    combat::breakBuilding(struck);
}

void Damage::registerType(Registry& r) {
    TypeBuilder<Damage> b = r.add<Damage>("Damage");
    variantFields(b).op("Active", &Damage::Active).op("ExplosionDamage", &Damage::ExplosionDamage);
}
