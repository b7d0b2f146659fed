// NavGraph: doors into the graph, a shortest-way search over it, and the fall-zone tests.
#include "autoplay/navgraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace autoplay {

namespace {

// Finds ways for ground and air movers, and bends a finished way around boxes. A route is the
// straight line when that is allowed; otherwise it enters the graph at a few nearby nodes, its
// doors, runs Dijkstra's search from all of them at once and leaves by the door with the cheapest
// total. Nodes and links share one index, so nodes must be added before the edges that name them.
// Hazards are tested on the straight line and on the ways to the doors, not along the graph's
// links.
constexpr int kDoors = 4;             // nodes tried at each end of a route
constexpr float kHazardStep = 1.0f;   // metres between the samples of a way over the ground
constexpr float kHazardMargin = 1.5f; // kept from a fall zone's edge (half a car's width and some)

float flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Height is ignored, so a box counts for points far above or below it too. The bounds are strict:
// with no margin, a point exactly on the edge is outside.
bool insideFlat(const Hazard& h, glm::vec3 p, float margin) {
    return p.x > h.min.x - margin && p.x < h.max.x + margin && p.z > h.min.z - margin && p.z < h.max.z + margin;
}

}  // namespace

// Every input point is kept; a leg that meets a box gains two extra points before its end, both
// moved `shift` metres sideways. For a leg heading along +z, a positive shift moves them toward
// -x. The check follows the original leg, not the shifted one.
std::vector<glm::vec3> passBeside(glm::vec3 start, const std::vector<glm::vec3>& points, const std::vector<Hazard>& boxes,
                                  float shift, float lead) {
    std::vector<glm::vec3> out;
    out.reserve(points.size() + 4);
    glm::vec3 prev = start;
    for (const glm::vec3& p : points) {
        glm::vec3 d(p.x - prev.x, 0.0f, p.z - prev.z);
        const float len = glm::length(d);
        if (len > 1e-3f) {
            d /= len;
            const glm::vec3 left(-d.z, 0.0f, d.x);
            float first = -1.0f, last = -1.0f;
            for (float s = 0.0f; s <= len; s += 1.0f) {
                const glm::vec3 q = prev + d * s;
                const bool in = std::any_of(boxes.begin(), boxes.end(), [&](const Hazard& h) { return insideFlat(h, q, 0.8f); });
                if (in) {
                    if (first < 0.0f) first = s;
                    last = s;
                } else if (first >= 0.0f) {
                    break;  // one box per stretch
                }
            }
            if (first >= 0.0f) {
                // With samples inside from 8 to 10 m on a 20 m leg and a lead of 4, the sidestep
                // runs from 4 to 14 m. Clamping keeps it within the leg when the box is near an
                // end.
                const float a = std::max(0.0f, first - lead), b = std::min(len, last + lead);
                out.push_back(prev + d * a + left * shift);
                out.push_back(prev + d * b + left * shift);
            }
        }
        out.push_back(p);
        prev = p;
    }
    return out;
}

float polylineLength(const std::vector<glm::vec3>& points) {
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
    return total;
}

int NavGraph::addNode(glm::vec3 p, bool roof) {
    nodes_.push_back({p, roof});
    // Grows in step with nodes_, so a node's index also finds its links.
    links_.emplace_back();
    return static_cast<int>(nodes_.size()) - 1;
}

// Links run both ways with the straight 3D length as cost. Bad indices and self-links are ignored
// without a word.
void NavGraph::addEdge(int a, int b, bool air) {
    const int n = static_cast<int>(nodes_.size());
    if (a < 0 || b < 0 || a >= n || b >= n || a == b) return;
    const float len = glm::length(node(a) - node(b));
    links_[static_cast<std::size_t>(a)].push_back({b, len, air});
    links_[static_cast<std::size_t>(b)].push_back({a, len, air});
}

bool NavGraph::inHazard(glm::vec3 p) const {
    return std::any_of(hazards_.begin(), hazards_.end(), [&](const Hazard& h) { return insideFlat(h, p, 0.0f); });
}

bool NavGraph::crossesHazard(glm::vec3 a, glm::vec3 b) const {
    if (hazards_.empty()) return false;
    const float len = flat(a, b);
    // Rounding up keeps samples at most 1 m apart: 2.5 m gives 3 steps and 4 samples, both ends
    // included. The minimum of one step avoids dividing by zero when the points coincide on the
    // map.
    const int steps = std::max(1, static_cast<int>(std::ceil(len / kHazardStep)));
    for (int i = 0; i <= steps; ++i) {
        const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
        for (const Hazard& h : hazards_)
            if (insideFlat(h, p, kHazardMargin)) return true;
    }
    return false;
}

bool NavGraph::usable(int i, Mover mover) const { return mover == Mover::Air || !roof(i); }

// Returns -1 when no node is usable; on a tie the lowest index wins.
int NavGraph::nearestNode(glm::vec3 p, Mover mover) const {
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
        if (!usable(i, mover)) continue;
        const float d = glm::length(node(i) - p);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

std::vector<int> NavGraph::doors(glm::vec3 p, Mover mover, const ClearWay& clear, int count) const {
    std::vector<std::pair<float, int>> byDistance;
    byDistance.reserve(nodes_.size());
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i)
        if (usable(i, mover)) byDistance.push_back({glm::length(node(i) - p), i});
    std::sort(byDistance.begin(), byDistance.end());
    std::vector<int> out;
    // Only the nearest few are asked (each question is a look along the way).
    const std::size_t asked = std::min<std::size_t>(byDistance.size(), static_cast<std::size_t>(count) * 3);
    for (std::size_t k = 0; k < asked && static_cast<int>(out.size()) < count; ++k) {
        const int i = byDistance[k].second;
        if (mover == Mover::Ground && crossesHazard(p, node(i))) continue;
        if (clear && !clear(p, node(i))) continue;
        out.push_back(i);
    }
    // Walled in on every side: the nearest node is still the way out.
    if (out.empty() && !byDistance.empty()) out.push_back(byDistance.front().second);
    return out;
}

// The points leave out `from` but end with `to`. An empty `clear` means no line-of-way test.
Route NavGraph::route(glm::vec3 from, glm::vec3 to, Mover mover, const ClearWay& clear) const {
    Route r;
    const bool straightSafe = mover == Mover::Air || !crossesHazard(from, to);
    if (straightSafe && (!clear || clear(from, to))) {
        r.points = {to};
        r.length = glm::length(to - from);
        r.found = true;
        return r;
    }
    if (nodes_.empty()) return r;

    const std::vector<int> starts = doors(from, mover, clear, kDoors);
    const std::vector<int> ends = doors(to, mover, clear, kDoors);

    const float inf = std::numeric_limits<float>::max();
    std::vector<float> cost(nodes_.size(), inf);
    std::vector<int> prev(nodes_.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    // Seeding every door with its distance from `from` lets one search weigh all entrances
    // together.
    for (int s : starts) {
        const float c = glm::length(node(s) - from);
        if (c < cost[static_cast<std::size_t>(s)]) {
            cost[static_cast<std::size_t>(s)] = c;
            open.push({c, s});
        }
    }
    while (!open.empty()) {
        const auto [c, i] = open.top();
        open.pop();
        // A cheaper way to this node was found after this entry was queued, so the entry is stale.
        if (c > cost[static_cast<std::size_t>(i)]) continue;
        for (const Link& l : links_[static_cast<std::size_t>(i)]) {
            if (l.air && mover == Mover::Ground) continue;
            if (!usable(l.to, mover)) continue;
            const float nc = c + l.length;
            if (nc < cost[static_cast<std::size_t>(l.to)]) {
                cost[static_cast<std::size_t>(l.to)] = nc;
                prev[static_cast<std::size_t>(l.to)] = i;
                open.push({nc, l.to});
            }
        }
    }
    // The last leg decides too: a door reached at 50 with 30 left (80) loses to one reached at 60
    // with 5 left (65). This is why the search above runs until the queue is empty.
    int best = -1;
    float bestCost = inf;
    for (int e : ends) {
        if (cost[static_cast<std::size_t>(e)] == inf) continue;
        const float c = cost[static_cast<std::size_t>(e)] + glm::length(to - node(e));
        if (c < bestCost) {
            bestCost = c;
            best = e;
        }
    }
    if (best < 0) return r;
    // Start doors keep prev at -1, which ends the walk back; the points come out goal first and
    // are then reversed.
    for (int i = best; i >= 0; i = prev[static_cast<std::size_t>(i)]) r.points.push_back(node(i));
    std::reverse(r.points.begin(), r.points.end());
    r.points.push_back(to);
    // Includes the leg from `from` to the first node, so it exceeds polylineLength of the points
    // by that leg.
    r.length = bestCost;
    r.found = true;
    return r;
}

}  // namespace autoplay
