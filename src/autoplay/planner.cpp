// Planner: nearest-first estimates, the way to win, the next objective and the fire choice.
#include "autoplay/planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autoplay {

namespace {

// Marks a way that cannot win or a place that cannot be reached; as it is never less than another
// cost, the comparisons below pass it over unaided.
constexpr float kInfinite = std::numeric_limits<float>::infinity();
constexpr float kBeaconDetour = 1.3f;   // beacons stand off the coin lanes: a way there bends more
constexpr float kSwitchShare = 0.7f;    // the other way must be this much shorter to change to it
constexpr int kCandidates = 5;          // nearest things weighed by their real cost
constexpr int kHealthBelow = 2700;      // a health pickup heals only at or below this
constexpr float kHealthDetour = 40.0f;  // metres the bot goes out of its way for one
constexpr float kPerKill = 60.0f;       // metres a kill is worth: the fight, and the way to the next

float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

bool skipped(const std::vector<platform::ObjectRef>& skip, const platform::ObjectRef& o) {
    // Matches by the object itself, not by its position or its contents.
    return std::any_of(skip.begin(), skip.end(), [&](const platform::ObjectRef& s) { return s.get() == o.get(); });
}

// Metres of a nearest-first walk from p over `count` of the points.
float nearestFirstWalk(glm::vec3 p, std::vector<glm::vec3> points, int count) {
    // Greedy, not the shortest tour: each step goes to the nearest point left. From 0 with points
    // at x = 2, -3 and 10 and count 2, it walks 2 and then 5, 7 in all. The points come by value,
    // so removing them leaves the caller's list alone.
    float total = 0.0f;
    for (int k = 0; k < count && !points.empty(); ++k) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
            if (flatDistance(p, points[i]) < flatDistance(p, points[best])) best = i;
        total += flatDistance(p, points[best]);
        p = points[best];
        // The last point fills the gap, as the order of those left doesn't matter.
        points[best] = points.back();
        points.pop_back();
    }
    return total;
}

std::vector<glm::vec3> positions(const std::vector<Seen>& things) {
    std::vector<glm::vec3> out;
    out.reserve(things.size());
    for (const Seen& t : things) out.push_back(t.position);
    return out;
}

// The cheapest of the nearest few of `things`, -1 if none is left.
int cheapest(const std::vector<Seen>& things, glm::vec3 from, const TravelCost& cost,
             const std::vector<platform::ObjectRef>& skip, float* outCost) {
    // Pairs sort by distance, then by index, so equally near things keep their order in the list.
    std::vector<std::pair<float, int>> near;
    for (int i = 0; i < static_cast<int>(things.size()); ++i)
        if (!skipped(skip, things[static_cast<std::size_t>(i)].object))
            near.push_back({flatDistance(from, things[static_cast<std::size_t>(i)].position), i});
    // outCost is left untouched here, so a caller that reads it must set it first, as
    // nextObjective does with infinity.
    if (near.empty()) return -1;
    const std::size_t n = std::min<std::size_t>(near.size(), kCandidates);
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(n), near.end());
    int best = -1;
    float bestCost = kInfinite;
    for (std::size_t k = 0; k < n; ++k) {
        // Only the kCandidates nearest by flat distance are ever priced, which bounds the calls to
        // cost. Without a cost function the flat distance itself decides.
        const float c = cost ? cost(things[static_cast<std::size_t>(near[k].second)].position) : near[k].first;
        // An infinite cost never passes this test, so when all the candidates are unreachable the
        // answer is -1.
        if (c < bestCost) {
            bestCost = c;
            best = near[k].second;
        }
    }
    if (outCost) *outCost = bestCost;
    return best;
}

}  // namespace

const char* wayName(Way w) {
    switch (w) {
        case Way::Coins: return "coins";
        case Way::Beacons: return "beacons";
        case Way::Fight: return "fight";
    }
    return "coins";
}

const char* kindName(Objective::Kind k) {
    switch (k) {
        case Objective::Kind::Coin: return "coin";
        case Objective::Kind::Health: return "health";
        case Objective::Kind::Beacon: return "beacon";
        case Objective::Kind::Enemy: return "enemy";
        case Objective::Kind::Target: return "target";
        case Objective::Kind::None: break;
    }
    return "none";
}

bool isFight(Objective::Kind k) { return k == Objective::Kind::Enemy || k == Objective::Kind::Target; }

WayCosts estimateWays(const Sight& s) {
    WayCosts c;
    const int needed = s.coinsNeeded();
    // With fewer coins in sight than are still needed this way cannot win and stays infinite.
    c.coins = static_cast<int>(s.coins.size()) >= needed ? nearestFirstWalk(s.feet, positions(s.coins), needed) : kInfinite;
    const int left = s.targetsLeft;
    // No targets left means the level has no beacon way to finish, not one that costs nothing.
    if (left <= 0 || static_cast<int>(s.beacons.size()) < left)
        c.beacons = kInfinite;
    else
        c.beacons = nearestFirstWalk(s.feet, positions(s.beacons), left) * kBeaconDetour;
    // Enemies come one after another: the nearest paying one now, more as each falls.
    float nearest = kInfinite;
    int reward = 0;
    for (const Seen& e : s.enemies) {
        // Enemies that pay nothing cannot bring the coin goal nearer.
        if (e.reward <= 0) continue;
        const float d = flatDistance(s.feet, e.position);
        if (d < nearest) {
            nearest = d;
            reward = e.reward;
        }
    }
    if (reward > 0 && needed > 0) {
        // Rounds up, as part of a reward still takes a whole kill, and prices every kill at the
        // nearest enemy's reward. A goal of 100 with 30 earned and 20 a kill needs 4; with that
        // enemy 30 m away the fight costs 30 + 240 = 270.
        const int kills = (s.coinGoal - s.coinsEarned + reward - 1) / reward;
        c.fight = nearest + kPerKill * static_cast<float>(kills);
    }
    return c;
}

Way chooseWay(const WayCosts& costs, Way current) {
    auto costOf = [&](Way w) { return w == Way::Coins ? costs.coins : w == Way::Beacons ? costs.beacons : costs.fight; };
    Way best = current;
    // The strict comparison lets the current way win ties.
    for (Way w : {Way::Coins, Way::Beacons, Way::Fight})
        if (costOf(w) < costOf(best)) best = w;
    const float mine = costOf(current);
    if (best == current || std::isinf(costOf(best))) return current;
    // The margin keeps the bot from swinging between two ways as its estimates shift. With the
    // current way at 100, one at 80 is ignored and one at 69 is taken; a current way that can no
    // longer win gives way to any finite one.
    if (std::isinf(mine) || costOf(best) < mine * kSwitchShare) return best;
    return current;
}

Objective nextObjective(const Sight& s, Way way, const TravelCost& cost, const std::vector<platform::ObjectRef>& skip) {
    Objective o;
    // Health comes before the chosen way, but only when its travel cost is under kHealthDetour;
    // otherwise the search goes on as if there were none.
    if (s.hitPoints <= kHealthBelow) {
        float c = kInfinite;
        if (const int h = cheapest(s.health, s.feet, cost, skip, &c); h >= 0 && c < kHealthDetour) {
            o.kind = Objective::Kind::Health;
            o.object = s.health[static_cast<std::size_t>(h)].object;
            o.position = s.health[static_cast<std::size_t>(h)].position;
            return o;
        }
    }
    // Declared outside the if because pool may refer to it until the end of the function.
    std::vector<Seen> paying;
    if (way == Way::Fight)
        for (const Seen& e : s.enemies)
            if (e.reward > 0) paying.push_back(e);
    const std::vector<Seen>& pool = way == Way::Coins ? s.coins : way == Way::Beacons ? s.beacons : paying;
    // When nothing in the pool is left or reachable, the objective keeps Kind::None, which callers
    // must expect.
    if (const int i = cheapest(pool, s.feet, cost, skip, nullptr); i >= 0) {
        o.kind = way == Way::Coins ? Objective::Kind::Coin : way == Way::Beacons ? Objective::Kind::Beacon : Objective::Kind::Enemy;
        // The thing's own flag overrides the kind its way gave it, so a beacon entry marked
        // destroy is fought and not just visited.
        if (pool[static_cast<std::size_t>(i)].destroy) o.kind = Objective::Kind::Target;
        o.object = pool[static_cast<std::size_t>(i)].object;
        o.position = pool[static_cast<std::size_t>(i)].position;
    }
    return o;
}

int chooseFireTarget(const std::vector<Seen>& enemies, glm::vec3 from, float range,
                     const std::function<bool(glm::vec3, glm::vec3)>& inSight) {
    int best = -1;
    float bestD = kInfinite;
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
        const glm::vec3 p = enemies[static_cast<std::size_t>(i)].position;
        // Full distance with height, unlike the flat distances used for travel. Enemies that pay
        // nothing count here too.
        const float d = glm::length(p - from);
        // Range and distance are tested before sight, so inSight is asked only about an enemy that
        // would become the new best. One exactly at range still counts.
        if (d > range || d >= bestD) continue;
        // With no inSight given, everything in range counts as seen.
        if (inSight && !inSight(from, p)) continue;
        bestD = d;
        best = i;
    }
    return best;
}

}  // namespace autoplay
