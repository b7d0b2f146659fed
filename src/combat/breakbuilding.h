// The break-building procedure shared by the tiger's smash, projectiles and the spinning rocket:
// a "building" object with BuildingDamage is deactivated and replaced by a copy of its debris
// (placed by the building, then moved to the scene root keeping its world placement).
#pragma once

namespace platform {
class SceneObject;
}

namespace combat {

// Breaks `struck` when it is a standing "building" with BuildingDamage; false (nothing done) otherwise.
bool breakBuilding(platform::SceneObject& struck);

}  // namespace combat
