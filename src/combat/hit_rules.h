// What a projectile's hit reaches, shared by the projectile behaviours and the launcher: the
// unit a collider belongs to, and keeping a unit's own shots from striking it.
#pragma once

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

namespace combat {

// The object a hit on `c` strikes: the body it is part of (a unit made of several colliders
// is one target), else the collider's own object (a building, a wall).
platform::SceneObject& struckObject(platform::Collider& c);

// Makes physics ignore every pair of a collider under `projectile` and a collider under
// `unit` (inactive ones included, so a part shown later is covered too).
void ignoreUnitColliders(platform::SceneObject& projectile, platform::SceneObject& unit);

}  // namespace combat
