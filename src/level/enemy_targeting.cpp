// The targeting shared by enemywatch, enemywatch1 and trafficwatch.
#include "level/enemy_targeting.h"

#include <string>

#include <nlohmann/json.hpp>

#include "combat/WeaponController.h"
#include "level/levelmanager.h"
#include "level/objstopass.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/services/log.h"

namespace enemytargeting {

// Picks a target from a list of player forms and switches an enemy between following its path and
// aiming at that target. EnemyUnit carries the state between frames: take must fill its follower
// and animator before watch can drive them. watch does not shoot itself but schedules the
// component's "Weapon" operation, while fire does the launching through the WeaponController.
int firstInRange(const std::vector<platform::ObjectRef>& forms, std::size_t count, glm::vec3 from) {
    const std::size_t n = count < forms.size() ? count : forms.size();
    // List order decides, not nearness: with forms at 50 m and 10 m in that order, index 0 wins.
    for (std::size_t i = 0; i < n; ++i) {
        const platform::SceneObject* form = forms[i].get();
        if (!form) continue;
        if (glm::distance(form->transform().position(), from) < kRange && form->activeInHierarchy())
            return static_cast<int>(i);
    }
    return -1;
}

// Returns a copy, so later changes to the level's own list do not reach a caller that keeps the
// result.
std::vector<platform::ObjectRef> levelPlayers(const platform::SceneObject& enemy, const char* tag) {
    const objstopass* pass = enemy.getComponent<objstopass>();
    const platform::SceneObject* manager = pass ? pass->manager.get() : nullptr;
    if (const levelmanager* level = manager ? manager->getComponent<levelmanager>() : nullptr) return level->players;
    const std::string why = !pass      ? "has no objstopass beside it to find the manager"
                            : !manager ? "found no active object tagged \"manager\" when it was created (in a scene "
                                         "file the manager comes before the enemies)"
                                       : "found no level controller on the manager";
    platform::diag::warn(tag, "'" + enemy.path() + "' " + why + "; it watches no one");
    return {};
}

void EnemyUnit::take(platform::SceneObject& enemy, const char* tag) {
    follower = enemy.getComponent<platform::PathFollower>();
    animator = enemy.getComponent<platform::Animator>();
    // An animator on the enemy itself takes precedence over one below it. Having neither is
    // accepted without a warning, since watch checks before use.
    if (!animator) animator = enemy.getComponentInChildren<platform::Animator>(true);
    if (!follower)
        platform::diag::warn(tag, "'" + enemy.path() + "' has no PathFollower; it stands where it is");
}

namespace {

void traceState(const platform::SceneObject& enemy, const platform::SceneObject* target) {
    enemy.scene().engine().trace("enemy", [&](nlohmann::json& line) {
        line["event"] = target ? "engage" : "patrol";
        line["enemy"] = enemy.path();
        if (target) line["target"] = target->path();
    });
}

}  // namespace

void watch(platform::Component& enemy, EnemyUnit& unit, const std::vector<platform::ObjectRef>& target, Aim aim) {
    platform::SceneObject& self = enemy.object();
    const glm::vec3 here = self.transform().position();
    const int found = firstInRange(target, target.size(), here);
    platform::Animator* animator = unit.animator.get();
    if (found < 0) {
        // Traced only on a change of state; moving from one form to another while engaged writes
        // no line.
        if (unit.engaged) traceState(self, nullptr);
        unit.engaged = false;
        if (platform::PathFollower* f = unit.follower.get()) f->resume();
        if (animator) animator->enterState("run");
        return;
    }
    // Safe to dereference: firstInRange returns only indices whose entry resolved to an object.
    const platform::SceneObject& form = *target[static_cast<std::size_t>(found)];
    if (!unit.engaged) traceState(self, &form);
    unit.engaged = true;
    if (platform::PathFollower* f = unit.follower.get()) f->pause();
    if (animator) animator->enterState("idle");
    glm::vec3 point = form.transform().position();
    // Taking the enemy's own height keeps the look direction horizontal: from height 2, a form at
    // height 5 is aimed at as if at 2.
    if (aim == Aim::Level) point.y = here.y;
    self.transform().lookAt(point);
    enemy.invoke("Weapon", kShotDelay);
}

// `reported` belongs to the caller and must outlive the call, or the warning would repeat with
// each shot.
void fire(platform::SceneObject& unit, bool& reported, const char* tag) {
    if (WeaponController* weapons = unit.getComponent<WeaponController>()) {
        weapons->LaunchWeapon();
        return;
    }
    if (reported) return;
    reported = true;
    platform::diag::warn(tag, "'" + unit.path() + "' has no weapon controller to fire; it aims but never shoots");
}

}  // namespace enemytargeting
