// RoadGraph: the city's roads and roofs as the bot reads them, authored with the scene: the
// points (junctions, bridge ends, roof tops), the roads between them and the hops up to the
// roofs that only the flying car makes. It only holds the data; `navGraph` builds the search.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "autoplay/navgraph.h"
#include "platform/core/component.h"

namespace platform {
class Registry;
class Scene;
}  // namespace platform

class RoadGraph : public platform::Component {
public:
    std::vector<glm::vec3> nodes;             // world points, on the road or on a roof
    std::vector<std::vector<int>> edges;      // [a, b]: a road between two nodes
    std::vector<std::vector<int>> flights;    // [a, b]: a hop only the flying car makes
    std::vector<int> roofs;                   // the nodes that stand on a roof

    // The search graph of these lists; entries naming a node outside the list, or not two
    // nodes, are left out with one warning each.
    autoplay::NavGraph navGraph() const;

    // The first active RoadGraph of the scene, or null.
    static RoadGraph* find(platform::Scene& scene);

    static void registerType(platform::Registry& r);
};
