// DamageManager: hit points of the player and of every destructible unit (enemies, traffic
// cars, extra targets). Takes damage with its feedback (hit sound, health bars, burning below
// half health) and, when the hit points run out, runs the death path of the unit's tag:
// "Player" fails the level 2 s later, "TrafficCar" pays and comes back 10 s later, "Extra" is
// counted and removed, any other unit is counted, pays its reward and is removed.
#pragma once

#include <string>
#include <vector>

#include "platform/content/field_codec.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "progress/statics.h"

namespace platform {
class ParticleSystem;
class Registry;
class Slider;
}  // namespace platform

class DamageManager : public platform::Component, public statics::DamageManager {
public:
    // playerHP: statics::DamageManager, the player's hit points shared by every "Player" object.
    std::vector<std::string> HitSound;            // clip names; one at random on every accepted hit
    platform::TemplateRef Effect;                 // death effect spawned where the unit dies
    platform::ObjectRef enemybar;                 // a non-player unit's bar; local x scale shrinks with damage
    std::vector<platform::ObjectRef> robo;        // objects hidden or destroyed with the unit
    int HP = 1000;                                // hit points of a non-player unit
    platform::Ref<platform::ParticleSystem> OnFireParticle;  // burning, below half of the starting hit points
    platform::Ref<platform::Slider> healthbar;    // the player's on-screen bar (player only)
    bool trafficspawner = false;                  // a dead traffic car waiting for its respawn
    int rewardcoins = 500;                        // coins paid for destroying this unit
    platform::ObjectRef coinsimage;               // coin pop-up after a paid kill

    // One hit of `damage` by `killer` (may be empty).
    void ApplyDamage(int damage, platform::ObjectRef killer);
    // The death path of this unit's tag.
    void Dead();
    // Scheduled by Dead: the enemy's coin pop-up, then its removal.
    void coinshow();
    // Scheduled by Dead: the traffic car's coin pop-up.
    void coinshow1();
    // Scheduled by Dead: the traffic car comes back with 100 hit points.
    void SpawnAgain();
    // Scheduled by Dead: the level fails after the player's death.
    void waitfail();

    // The current hit points: playerHP for a "Player" object, HP otherwise.
    int currentHP() const;

    void onStart() override;

    static void registerType(platform::Registry& r);

private:
    int HPmax = 0;
};
