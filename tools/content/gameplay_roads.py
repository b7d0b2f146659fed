"""The city's roads and roofs as a graph (the `RoadGraph` the autoplay bot reads):
every junction of the grid, the avenue's way over the bridge to the far bank,
and a point on top of every building big enough to land on, with the roads
between junctions and the flying car's hops from the nearest junctions up to
each roof.

The graph is made from the same city data the district is built from, so a
change to the city changes its graph with it.
"""

import math

import gameplay_city as city
from scene_kit import obj, r

ROOF_MIN = 8.0       # metres across: smaller tops (the monument) are no landing place
ROOF_LINKS = 2       # junctions each roof is reached from


def _buildings(city_node):
    """(name, x, top, z, width, depth) of every building in the district."""
    out = []
    stack = [city_node]
    while stack:
        n = stack.pop()
        if n.get("tag") == "building" and any(c["type"] == "BoxCollider" for c in n.get("components", [])):
            (x, y, z), (w, h, d) = n["position"], n.get("scale", [1, 1, 1])
            out.append((n["name"], x, y + h / 2.0, z, w, d))
        stack.extend(reversed(n.get("children", [])))
    return out


def junction_key(i, j):
    return "J%d_%d" % (i, j)


def graph(city_node):
    """(nodes, edges, flights, roofs, names): lists for the RoadGraph component, and each
    node's name (junctions J<i>_<j>, the bridge's B0..B2, roofs by their building)."""
    nodes, names = [], []
    index = {}

    def add(name, p):
        index[name] = len(nodes)
        nodes.append(r(list(p)))
        names.append(name)
        return index[name]

    for i, x in enumerate(city.LINES):
        for j, z in enumerate(city.LINES):
            add(junction_key(i, j), (x, 0.0, z))
    edges = []
    n = len(city.LINES)
    for i in range(n):
        for j in range(n):
            if i + 1 < n:
                edges.append([index[junction_key(i, j)], index[junction_key(i + 1, j)]])
            if j + 1 < n:
                edges.append([index[junction_key(i, j)], index[junction_key(i, j + 1)]])

    # North along the avenue: the south bank, over the bridge, the far bank's road end.
    bridge_line = city.LINES.index(city.BRIDGE_X)
    chain = [index[junction_key(bridge_line, n - 1)]]
    for k, z in enumerate((city.RIVER_SOUTH - 4.0, city.RIVER_NORTH + 4.0, city.RIVER_NORTH + 56.0)):
        chain.append(add("B%d" % k, (city.BRIDGE_X, 0.0, z)))
    edges += [[a, b] for a, b in zip(chain, chain[1:])]
    road_nodes = list(range(len(nodes)))

    flights, roofs = [], []
    standing = _buildings(city_node)
    for name, x, top, z, w, d in standing:
        if min(w, d) < ROOF_MIN:
            continue
        # A low base under a tower: its middle is the tower's inside.
        if any(o[2] > top and abs(o[1] - x) < o[4] / 2 and abs(o[3] - z) < o[5] / 2 for o in standing):
            continue
        k = add("Roof_" + name, (x, top, z))
        roofs.append(k)
        nearest = sorted(road_nodes, key=lambda q: (math.hypot(nodes[q][0] - x, nodes[q][2] - z), q))[:ROOF_LINKS]
        flights += [[q, k] for q in nearest]
    return nodes, edges, flights, roofs, names


def road_graph(city_node):
    """The scene object carrying the RoadGraph."""
    nodes, edges, flights, roofs, _ = graph(city_node)
    return obj("RoadGraph", oid="roadgraph", comps=[{
        "type": "RoadGraph", "nodes": nodes, "edges": edges, "flights": flights, "roofs": roofs}])
