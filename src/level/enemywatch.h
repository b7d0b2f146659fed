// enemywatch: an enemy's targeting. It walks its path while no player form is within 60 and
// stops to shoot at the first one that is, turning about its vertical axis only: foot
// soldiers keep level, even with the flying car overhead.
#pragma once

#include <vector>

#include "level/enemy_targeting.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class enemywatch : public platform::Component {
public:
    std::vector<platform::ObjectRef> target;  // robot, tiger, car, flying car: the level's players

    // One shot through the weapon controller on this enemy (scheduled 1 s after each frame
    // with a target in range).
    void Weapon();

    void onStart() override;
    void onFrame() override;

    static void registerType(platform::Registry& r);

private:
    enemytargeting::EnemyUnit unit_;
    bool reportedNoWeapon_ = false;
};
