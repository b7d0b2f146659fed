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
    static constexpr int kFullHealthBar = 3000;  // the player's hit points a full `healthbar` (value 1) stands for
    static constexpr float kEnemyBarPerHit = 0.003333f;  // `enemybar` x scale lost per point of damage
    static constexpr double kFailDelay = 2.0;        // the player's death -> the level fails
    static constexpr double kCoinShowDelay = 0.2;    // a paid death -> its coin pop-up
    static constexpr double kRespawnDelay = 10.0;    // a traffic car's death -> it drives again
    static constexpr int kRespawnHP = 100;           // a traffic car's hit points when it comes back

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

    // One hit of `damage` by `killer` (may be empty). A unit dies once: a hit on a unit whose
    // current hit points are 0 or below, or whose death has begun, is dropped; so is every hit
    // while the player's hit points are negative.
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
    // The hit points at start (the burning reference); 100 after a traffic car's respawn.
    int hpMax() const { return HPmax; }
    // True from the hit that killed it (or a direct Dead) until a traffic car's respawn.
    bool dying() const { return dying_; }

    void onStart() override;

    static void registerType(platform::Registry& r);

private:
    int HPmax = 0;
    bool dying_ = false;

    bool isPlayer() const;
    void spawnEffect();
    void payReward();
    void showCoinPopup();
    void destroyRobo();
};
