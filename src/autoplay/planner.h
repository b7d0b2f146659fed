// Planner: which way the bot wins a level and what it goes for next. Pure choices over a
// sight and a cost of getting somewhere, so they can be checked on their own.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "autoplay/sight.h"

namespace autoplay {

// What the bot is after.
struct Objective {
    enum class Kind { None, Coin, Health, Beacon, Enemy };
    Kind kind = Kind::None;
    platform::ObjectRef object;
    glm::vec3 position{0.0f};
};

const char* kindName(Objective::Kind k);

// The two ways to win a level: the coin goal or every beacon (its targets).
enum class Way { Coins, Beacons };

// Metres of going to a point from where the form is (a straight look, a detour when walled).
using TravelCost = std::function<float(glm::vec3 to)>;

// Rough metres to win each way from p: a nearest-first walk over the coins still needed, and
// over the beacons still to reach (infinite when the level cannot be won that way).
struct WayCosts {
    float coins = 0.0f;
    float beacons = 0.0f;
};
WayCosts estimateWays(const Sight& s);

// The way to go for, keeping `current` unless the other is clearly shorter.
Way chooseWay(const WayCosts& costs, Way current);

// The next thing to go for along a way: the cheapest of the few nearest coins (or beacons);
// a health pickup close by first when the hit points are down; things in `skip` are passed over.
Objective nextObjective(const Sight& s, Way way, const TravelCost& cost, const std::vector<platform::ObjectRef>& skip);

// The enemy to fire at: the nearest within `range` that `inSight` sees from `from`; -1 none.
int chooseFireTarget(const std::vector<Seen>& enemies, glm::vec3 from, float range,
                     const std::function<bool(glm::vec3 from, glm::vec3 to)>& inSight);

}  // namespace autoplay
