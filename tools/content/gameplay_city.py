"""The gameplay scene's city district: ground, road grid, river with a bridge,
buildings, ramps, street props, trees, the sun and the sky.

The district is a 6 x 6 grid of 60 m blocks. Road centre lines run at
x, z = -180, -120, ..., 180; roads are 12 m wide (one asphalt repeat across,
so the painted lane lines sit where the texture puts them). North of the
grid (z > 186) a sunken river runs east-west; the centre avenue crosses it
on a bridge. The water and its banks are kept free of props so fall zones
can be laid over them later.

The land ends at a quay all round (LAND_*): the ground's collider is a slab
that stops there, the sea lies below, and the river runs out into it at
both ends.
"""

import math
import random

from scene_kit import obj, mesh, box_collider

PITCH = 60.0
ROAD = 12.0
LINES = [-180.0 + PITCH * i for i in range(7)]
EDGE = LINES[-1] + ROAD / 2          # outer edge of the road grid
RIVER_SOUTH, RIVER_NORTH = 200.0, 240.0
RIVER_DEPTH = 1.6
BRIDGE_X = 0.0
# Where the land ends: quays about 50 m past the road grid, and past the far bank's warehouses.
# The extents are whole numbers of the ground collider's cells.
LAND_CELL = 29.5
LAND_WEST, LAND_EAST, LAND_SOUTH, LAND_NORTH = -236.0, 236.0, -236.0, 354.0
SEA_LEVEL = -RIVER_DEPTH + 0.3     # the river's water line, so the river mouths meet the sea level
QUAY_DEPTH = 5.0                   # the quay walls reach this far below the ground
SEA_BED = -12.0                    # where anything that went over comes to rest
SEA_REACH = 1400.0                 # how far the sea (and its bed) reaches out from the quays

# Blocks by (column, row) from the south-west corner, with what stands on them.
PARKS = {(1, 4), (4, 1), (2, 2)}
PLAZAS = {(3, 3)}

MATERIALS = [
    {"name": "grass", "texture": "grass", "color": [0.75, 0.9, 0.7], "worldScale": 6},
    {"name": "pavement", "color": [0.66, 0.65, 0.62]},
    {"name": "road", "texture": "asphalt", "worldScale": ROAD},
    {"name": "road-junction", "color": [0.23, 0.23, 0.25]},
    {"name": "kerb", "color": [0.62, 0.62, 0.6]},
    {"name": "building-warm", "texture": "windows", "color": [0.95, 0.86, 0.74], "worldScale": 9},
    {"name": "building-glass", "texture": "windows", "color": [0.7, 0.82, 0.98], "worldScale": 7},
    {"name": "building-grey", "texture": "windows", "color": [0.82, 0.82, 0.84], "worldScale": 8},
    {"name": "building-brick", "texture": "windows", "color": [0.86, 0.6, 0.5], "worldScale": 8},
    {"name": "roof", "color": [0.36, 0.36, 0.4]},
    {"name": "ramp", "texture": "stripes", "worldScale": 3},
    {"name": "water", "color": [0.16, 0.38, 0.55], "emissive": [0.02, 0.06, 0.1]},
    {"name": "bank", "color": [0.5, 0.48, 0.44]},
    {"name": "bridge", "color": [0.58, 0.56, 0.52]},
    {"name": "rail", "color": [0.85, 0.2, 0.15]},
    {"name": "lamp-pole", "color": [0.22, 0.24, 0.27]},
    {"name": "lamp-light", "color": [1.0, 0.95, 0.75], "emissive": [0.9, 0.85, 0.55]},
    {"name": "trunk", "color": [0.42, 0.3, 0.2]},
    {"name": "leaves", "color": [0.26, 0.55, 0.24]},
    {"name": "leaves-dark", "color": [0.18, 0.42, 0.2]},
    {"name": "bench", "color": [0.55, 0.36, 0.2]},
    {"name": "quay", "color": [0.72, 0.7, 0.66]},
    {"name": "quay-edge", "texture": "stripes", "color": [1.0, 0.85, 0.2], "worldScale": 2},
    {"name": "bollard", "color": [0.16, 0.17, 0.19]},
    {"name": "seabed", "color": [0.05, 0.12, 0.16]},
]

BUILDING_MATS = ["building-warm", "building-glass", "building-grey", "building-brick"]


def block_centre(col, row):
    return (LINES[col] + PITCH / 2, LINES[row] + PITCH / 2)


def ground():
    """Grass south and north of the river, the paved district, the water between its banks,
    all ending at the quays."""
    width = LAND_EAST - LAND_WEST
    xc = (LAND_EAST + LAND_WEST) / 2
    south_depth = RIVER_SOUTH - LAND_SOUTH
    north_depth = LAND_NORTH - RIVER_NORTH
    nodes = [
        obj("GroundSouth", pos=(xc, 0, RIVER_SOUTH - south_depth / 2), scale=(width, 1, south_depth),
            comps=[mesh("plane", "grass", shadows=False)]),
        obj("GroundNorth", pos=(xc, 0, RIVER_NORTH + north_depth / 2), scale=(width, 1, north_depth),
            comps=[mesh("plane", "grass", shadows=False)]),
        obj("Pavement", pos=(0, 0.01, (RIVER_SOUTH - EDGE - 8) / 2), scale=(2 * EDGE + 16, 1, RIVER_SOUTH + EDGE + 8),
            comps=[mesh("plane", "pavement", shadows=False)]),
        obj("Water", tag="water", pos=(xc, SEA_LEVEL, (RIVER_SOUTH + RIVER_NORTH) / 2),
            scale=(width, 1, RIVER_NORTH - RIVER_SOUTH), comps=[mesh("plane", "water", shadows=False)]),
    ]
    # Bank walls: the grass stops at the water's edge and the river shows sunk below it.
    for name, z, facing in (("BankSouth", RIVER_SOUTH, 1), ("BankNorth", RIVER_NORTH, -1)):
        nodes.append(obj(name, pos=(xc, -RIVER_DEPTH / 2, z + facing * 0.5), scale=(width, RIVER_DEPTH, 1.0),
                         comps=[mesh("box", "bank", shadows=False)]))
    # One flat heightfield for all the land (flat under the river too, whose fall zones lie over
    # it); past its edges there is nothing to stand on. A heightfield rather than a box: rays
    # (the walkers' ground probe) stay exact on it at any size.
    columns = int(round(width / LAND_CELL)) + 1
    rows = int(round((LAND_NORTH - LAND_SOUTH) / LAND_CELL)) + 1
    assert (columns - 1) * LAND_CELL == width and (rows - 1) * LAND_CELL == LAND_NORTH - LAND_SOUTH
    nodes.append(obj("GroundCollider", pos=(xc, 0, (LAND_SOUTH + LAND_NORTH) / 2), comps=[
        {"type": "TerrainCollider", "columns": columns, "rows": rows, "cellSize": LAND_CELL,
         "heights": [0.0] * (columns * rows)}]))
    return obj("Ground", children=nodes)


def quay_sides():
    """The land's four edges as (name, start, end, outward normal), west and east cut at the river mouths."""
    sides = [("South", (LAND_WEST, LAND_SOUTH), (LAND_EAST, LAND_SOUTH), (0, -1)),
             ("North", (LAND_WEST, LAND_NORTH), (LAND_EAST, LAND_NORTH), (0, 1))]
    for name, x, out in (("West", LAND_WEST, -1), ("East", LAND_EAST, 1)):
        sides.append((name + "S", (x, LAND_SOUTH), (x, RIVER_SOUTH), (out, 0)))
        sides.append((name + "N", (x, RIVER_NORTH), (x, LAND_NORTH), (out, 0)))
    return sides


def quays():
    """Where the city ends: a stone quay wall dropping into the sea, a paved walk with a striped
    edge along its top and iron bollards with room between them (nothing stops a form going over)."""
    nodes = []
    spacing = 12.0
    for name, (x0, z0), (x1, z1), (nx, nz) in quay_sides():
        length = math.hypot(x1 - x0, z1 - z0)
        along_x = abs(x1 - x0) > abs(z1 - z0)
        mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
        size = (length + 1.0, QUAY_DEPTH, 1.0) if along_x else (1.0, QUAY_DEPTH, length + 1.0)
        # The wall's outer face is the slab's side; its top hides under the striped edge.
        nodes.append(obj("Quay" + name, pos=(mx - nx * 0.5, -QUAY_DEPTH / 2 - 0.02, mz - nz * 0.5), scale=size,
                         comps=[mesh("box", "quay", shadows=False)]))
        # A paved walk along the top, its outer band striped like a kerb that warns of the drop.
        for part, width, inset, y, material in (("Walk", 4.0, 0.0, 0.02, "quay"), ("Edge", 0.8, 0.0, 0.03, "quay-edge")):
            strip = (length, 1, width) if along_x else (width, 1, length)
            off = inset + width / 2
            nodes.append(obj("Quay%s%s" % (part, name), pos=(mx - nx * off, y, mz - nz * off), scale=strip,
                             comps=[mesh("plane", material, shadows=False)]))
        count = int(length // spacing)
        for k in range(count):
            t = (k + 0.5) / count
            bx, bz = x0 + (x1 - x0) * t - nx * 1.6, z0 + (z1 - z0) * t - nz * 1.6
            nodes.append(obj("Bollard%s%d" % (name, k), pos=(bx, 0.45, bz), scale=(0.5, 0.9, 0.5),
                             comps=[mesh("cylinder", "bollard"), box_collider()]))
    return obj("Quays", children=nodes)


def sea():
    """The sea round the land (tagged "water" for the map, in four strips so none lies over the land)
    and its bed, far below the quays."""
    reach = SEA_REACH
    width = LAND_EAST - LAND_WEST
    xc = (LAND_EAST + LAND_WEST) / 2
    depth = LAND_NORTH - LAND_SOUTH
    zc = (LAND_SOUTH + LAND_NORTH) / 2
    strips = [
        ("SeaSouth", (xc, LAND_SOUTH - reach / 2), (width + 2 * reach, reach)),
        ("SeaNorth", (xc, LAND_NORTH + reach / 2), (width + 2 * reach, reach)),
        ("SeaWest", (LAND_WEST - reach / 2, zc), (reach, depth)),
        ("SeaEast", (LAND_EAST + reach / 2, zc), (reach, depth)),
    ]
    nodes = [obj(name, tag="water", pos=(x, SEA_LEVEL, z), scale=(sx, 1, sz),
                 comps=[mesh("plane", "water", shadows=False)]) for name, (x, z), (sx, sz) in strips]
    span = width + 2 * reach
    nodes.append(obj("SeaBed", pos=(xc, SEA_BED, zc), scale=(span, 1, depth + 2 * reach),
                     comps=[mesh("plane", "seabed", shadows=False)], children=[
                         obj("Floor", pos=(0, -1, 0), comps=[box_collider((1, 2, 1))])]))
    return obj("Sea", children=nodes)


def roads():
    """Road segments between junctions (asphalt with lane lines) and plain junction squares."""
    segs = []
    seg_len = PITCH - ROAD
    for i, x in enumerate(LINES):
        for j in range(6):
            z = LINES[j] + PITCH / 2
            segs.append(obj("RoadNS_%d_%d" % (i, j), tag="road", pos=(x, 0.02, z), scale=(ROAD, 1, seg_len),
                            comps=[mesh("plane", "road", shadows=False)]))
    for j, z in enumerate(LINES):
        for i in range(6):
            x = LINES[i] + PITCH / 2
            segs.append(obj("RoadEW_%d_%d" % (j, i), tag="road", pos=(x, 0.02, z), rot=(0, 90, 0),
                            scale=(ROAD, 1, seg_len), comps=[mesh("plane", "road", shadows=False)]))
    for i, x in enumerate(LINES):
        for j, z in enumerate(LINES):
            segs.append(obj("Junction_%d_%d" % (i, j), tag="road", pos=(x, 0.02, z), scale=(ROAD, 1, ROAD),
                            comps=[mesh("plane", "road-junction", shadows=False)]))
    # The centre avenue runs on north to the river and over the bridge.
    approach = RIVER_SOUTH - EDGE
    segs.append(obj("RoadToBridge", tag="road", pos=(BRIDGE_X, 0.02, EDGE + approach / 2), scale=(ROAD, 1, approach),
                    comps=[mesh("plane", "road", shadows=False)]))
    segs.append(obj("RoadFarBank", tag="road", pos=(BRIDGE_X, 0.02, RIVER_NORTH + 30), scale=(ROAD, 1, 60),
                    comps=[mesh("plane", "road", shadows=False)]))
    return obj("Roads", children=segs)


def bridge():
    """The avenue's bridge over the river: deck, parapets (solid) and two piers."""
    length = RIVER_NORTH - RIVER_SOUTH + 4
    zc = (RIVER_SOUTH + RIVER_NORTH) / 2
    parts = [
        obj("Deck", tag="road", pos=(BRIDGE_X, -0.45, zc), scale=(ROAD + 2, 0.9, length),
            comps=[mesh("box", "bridge")]),
        obj("DeckRoad", pos=(BRIDGE_X, 0.02, zc), scale=(ROAD, 1, length), comps=[mesh("plane", "road", shadows=False)]),
    ]
    for side in (-1, 1):
        x = BRIDGE_X + side * (ROAD / 2 + 0.5)
        parts.append(obj("Parapet%s" % ("W" if side < 0 else "E"), pos=(x, 0.5, zc), scale=(0.6, 1.0, length),
                         comps=[mesh("box", "rail"), box_collider()]))
    for k, z in enumerate((RIVER_SOUTH + 13, RIVER_NORTH - 13)):
        parts.append(obj("Pier%d" % k, pos=(BRIDGE_X, -RIVER_DEPTH / 2 - 0.5, z), scale=(6, RIVER_DEPTH, 3),
                         comps=[mesh("box", "bridge", shadows=False)]))
    return obj("Bridge", children=parts)


def building(name, x, z, w, d, h, material, roof=True):
    """A solid building (tag "building") with a darker roof slab when it is low enough to be seen from above."""
    b = obj(name, tag="building", pos=(x, h / 2, z), scale=(w, h, d),
            comps=[mesh("box", material), box_collider()])
    if not roof:
        return [b]
    cap = obj(name + "Roof", pos=(x, h + 0.3, z), scale=(w - 1.2, 0.6, d - 1.2), comps=[mesh("box", "roof")])
    return [b, cap]


def buildings(rng):
    """Every block that is not a park or the plaza gets one to four buildings of varied height."""
    nodes = []
    for col in range(6):
        for row in range(6):
            if (col, row) in PARKS or (col, row) in PLAZAS:
                continue
            cx, cz = block_centre(col, row)
            # Taller towards the middle of the district.
            centrality = 1.0 - (abs(col - 2.5) + abs(row - 2.5)) / 5.0
            layout = rng.choice(["quad", "quad", "pair", "tower", "slab"])
            tag = "B_%d_%d" % (col, row)
            if layout == "quad":
                for k, (ox, oz) in enumerate(((-12, -12), (12, -12), (-12, 12), (12, 12))):
                    if rng.random() < 0.2:
                        continue
                    w, d = rng.uniform(15, 20), rng.uniform(15, 20)
                    h = rng.uniform(8, 22) + 26 * centrality * rng.random()
                    nodes += building("%s_%d" % (tag, k), cx + ox, cz + oz, w, d, h, rng.choice(BUILDING_MATS), h < 34)
            elif layout == "pair":
                for k, ox in enumerate((-11, 11)):
                    h = rng.uniform(12, 30) + 20 * centrality
                    nodes += building("%s_%d" % (tag, k), cx + ox, cz, rng.uniform(16, 20), rng.uniform(34, 40), h,
                                      rng.choice(BUILDING_MATS), h < 34)
            elif layout == "tower":
                h = rng.uniform(40, 60) + 25 * centrality
                nodes += building(tag + "_0", cx, cz, rng.uniform(22, 28), rng.uniform(22, 28), h, "building-glass", False)
                nodes += building(tag + "_1", cx, cz, 36, 36, 6, "building-grey", True)
            else:
                h = rng.uniform(10, 18)
                nodes += building(tag + "_0", cx, cz, 40, rng.uniform(20, 26), h, rng.choice(BUILDING_MATS), True)
    # Warehouses on the far bank.
    for k, x in enumerate((-90.0, -40.0, 45.0, 95.0)):
        nodes += building("Warehouse_%d" % k, x, RIVER_NORTH + 40, 28, 20, rng.uniform(7, 11), "building-grey", True)
    return obj("Buildings", children=nodes)


def ramp(name, x, z, yaw, width=7.0, height=1.6, length=7.0):
    """A wedge ramp (tag "ramp") rising towards its forward axis, with a sloped solid slab under its face."""
    slope = math.degrees(math.atan2(height, length))
    thick = 0.4
    # Put the slab's top face on the wedge's slope (slope passes through the wedge centre).
    t = math.radians(slope)
    normal = (0.0, math.cos(t), -math.sin(t))
    centre = (0.0, -normal[1] * thick / 2, -normal[2] * thick / 2)
    hyp = math.hypot(height, length)
    return obj(name, tag="ramp", pos=(x, height / 2, z), rot=(0, yaw, 0), children=[
        obj("Wedge", scale=(width, height, length), comps=[mesh("wedge", "ramp")]),
        obj("Slope", tag="ramp", pos=centre, rot=(-slope, 0, 0),
            comps=[box_collider((width, thick, hyp))]),
    ])


def ramps():
    """Ramps on a few straight road segments (never in a junction)."""
    spots = [
        # (line index, segment index, runs north-south?, yaw)
        (3, 1, True, 0), (1, 3, True, 180), (5, 4, True, 0),
        (2, 2, False, 90), (4, 4, False, -90), (1, 1, False, 90), (6, 2, True, 0), (0, 4, True, 180),
    ]
    nodes = []
    for k, (line, seg, ns, yaw) in enumerate(spots):
        along = LINES[seg] + PITCH / 2
        lane = 3.0 if yaw in (0, 90) else -3.0
        if ns:
            nodes.append(ramp("Ramp%d" % k, LINES[line] + lane, along, yaw))
        else:
            nodes.append(ramp("Ramp%d" % k, along, LINES[line] - lane, yaw))
    return obj("Ramps", children=nodes)


def lamp(name, x, z, yaw):
    """A street lamp: pole and head, the head over the road."""
    return obj(name, pos=(x, 0, z), rot=(0, yaw, 0), children=[
        obj("Pole", pos=(0, 3.2, 0), scale=(0.28, 6.4, 0.28), comps=[mesh("cylinder", "lamp-pole"), box_collider()]),
        obj("Head", pos=(0, 6.4, 0.8), scale=(0.5, 0.25, 1.9), comps=[mesh("box", "lamp-light")]),
    ])


def tree(name, x, z, rng, solid=True):
    """A tree: trunk and a round crown."""
    h = rng.uniform(3.2, 4.6)
    s = rng.uniform(3.4, 4.8)
    trunk = [mesh("cylinder", "trunk")]
    if solid:
        trunk.append(box_collider())
    return obj(name, pos=(x, 0, z), children=[
        obj("Trunk", pos=(0, h / 2, 0), scale=(0.45, h, 0.45), comps=trunk),
        obj("Crown", pos=(0, h + s * 0.35, 0), scale=(s, s * 0.9, s),
            comps=[mesh("sphere", rng.choice(["leaves", "leaves-dark"]))]),
    ])


def street_props(rng):
    """Lamps along the roads and benches in the parks (the trees are a group of their own)."""
    lamps = []
    k = 0
    for i, x in enumerate(LINES):
        for j in range(6):
            if (i + j) % 2:
                continue
            z = LINES[j] + PITCH / 2 + rng.uniform(-8, 8)
            side = 1 if (i + j) % 4 == 0 else -1
            lamps.append(lamp("LampNS%d" % k, x + side * (ROAD / 2 + 1.0), z, -90 if side > 0 else 90))
            k += 1
    for j, z in enumerate(LINES):
        for i in range(6):
            if (i + j) % 2 == 0:
                continue
            x = LINES[i] + PITCH / 2 + rng.uniform(-8, 8)
            side = 1 if (i + j) % 4 == 1 else -1
            lamps.append(lamp("LampEW%d" % k, x, z + side * (ROAD / 2 + 1.0), 180 if side > 0 else 0))
            k += 1
    benches = []
    for col, row in sorted(PARKS):
        cx, cz = block_centre(col, row)
        for n, (ox, oz, yaw) in enumerate(((-8, 0, 90), (8, 0, -90), (0, 10, 180))):
            benches.append(obj("Bench_%d_%d_%d" % (col, row, n), pos=(cx + ox, 0.35, cz + oz), rot=(0, yaw, 0),
                               scale=(2.6, 0.7, 0.9), comps=[mesh("box", "bench"), box_collider()]))
    return obj("StreetProps", children=[obj("Lamps", children=lamps), obj("Benches", children=benches)])


# How far the lawns and the plaza lie above the pavement under them. 5 mm is about one step of
# the depth buffer 120 m from a camera with a 0.2 m near plane (24 bits), so the two could fight;
# 5 cm stays apart out to the fog.
LAWN_LIFT = 0.05


def parks():
    """Grass lawns on the park blocks and a raised square on the plaza."""
    nodes = []
    for col, row in sorted(PARKS):
        cx, cz = block_centre(col, row)
        nodes.append(obj("Park_%d_%d" % (col, row), pos=(cx, LAWN_LIFT, cz), scale=(44, 1, 44),
                         comps=[mesh("plane", "grass", shadows=False)]))
    for col, row in sorted(PLAZAS):
        cx, cz = block_centre(col, row)
        nodes.append(obj("Plaza_%d_%d" % (col, row), pos=(cx, LAWN_LIFT, cz), scale=(44, 1, 44),
                         comps=[mesh("plane", "road-junction", shadows=False)]))
        nodes.append(obj("Monument", tag="building", pos=(cx, 4, cz), scale=(4, 8, 4),
                         comps=[mesh("box", "bank"), box_collider()]))
    return obj("Parks", children=nodes)


def trees(rng):
    """The scenery trees: park groves, avenue trees and the far bank (hidden during the victory dance)."""
    nodes = []
    k = 0
    for col, row in sorted(PARKS):
        cx, cz = block_centre(col, row)
        for ox, oz in ((-15, -15), (15, -15), (-15, 15), (15, 15), (0, -16), (-16, 0), (16, 2)):
            nodes.append(tree("Tree%d" % k, cx + ox + rng.uniform(-2, 2), cz + oz + rng.uniform(-2, 2), rng))
            k += 1
    # Along the embankment and on the far bank.
    for n in range(10):
        x = -165 + n * 33 + rng.uniform(-3, 3)
        if abs(x - BRIDGE_X) < 14:
            continue
        nodes.append(tree("Tree%d" % k, x, EDGE + 7, rng))
        k += 1
    for n in range(9):
        x = -170 + n * 42 + rng.uniform(-5, 5)
        if abs(x - BRIDGE_X) < 12:
            continue
        nodes.append(tree("Tree%d" % k, x, RIVER_NORTH + 12 + rng.uniform(0, 6), rng))
        k += 1
    # A loose ring outside the district on the other three sides.
    for n in range(12):
        t = n / 12.0
        nodes.append(tree("Tree%d" % k, -EDGE - 12 - rng.uniform(0, 10), -170 + 340 * t, rng))
        k += 1
        nodes.append(tree("Tree%d" % k, EDGE + 12 + rng.uniform(0, 10), -170 + 340 * t, rng))
        k += 1
    return obj("Trees", oid="trees", children=nodes)


def sun_and_sky():
    """The sun (the only light, with shadows), the sky gradient and distance fog."""
    return [
        obj("Sun", rot=(52, -38, 0), comps=[
            {"type": "Light", "color": [1.0, 0.95, 0.86], "intensity": 1.05, "ambient": [0.36, 0.4, 0.48],
             "shadows": True, "shadowStrength": 0.72, "shadowDistance": 90}]),
        obj("Sky", comps=[
            {"type": "Environment", "skyTop": [0.22, 0.44, 0.82], "skyHorizon": [0.76, 0.84, 0.93],
             "fog": True, "fogColor": [0.76, 0.84, 0.93], "fogStart": 90, "fogEnd": 420}]),
    ]


def city(seed=5):
    """The whole district under one "Env" object (activated by the level controller)."""
    rng = random.Random(seed)
    children = sun_and_sky()
    children += [ground(), quays(), sea(), roads(), bridge(), parks(), buildings(rng), ramps(), street_props(rng),
                 trees(rng)]
    return obj("Env", oid="env", children=children)
