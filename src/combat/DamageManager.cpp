// DamageManager: hit points, hit feedback and the death paths. The level above this layer
// is reached through LevelLink (its coin pop-up, current form and target counter) and by
// operation name on those objects (coinscount, failcall, deadcounter, deadcounterextra,
// coinseffect).
#include "combat/DamageManager.h"
#include "combat/pad_rumble.h"

#include "combat/DeathHook.h"
#include "combat/combat_trace.h"
#include "combat/level_link.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/paths/path_follower.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particles.h"
#include "platform/ui/slider.h"

using platform::ObjectRef;
using platform::SceneObject;

namespace {

// Calls `op` on the level object `o` when there is one (a scene without a level skips it);
// true when something answered.
bool callOn(SceneObject* o, const char* op, const platform::OpArg& arg = {}) {
    // A null object gives false without a call, so callers can pass on whatever levelObject or
    // levelController returned.
    return o && platform::callFirstAnswering(*o, op, arg);
}

// `what` picks the LevelLink getter to call. A scene without a link gives null, the same as a link
// with nothing to offer.
SceneObject* levelObject(const platform::Scene& scene, SceneObject* (combat::LevelLink::*what)() const) {
    combat::LevelLink* link = combat::levelLink(scene);
    return link ? (link->*what)() : nullptr;
}

}  // namespace

bool DamageManager::isPlayer() const { return object().compareTag("Player"); }

// Every "Player" form draws on the one static playerHP, so damage carries over when the form
// changes and the HP field of a form is not used.
int DamageManager::currentHP() const { return isPlayer() ? playerHP : HP; }

void DamageManager::onStart() {
    // Half of this is the burning threshold in ApplyDamage: a start of 75 gives 37, so the fire
    // starts at 36 or less. A form takes the playerHP of the moment it starts.
    HPmax = isPlayer() ? playerHP : HP;
    if (platform::ParticleSystem* fire = OnFireParticle.get()) fire->stop();
    // An authored pop-up is kept; otherwise the level's is borrowed. Whether one is set also
    // decides in Dead if the removal waits for coinshow.
    if (!coinsimage && !isPlayer()) coinsimage = levelObject(scene(), &combat::LevelLink::coinPopup);
}

void DamageManager::ApplyDamage(int damage, ObjectRef killer) {
    platform::Engine& e = scene().engine();
    // The written rule drops hits while HP or playerHP is negative; a unit at exactly 0 (or
    // one whose death has begun) is dead too, so a second hit in the same frame is dropped
    // rather than paying, counting or failing the level a second time.
    if (playerHP < 0 || currentHP() <= 0 || dying_) {
        // The traced hp can still be positive here: a negative playerHP drops hits on every unit,
        // not only on the player.
        combat::traceCombat(e, "hit_dropped", [&](nlohmann::json& j) {
            j["victim"] = object().path();
            j["damage"] = damage;
            j["hp"] = currentHP();
        });
        return;
    }

    if (!HitSound.empty())
        if (auto* audio = e.system<platform::AudioSystem>()) {
            // The pick is used directly as an index, so the upper bound has to be exclusive.
            const int pick = platform::Random::range(0, static_cast<int>(HitSound.size()));
            audio->playClipAtPoint(HitSound[static_cast<std::size_t>(pick)], transform().position());
        }

    if (isPlayer()) {
        // The result is not clamped: 30 left and a hit of 50 gives -20, and from then on the test
        // above drops hits on all units. The bar falls by the share of kFullHealthBar, not of
        // HPmax.
        playerHP -= damage;
        combat::rumbleForHit(e, damage);
        if (platform::Slider* bar = healthbar.get())
            bar->setValue(bar->value - static_cast<float>(damage) / static_cast<float>(kFullHealthBar));
    } else {
        HP -= damage;
        if (SceneObject* bar = enemybar.get()) {
            // The bar shrinks by a fixed amount per hit point, whatever the unit started with.
            glm::vec3 s = bar->transform().localScale();
            s.x -= static_cast<float>(damage) * kEnemyBarPerHit;
            bar->transform().setLocalScale(s);
        }
    }
    const int hp = currentHP();
    combat::traceCombat(e, "hit", [&](nlohmann::json& j) {
        j["victim"] = object().path();
        j["damage"] = damage;
        j["hp"] = hp;
        j["killer"] = combat::tracePath(killer.get());
    });

    // Burning starts below half the starting hit points (the half truncated toward zero).
    if (platform::ParticleSystem* fire = OnFireParticle.get(); fire && hp < HPmax / 2 && !fire->isPlaying()) fire->play();

    if (hp > 0) return;
    // Set before the hook runs, so damage that OnDead causes to this same unit is dropped and
    // cannot start a second death.
    dying_ = true;
    // The hook runs while the object is still active and in place; Dead then switches it off.
    if (DeathHook* hook = object().getComponent<DeathHook>()) hook->OnDead(killer);
    Dead();
}

void DamageManager::spawnEffect() {
    SceneObject* copy = platform::instantiate(Effect, transform().position(), transform().rotation());
    if (!copy) return;
    platform::Rigidbody* mine = object().getComponent<platform::Rigidbody>();
    platform::Rigidbody* its = copy->getComponent<platform::Rigidbody>();
    // The wreck is set moving only when both it and the unit have a Rigidbody; otherwise it stays
    // as spawned.
    if (!mine || !its) return;
    // Taking over the unit's velocity lets the wreck carry on along its path.
    its->setVelocity(mine->velocity());
    // The wreck tumbles: a random rotation's angles (degrees) times a random whole number.
    const glm::vec3 angles = platform::eulerFromQuat(platform::Random::rotationUniform());
    its->addTorque(angles * static_cast<float>(platform::Random::range(100, 2000)));
}

void DamageManager::payReward() {
    const bool paid = callOn(combat::levelController(scene()), "coinscount", rewardcoins);
    combat::traceCombat(scene().engine(), "reward", [&](nlohmann::json& j) {
        j["victim"] = object().path();
        j["coins"] = rewardcoins;
        j["paid"] = paid;  // false in a scene without a level controller
    });
}

void DamageManager::showCoinPopup() {
    if (SceneObject* popup = coinsimage.get()) {
        popup->setActive(false);  // and at once on again: its appearance starts over
        popup->setActive(true);
    }
    // Called whether or not there is a pop-up, on the form being played and not on the victim.
    callOn(levelObject(scene(), &combat::LevelLink::currentPlayer), "coinseffect");
    combat::traceCombat(scene().engine(), "coin_popup", [&](nlohmann::json& j) {
        j["victim"] = object().path();
        j["popup"] = combat::tracePath(coinsimage.get());
    });
}

void DamageManager::destroyRobo() {
    // Parts that are already gone resolve to null and are skipped.
    for (const ObjectRef& part : robo)
        if (SceneObject* o = part.get()) scene().destroy(*o);
}

// The tag picks one of four endings: a player fails the level after a delay, a traffic car comes
// back, an "Extra" is counted but pays nothing, and the rest are counted and pay. It can also be
// called by name as an operation; that skips the DeathHook, and dying_ is set here so later hits
// are dropped in that case too.
void DamageManager::Dead() {
    dying_ = true;
    platform::Engine& e = scene().engine();
    const std::string& tag = object().tag();
    combat::traceCombat(e, "dead", [&](nlohmann::json& j) {
        j["victim"] = object().path();
        j["tag"] = tag;
    });
    if (Effect) spawnEffect();

    if (tag == "Player") {
        // The form is switched off but not destroyed, because the delayed waitfail still has to
        // run on this component.
        object().setActive(false);
        invoke("waitfail", kFailDelay);
        return;
    }
    if (tag == "TrafficCar") {
        // Stays true until SpawnAgain. The car is reused and never destroyed, so it does not go to
        // the target counter, and its pop-up uses coinshow1, since coinshow would destroy it.
        trafficspawner = true;
        payReward();
        if (coinsimage) invoke("coinshow1", kCoinShowDelay);
        object().setActive(false);
        // Stops the car's progress on its path while it is away; SpawnAgain resumes it.
        if (auto* follower = object().getComponent<platform::PathFollower>()) follower->pause();
        invoke("SpawnAgain", kRespawnDelay);
        return;
    }
    if (tag == "Extra") {
        callOn(levelObject(scene(), &combat::LevelLink::targetCounter), "deadcounterextra");
        destroyRobo();
        // Switched off first so that it is out of play at once, even while its destruction is
        // pending.
        object().setActive(false);
        scene().destroy(object());
        combat::traceCombat(e, "removed", [&](nlohmann::json& j) { j["victim"] = object().path(); });
        return;
    }
    callOn(levelObject(scene(), &combat::LevelLink::targetCounter), "deadcounter");
    payReward();
    // With a pop-up to show, the parts are only hidden and the object is kept, since it has to
    // live until coinshow runs on it. Without one, everything is destroyed right away below.
    if (coinsimage) {
        for (const ObjectRef& part : robo)
            if (SceneObject* o = part.get()) o->setActive(false);
        invoke("coinshow", kCoinShowDelay);
        object().setActive(false);  // removed by coinshow
        return;
    }
    destroyRobo();
    object().setActive(false);
    scene().destroy(object());
    combat::traceCombat(e, "removed", [&](nlohmann::json& j) { j["victim"] = object().path(); });
}

void DamageManager::coinshow() {
    showCoinPopup();
    destroyRobo();
    // Comes after the pop-up and the parts, which are both reached through this component's
    // fields.
    scene().destroy(object());
    combat::traceCombat(scene().engine(), "removed", [&](nlohmann::json& j) { j["victim"] = object().path(); });
}

void DamageManager::coinshow1() { showCoinPopup(); }

void DamageManager::SpawnAgain() {
    // The car returns with kRespawnHP, not its authored HP, and HPmax follows so that burning
    // starts below half of the new value.
    HP = kRespawnHP;
    HPmax = kRespawnHP;
    // Without this reset ApplyDamage would drop every hit on the returned car.
    dying_ = false;
    // Undoes the shrinking that earlier hits left on the bar.
    if (SceneObject* bar = enemybar.get()) bar->transform().setLocalScale(glm::vec3(1.0f));
    if (auto* follower = object().getComponent<platform::PathFollower>()) follower->resume();
    trafficspawner = false;
    // Done after the hit points, the bar and the path are restored, so the car reappears ready to
    // be hit again.
    object().setActive(true);
    combat::traceCombat(scene().engine(), "respawn", [&](nlohmann::json& j) {
        j["victim"] = object().path();
        j["hp"] = HP;
    });
}

void DamageManager::waitfail() {
    SceneObject* level = combat::levelController(scene());
    combat::traceCombat(scene().engine(), "fail", [&](nlohmann::json& j) {
        j["victim"] = object().path();
        j["level"] = combat::tracePath(level);
    });
    // Without a level controller nothing is called; the trace above then has no level to name.
    callOn(level, "failcall");
}

void DamageManager::registerType(platform::Registry& r) {
    // Dead schedules coinshow, coinshow1, SpawnAgain and waitfail by these names, so renaming an
    // operation means changing its invoke as well. HPmax, dying_ and playerHP are not registered
    // as fields; they are set at run time.
    r.add<DamageManager>("DamageManager")
        .field("HitSound", &DamageManager::HitSound)
        .field("Effect", &DamageManager::Effect)
        .field("enemybar", &DamageManager::enemybar)
        .field("robo", &DamageManager::robo)
        .field("HP", &DamageManager::HP)
        .field("OnFireParticle", &DamageManager::OnFireParticle)
        .field("healthbar", &DamageManager::healthbar)
        .field("trafficspawner", &DamageManager::trafficspawner)
        .field("rewardcoins", &DamageManager::rewardcoins)
        .field("coinsimage", &DamageManager::coinsimage)
        .op("Dead", &DamageManager::Dead)
        .op("coinshow", &DamageManager::coinshow)
        .op("coinshow1", &DamageManager::coinshow1)
        .op("SpawnAgain", &DamageManager::SpawnAgain)
        .op("waitfail", &DamageManager::waitfail);
}
