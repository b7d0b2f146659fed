// The pad's rumble in a fight: a kick when the player is hit, a rumble that fades with the
// distance when something blows up near the player. Nothing without a pad that can, or
// with rumble switched off in the controls.
#pragma once

#include <glm/glm.hpp>

namespace platform {
class Engine;
}

namespace combat {

// How far a blast is felt, as a multiple of its radius.
constexpr float kBlastFeltRadii = 2.5f;

// The player's form took `damage` hit points.
void rumbleForHit(platform::Engine& engine, int damage);
// A blast of `radius` went off at `centre`; felt when the active player form is near.
void rumbleForBlast(platform::Engine& engine, glm::vec3 centre, float radius);

}  // namespace combat
