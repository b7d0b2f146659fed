// RoadGraph: authored lists to the bot's search graph.
#include "autoplay/RoadGraph.h"

#include <algorithm>
#include <string>

#include "platform/content/registry.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"

// Reads four authored lists by field name, picks the graph a scene uses and converts those lists
// into a search graph. Edges, flights and roofs all refer to positions in `nodes`, so the
// conversion adds the nodes first and in order. Each conversion builds a new NavGraph and leaves
// the component unchanged.
void RoadGraph::registerType(platform::Registry& r) {
    r.add<RoadGraph>("RoadGraph")
        .field("nodes", &RoadGraph::nodes)
        .field("edges", &RoadGraph::edges)
        .field("flights", &RoadGraph::flights)
        .field("roofs", &RoadGraph::roofs);
}

namespace {

constexpr const char* kTag = "RoadGraph";

// Goes depth first, an object before its children. An inactive object cuts off its whole subtree,
// while a disabled component does not stop the search below it.
RoadGraph* findIn(platform::SceneObject& o) {
    if (!o.activeInHierarchy()) return nullptr;
    if (RoadGraph* g = o.getComponent<RoadGraph>(); g && g->enabled()) return g;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (RoadGraph* g = findIn(*o.child(i))) return g;
    return nullptr;
}

}  // namespace

RoadGraph* RoadGraph::find(platform::Scene& scene) {
    for (platform::SceneObject* root : scene.roots())
        if (RoadGraph* g = findIn(*root)) return g;
    return nullptr;
}

autoplay::NavGraph RoadGraph::navGraph() const {
    autoplay::NavGraph g;
    const int n = static_cast<int>(nodes.size());
    for (int i = 0; i < n; ++i) {
        const bool roof = std::find(roofs.begin(), roofs.end(), i) != roofs.end();
        g.addNode(nodes[static_cast<std::size_t>(i)], roof);
    }
    auto add = [&](const std::vector<std::vector<int>>& list, const char* field, bool air) {
        for (std::size_t k = 0; k < list.size(); ++k) {
            const std::vector<int>& e = list[k];
            // The size is tested first, so a short entry is never indexed. With 5 nodes, [2, 5] is
            // warned about; [3, 3] passes here and addEdge drops it silently.
            if (e.size() != 2 || e[0] < 0 || e[1] < 0 || e[0] >= n || e[1] >= n) {
                platform::diag::warn(kTag, "'" + object().name() + "' " + field + "[" + std::to_string(k) +
                                               "] is not two of its " + std::to_string(n) + " nodes; left out");
                continue;
            }
            g.addEdge(e[0], e[1], air);
        }
    };
    add(edges, "edges", false);
    add(flights, "flights", true);
    return g;
}
