"""Fall zones: trigger volumes that fail the level when a player form enters
them. They lie over the river on both sides of the bridge (the ground's
collider runs flat under the water, so the zone starts right at the bank
walls and reaches up over a car's body) and along the four edges of the
ground, where the world drops away.
"""

import gameplay_city as city
from scene_kit import obj, box_collider

SPAN = 1400.0        # the ground's extent (its TerrainCollider size)
ZONE_TOP = 1.2       # over the car's body, under the flying car's lowest flight
BRIDGE_CLEAR = 7.6   # half-width kept clear around the bridge deck (parapets at 6.5)


def zone(name, centre, size):
    return obj(name, pos=centre, comps=[box_collider(size, trigger=True), {"type": "failcall"}])


def fall_zones():
    south = city.RIVER_SOUTH + 1.0   # the inner faces of the bank walls
    north = city.RIVER_NORTH - 1.0
    depth = north - south
    bottom = -city.RIVER_DEPTH - 0.4
    height = ZONE_TOP - bottom
    zc = (south + north) / 2
    yc = bottom + height / 2
    half = SPAN / 2
    west_w = half - BRIDGE_CLEAR
    nodes = [
        zone("RiverWest", (-(BRIDGE_CLEAR + west_w / 2), yc, zc), (west_w, height, depth)),
        zone("RiverEast", (BRIDGE_CLEAR + west_w / 2, yc, zc), (west_w, height, depth)),
    ]
    # Past the ground's edge: wide slabs just below the ground line catch anything going over.
    rim, thick, below = 40.0, 30.0, -4.0
    for name, c, s in (
            ("EdgeNorth", (0, below - thick / 2, half + rim / 2), (SPAN + 2 * rim, thick, rim)),
            ("EdgeSouth", (0, below - thick / 2, -half - rim / 2), (SPAN + 2 * rim, thick, rim)),
            ("EdgeEast", (half + rim / 2, below - thick / 2, 0), (rim, thick, SPAN)),
            ("EdgeWest", (-half - rim / 2, below - thick / 2, 0), (rim, thick, SPAN))):
        nodes.append(zone(name, c, s))
    return obj("FallZones", children=nodes)
