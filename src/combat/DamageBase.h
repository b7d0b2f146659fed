// DamageBase: what every projectile's damage behaviour shares: the values its launcher hands
// it (owner, target tags), its hit, and the rules both variants follow (the direct hit, the
// explosion, which collisions count, the owner's immunity).
#pragma once

#include <string>
#include <vector>

#include "platform/content/field_codec.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

class DamageBase : public platform::Component {
public:
    platform::TemplateRef Effect;               // impact effect spawned when the projectile goes off
    float LifeTimeEffect = 3.0f;                // seconds until that effect is destroyed
    platform::ObjectRef Owner;                  // the unit that fired: the killer of every hit
    int Damage = 20;                            // one hit, passed to ApplyDamage
    std::vector<std::string> TargetTag{"Enemy"};  // handed on by the launcher; not tested here

    // The direct hit: ApplyDamage(Damage, Owner) on the struck object's DamageManager.
    void NormalDamage(const platform::Collision& collision);

    // Makes physics ignore every collider of Owner's unit for this projectile (at start; the
    // launcher also does it the moment it hands over Owner).
    void ignoreOwner();

    // The authored fields every variant shares, for its registerType.
    template <class T>
    static platform::TypeBuilder<T>& baseFields(platform::TypeBuilder<T>& b) {
        return b.field("Effect", static_cast<platform::TemplateRef T::*>(&DamageBase::Effect))
            .field("LifeTimeEffect", static_cast<float T::*>(&DamageBase::LifeTimeEffect))
            .field("Owner", static_cast<platform::ObjectRef T::*>(&DamageBase::Owner))
            .field("Damage", static_cast<int T::*>(&DamageBase::Damage))
            .field("TargetTag", static_cast<std::vector<std::string> T::*>(&DamageBase::TargetTag));
    }

protected:
    // The start both variants share: the start time, the random self-timer, the owner's immunity.
    void beginFlight(float& timeActive, bool randomTimeActive, float& timetemp);
    // A collision sets the projectile off: HitedActive, not "Particle", not its own tag.
    bool counts(const platform::SceneObject& struck, bool hitedActive) const;
    // The explosion: every hit-point holder in the sphere takes one hit, every body in it one
    // push; sparePlayers leaves "Player" objects out of both.
    void explode(float radius, float force, bool sparePlayers);
    void trace(const char* what) const;
};

// The fields Damage and Damage1 both add, in their order; only the defaults differ.
struct DamageDefaults {
    float ExplosionRadius;
    float ExplosionForce;
    bool HitedActive;
    float DestryAfterDuration;
};

template <DamageDefaults D>
class DamageVariant : public DamageBase {
public:
    bool Explosive = false;
    float ExplosionRadius = D.ExplosionRadius;      // the explosion sphere and its push
    float ExplosionForce = D.ExplosionForce;
    bool HitedActive = D.HitedActive;               // collisions set it off
    float TimeActive = 0.0f;                        // Damage's self-timer; 0 or less: never
    bool RandomTimeActive = false;                  // draw it between half of TimeActive and TimeActive
    float timetemp = 0.0f;                          // game time at start
    platform::ObjectRef DestroyAfterObject;         // a trail, detached and destroyed later (Damage)
    float DestryAfterDuration = D.DestryAfterDuration;

    void onStart() override { beginFlight(TimeActive, RandomTimeActive, timetemp); }

    template <class T>
    static platform::TypeBuilder<T>& variantFields(platform::TypeBuilder<T>& b) {
        using V = DamageVariant;
        return baseFields(b)
            .field("Explosive", static_cast<bool T::*>(&V::Explosive))
            .field("ExplosionRadius", static_cast<float T::*>(&V::ExplosionRadius))
            .field("ExplosionForce", static_cast<float T::*>(&V::ExplosionForce))
            .field("HitedActive", static_cast<bool T::*>(&V::HitedActive))
            .field("TimeActive", static_cast<float T::*>(&V::TimeActive))
            .field("RandomTimeActive", static_cast<bool T::*>(&V::RandomTimeActive))
            .field("timetemp", static_cast<float T::*>(&V::timetemp))
            .field("DestroyAfterObject", static_cast<platform::ObjectRef T::*>(&V::DestroyAfterObject))
            .field("DestryAfterDuration", static_cast<float T::*>(&V::DestryAfterDuration));
    }
};
