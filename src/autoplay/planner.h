// Planner: which way the bot wins a level and what it goes for next. Pure choices over a
// sight and a cost of getting somewhere, so they can be checked on their own.
#pragma once

#include <functional>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "autoplay/sight.h"

namespace autoplay {

// What the bot is after.
struct Objective {
    // Target: one of the level's targets to destroy, fought like an enemy but for the count.
    enum class Kind { None, Coin, Health, Beacon, Enemy, Target };
    Kind kind = Kind::None;
    platform::ObjectRef object;
    glm::vec3 position{0.0f};
};

const char* kindName(Objective::Kind k);
// Whether the bot fights its way to the objective (an enemy, a target to destroy).
bool isFight(Objective::Kind k);

// The ways to win a level: the coin goal from pickups, every beacon (its targets), or the coin
// goal from what destroying the enemies pays.
enum class Way { Coins, Beacons, Fight };

const char* wayName(Way w);

// Metres of going to a point from where the form is (a straight look, a detour when walled).
using TravelCost = std::function<float(glm::vec3 to)>;

// Rough metres to win each way from p: a nearest-first walk over the coins still needed, one
// over the beacons still to reach, and the way to the nearest paying enemy with a fight's worth
// for every kill still needed (infinite when the level cannot be won that way).
struct WayCosts {
    float coins = std::numeric_limits<float>::infinity();
    float beacons = std::numeric_limits<float>::infinity();
    float fight = std::numeric_limits<float>::infinity();
};
WayCosts estimateWays(const Sight& s);

// The way to go for: the shortest, but `current` is kept unless another is clearly shorter.
Way chooseWay(const WayCosts& costs, Way current);

// The next thing to go for along a way: the cheapest of the few nearest coins (or beacons);
// a health pickup close by first when the hit points are down; things in `skip` are passed over.
Objective nextObjective(const Sight& s, Way way, const TravelCost& cost, const std::vector<platform::ObjectRef>& skip);

// The enemy to fire at: the nearest within `range` that `inSight` sees from `from`; -1 none.
int chooseFireTarget(const std::vector<Seen>& enemies, glm::vec3 from, float range,
                     const std::function<bool(glm::vec3 from, glm::vec3 to)>& inSight);

}  // namespace autoplay
