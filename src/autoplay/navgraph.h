// NavGraph: the bot's map of the city: points on the roads and on the roofs, the roads
// between them, the hops only the flying car makes, and the fall zones to keep out of.
// Pure data and searches; the scene side (RoadGraph, the physics checks) fills it.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace autoplay {

// How a form gets about: on the ground (robot, tiger, car) or in the air (flying car).
enum class Mover { Ground, Air };

// A fall zone as the world box it covers.
struct Hazard {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// The points a form passes, in order, ending at the goal itself.
struct Route {
    std::vector<glm::vec3> points;
    float length = 0.0f;  // metres along the points from the start
    bool found = false;
};

class NavGraph {
public:
    // Whether the straight way between two points is free of walls (the scene answers
    // with physics; tests with their own boxes).
    using ClearWay = std::function<bool(glm::vec3 from, glm::vec3 to)>;

    int addNode(glm::vec3 p, bool roof = false);
    // A road both ways (any form); `air`: a hop only the flying car makes.
    void addEdge(int a, int b, bool air = false);
    void addHazard(const Hazard& h) { hazards_.push_back(h); }

    std::size_t nodeCount() const { return nodes_.size(); }
    glm::vec3 node(int i) const { return nodes_[static_cast<std::size_t>(i)].p; }
    bool roof(int i) const { return nodes_[static_cast<std::size_t>(i)].roof; }
    const std::vector<Hazard>& hazards() const { return hazards_; }

    // True when p stands inside a fall zone (seen from above: the zone's whole height and
    // everything over it a ground form can reach).
    bool inHazard(glm::vec3 p) const;
    // True when the ground way from a to b passes over a fall zone.
    bool crossesHazard(glm::vec3 a, glm::vec3 b) const;

    // The way from `from` to `to` for a mover: straight when clear, else along the graph
    // (in through the nearest reachable points, out through those nearest the goal). Ground
    // movers never take a hop and never cross a fall zone; a route not found is empty.
    Route route(glm::vec3 from, glm::vec3 to, Mover mover, const ClearWay& clear) const;

    // The node nearest p that a mover may stand on (-1 when the graph has none).
    int nearestNode(glm::vec3 p, Mover mover) const;

private:
    struct Node {
        glm::vec3 p;
        bool roof = false;
    };
    struct Link {
        int to = 0;
        float length = 0.0f;
        bool air = false;
    };
    std::vector<Node> nodes_;
    std::vector<std::vector<Link>> links_;
    std::vector<Hazard> hazards_;

    // Up to `count` nodes nearest p, on the mover's nodes, the straight way to them clear.
    std::vector<int> doors(glm::vec3 p, Mover mover, const ClearWay& clear, int count) const;
    bool usable(int node, Mover mover) const;
};

// A way past the boxes in it (ramps): each stretch of the way that runs into a box gets two
// points `shift` metres to its left, from `lead` metres before the box to `lead` after it, so
// the form passes beside the box in the next lane.
std::vector<glm::vec3> passBeside(glm::vec3 start, const std::vector<glm::vec3>& points, const std::vector<Hazard>& boxes,
                                  float shift, float lead);

// The distance along a polyline from its first point.
float polylineLength(const std::vector<glm::vec3>& points);

}  // namespace autoplay
