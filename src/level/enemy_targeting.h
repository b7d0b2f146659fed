// What the enemy and turret behaviours share: which player form is in range, the enemy's
// patrol-or-engage step, and the shot through the unit's weapon controller.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/paths/path_follower.h"

namespace enemytargeting {

inline constexpr float kRange = 60.0f;    // a form closer than this (strictly) is a target
inline constexpr double kShotDelay = 1.0; // seconds of game time from seeing a target to the shot

// The first of forms[0, count) that is closer to `from` than kRange and active in the scene:
// its index, or -1. Distance first, then the active state; empty entries are passed over.
int firstInRange(const std::vector<platform::ObjectRef>& forms, std::size_t count, glm::vec3 from);

// The level controller's `players` (robot, tiger, car, flying car), reached through the
// objstopass on `enemy`; empty, with one diagnostic line under `tag`, when there is none.
std::vector<platform::ObjectRef> levelPlayers(const platform::SceneObject& enemy, const char* tag);

// How an enemy aims: level (turns about its vertical axis only) or straight at the target.
enum class Aim { Level, Full };

// An enemy's own parts, taken when it starts (a missing path follower is reported then).
struct EnemyUnit {
    platform::Ref<platform::PathFollower> follower;
    platform::Ref<platform::Animator> animator;  // optional: on the enemy or below it
    bool engaged = false;                        // for the trace only: the last frame's state

    void take(platform::SceneObject& enemy, const char* tag);
};

// One frame of an enemy: with no form in range it walks its path ("run"); with one it stops
// ("idle"), faces the aim point and schedules its "Weapon" operation kShotDelay later.
void watch(platform::Component& enemy, EnemyUnit& unit, const std::vector<platform::ObjectRef>& target, Aim aim);

// One shot of the weapon controller on `unit` (its launch without an index: the current
// weapon). A unit without one is reported once, through `reported`.
void fire(platform::SceneObject& unit, bool& reported, const char* tag);

}  // namespace enemytargeting
