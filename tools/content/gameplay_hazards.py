"""Fall zones: trigger volumes that fail the level when a player form enters
them. They lie over the river on both sides of the bridge (the ground's
collider runs flat under the water, so the zone starts right at the bank
walls and reaches up over a car's body) and over the sea all round the land,
where the ground's slab ends at the quays.
"""

import gameplay_city as city
from scene_kit import obj, box_collider

ZONE_TOP = 1.2       # over the car's body, under the flying car's lowest flight
BRIDGE_CLEAR = 7.6   # half-width kept clear around the bridge deck (parapets at 6.5)
SEA_REACH = city.SEA_REACH  # as far out as the sea and its bed
SEA_TOP = -0.5       # below the ground: only what has gone over the edge is in it
SEA_BOTTOM = city.SEA_BED - 4.0


def zone(name, centre, size):
    return obj(name, pos=centre, comps=[box_collider(size, trigger=True), {"type": "failcall"}])


def river_zones():
    south = city.RIVER_SOUTH + 1.0   # the inner faces of the bank walls
    north = city.RIVER_NORTH - 1.0
    depth = north - south
    bottom = -city.RIVER_DEPTH - 0.4
    height = ZONE_TOP - bottom
    zc = (south + north) / 2
    yc = bottom + height / 2
    west_w = -city.LAND_WEST - BRIDGE_CLEAR
    east_w = city.LAND_EAST - BRIDGE_CLEAR
    return [
        zone("RiverWest", (-(BRIDGE_CLEAR + west_w / 2), yc, zc), (west_w, height, depth)),
        zone("RiverEast", (BRIDGE_CLEAR + east_w / 2, yc, zc), (east_w, height, depth)),
    ]


def sea_zones():
    """Slabs over the sea on the four sides, their inner faces on the land's edges."""
    height = SEA_TOP - SEA_BOTTOM
    yc = SEA_BOTTOM + height / 2
    r = SEA_REACH
    width = city.LAND_EAST - city.LAND_WEST + 2 * r
    xc = (city.LAND_EAST + city.LAND_WEST) / 2
    depth = city.LAND_NORTH - city.LAND_SOUTH
    zc = (city.LAND_SOUTH + city.LAND_NORTH) / 2
    return [
        zone("SeaSouth", (xc, yc, city.LAND_SOUTH - r / 2), (width, height, r)),
        zone("SeaNorth", (xc, yc, city.LAND_NORTH + r / 2), (width, height, r)),
        zone("SeaWest", (city.LAND_WEST - r / 2, yc, zc), (r, height, depth)),
        zone("SeaEast", (city.LAND_EAST + r / 2, yc, zc), (r, height, depth)),
    ]


def fall_zones():
    return obj("FallZones", children=river_zones() + sea_zones())
