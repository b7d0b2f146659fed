// Sight: what the bot knows of the level in one frame, no more than a player has on screen:
// the active form (its pose and speed), the camera's view, the HUD (coins of the goal, time
// left, hit points, targets left) and what the minimap marks (coins, health, beacons, enemies).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/scene_object.h"

class levelmanager;

namespace platform {
class Engine;
}

namespace autoplay {

// One thing on the map.
struct Seen {
    platform::ObjectRef object;
    glm::vec3 position{0.0f};
    int reward = 0;  // an enemy: the coins its destruction pays (the briefing's figure); 0 for an "Extra"
    bool destroy = false;  // a target of the level to destroy (a fuel tank, a gun nest, a boss), not to reach
    bool building = false;  // a building to bring down: `position` is the foot of its face nearest the form
};

struct Sight {
    int form = -1;                 // the active form (levelmanager's indices), -1 while none is
    platform::ObjectRef body;      // its object
    glm::vec3 position{0.0f};      // its origin
    glm::vec3 feet{0.0f};          // the ground (road, roof) under it
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 camForward{0.0f, 0.0f, 1.0f};
    glm::vec3 camRight{1.0f, 0.0f, 0.0f};

    int coinsEarned = 0;
    int coinGoal = 0;
    int targetsLeft = 0;
    float timeLeft = 0.0f;
    int hitPoints = 0;

    std::vector<Seen> coins;
    std::vector<Seen> health;
    std::vector<Seen> beacons;  // the level's targets: checkpoints still to reach, things still to destroy
    std::vector<Seen> enemies;

    // Coins still to pick up for the goal (100 each).
    int coinsNeeded() const;
};

// Fills the sight from the live level controller.
void look(platform::Engine& engine, levelmanager& lm, Sight& out);
// Fills the form's part of a sight (pose, ground, speed, the camera's view) from its object.
void lookAtForm(platform::SceneObject& body, Sight& out);

}  // namespace autoplay
