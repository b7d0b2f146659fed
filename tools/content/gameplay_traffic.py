"""The traffic of the gameplay scene: cars lapping the blocks of the road grid,
some of them armed with a roof turret, and the traffic manager's lists.

Every car drives the lane round one block, keeping right, so it turns right at
each corner and never crosses another car's lane. A car is a kinematic body
moved by its path follower, with the yielding volume in front (avoidtrafic: one
horn and a stop for a player form in the way, on again a second after it has
gone), a horn, four tyres that turn while it drives (rotatetyre) and hit points
tagged "TrafficCar" (paid, and back 10 s after it is destroyed). An armed car
carries a turret that trafficwatch turns toward the robot, the tiger or the car
within 60, with its gun under the turret.

The scene holds the cars of every level: each sits in a group whose levelset
names the levels it drives in, and the manager's objopener2 lists them all
(cars on near the player, off far from it). A level has the car of the block
the player begins beside (it starts at the far side of its lap and comes up
behind the player some ten seconds in; armed, in a level with armed traffic)
and cars on blocks drawn from those nearest the start; how many, and how many
armed, rise with the level number (traffic_count, armed_count).
"""

import math
import random

import gameplay_city as city
import gameplay_combat as combat
import gameplay_levels as levels
from scene_kit import obj, mesh, box_collider, ref

LANE = 3.0                       # lane centre off the road's centre line
INSET = city.PITCH / 2 - LANE    # the lane round a block, from the block's centre
SPEED = 8.0                      # metres per second
CHOICE = 12                      # a level picks its blocks among the nearest this many
CAR_HP, CAR_REWARD = 500, 300   # sturdy enough to live through a stray round or two
ARMED_HP, ARMED_REWARD = 400, 600

PAINTS = ["traffic-red", "traffic-blue", "traffic-yellow", "traffic-white", "traffic-green", "traffic-silver"]
MATERIALS = [
    {"name": "traffic-red", "color": [0.78, 0.12, 0.1]},
    {"name": "traffic-blue", "color": [0.14, 0.3, 0.75]},
    {"name": "traffic-yellow", "color": [0.95, 0.75, 0.12]},
    {"name": "traffic-white", "color": [0.9, 0.9, 0.88]},
    {"name": "traffic-green", "color": [0.15, 0.5, 0.3]},
    {"name": "traffic-silver", "color": [0.62, 0.64, 0.68]},
    {"name": "tail-light", "color": [0.9, 0.1, 0.08], "emissive": [0.7, 0.05, 0.03]},
    {"name": "turret-armour", "color": [0.28, 0.3, 0.26]},
    {"name": "turret-mark", "color": [0.95, 0.35, 0.1], "emissive": [0.5, 0.12, 0.02]},
]


def traffic_count(n):
    """Unarmed cars in level n: 6 in the first levels, 14 in the last."""
    return 6 + n // 5


def armed_count(n):
    """Armed cars in level n: none in the first five, then on every even level, 1 to 3."""
    return 0 if n < 6 or n % 2 else 1 + (n - 6) // 12


def blocks():
    """(column, row) of every block of the district, with its centre."""
    return [((c, rw), city.block_centre(c, rw)) for c in range(6) for rw in range(6)]


def start_block(begin):
    """The block whose lane the player begins in (the block on the right of the start lane),
    or None when that side is outside the district."""
    (px, pz), yaw = begin
    d = levels.heading(yaw)
    cx, cz = levels.on_road((px, pz), d)
    rx, rz = levels.right_of(d)
    col, row = (cx + rx * city.PITCH / 2 - city.LINES[0]) / city.PITCH - 0.5, \
        (cz + rz * city.PITCH / 2 - city.LINES[0]) / city.PITCH - 0.5
    cell = (int(round(col)), int(round(row)))
    return cell if 0 <= cell[0] < 6 and 0 <= cell[1] < 6 else None


def pick_blocks(n, begin):
    """Level n's blocks: (armed, unarmed) lists of (column, row). The first is the block the
    player begins beside, whose car comes up behind the player a lap-quarter or so after the
    start (armed, in a level with armed traffic); the others are drawn from the blocks
    nearest the start, the armed ones nearest."""
    (bx, bz), _ = begin
    home = start_block(begin)

    def far(b):
        return math.hypot(b[1][0] - bx, b[1][1] - bz)
    others = sorted((b for b in blocks() if b[0] != home), key=lambda b: (far(b), b[0]))
    want = traffic_count(n) + armed_count(n) - (1 if home else 0)
    pool = others[:max(CHOICE, want)]
    cells = [b[0] for b in sorted(random.Random(500 + n).sample(pool, want), key=lambda b: (far(b), b[0]))]
    if home:
        cells.insert(0, home)
    return cells[:armed_count(n)], cells[armed_count(n):]


def loop_points():
    """The lane round a block from its centre, keeping right: north on the west side first."""
    return [[-INSET, 0, -INSET], [-INSET, 0, INSET], [INSET, 0, INSET], [INSET, 0, -INSET]]


def start_distance(centre, begins):
    """Where along its lap a car starts: the corner farthest from where its levels begin, so
    it never appears beside the player."""
    corners = [(centre[0] + p[0], centre[1] + p[2]) for p in loop_points()]
    def nearest_begin(c):
        return min(math.hypot(c[0] - b[0][0], c[1] - b[0][1]) for b in begins)
    best = max(range(4), key=lambda k: (nearest_begin(corners[k]), -k))
    return best * 2 * INSET


def _piece(name, pos, scale, material, kind="box", rot=None):
    return obj(name, pos=pos, rot=rot, scale=scale, comps=[mesh(kind, material)])


def body(paint, van):
    """A saloon or a van, its wheels' axles 0.42 above the road."""
    if van:
        return [_piece("Body", (0, 1.2, 0), (2.1, 1.6, 4.6), paint),
                _piece("Windscreen", (0, 1.55, 2.31), (1.8, 0.6, 0.04), "car-glass"),
                _piece("Lights", (0, 0.75, 2.31), (1.8, 0.16, 0.04), "car-lights"),
                _piece("Tail", (0, 0.75, -2.31), (1.8, 0.16, 0.04), "tail-light")]
    return [_piece("Body", (0, 0.8, 0), (2.0, 0.75, 4.4), paint),
            _piece("Cabin", (0, 1.48, -0.2), (1.8, 0.62, 2.3), "car-glass"),
            _piece("Lights", (0, 0.9, 2.21), (1.7, 0.16, 0.04), "car-lights"),
            _piece("Tail", (0, 0.9, -2.21), (1.7, 0.16, 0.04), "tail-light")]


def tyre(name, x, z, volume_id):
    """A tyre turned by rotatetyre about its own right axis (the axle) while the car drives."""
    return obj(name, pos=(x, 0.42, z), comps=[{"type": "rotatetyre", "mycar": ref(volume_id)}], children=[
        obj("Wheel", rot=(0, 0, 90), scale=(0.84, 0.3, 0.84), comps=[mesh("cylinder", "tyre")])])


def turret(oid, roof):
    """The armed car's roof turret; trafficwatch turns it, the gun below it aims the last degrees."""
    # No sound of its own: the round carries its report (a single shot hides this object 0.5 s later).
    gun = obj("Gun", pos=(0, 0.38, 1.7), comps=[
        {"type": "WeaponLauncher", "projectile": "turretround", "fireInterval": 0.8, "muzzleSpeed": 80,
         "targetTags": ["Player"], "range": 70, "aimCone": 40, "turnSpeed": 360}])
    return obj("Turret", oid=oid, pos=(0, roof, -0.3), children=[
        _piece("Ring", (0, 0, 0), (1.3, 0.22, 1.3), "turret-armour", "cylinder"),
        _piece("Housing", (0, 0.36, 0), (0.9, 0.46, 1.1), "turret-armour"),
        _piece("Mark", (0, 0.6, 0), (0.92, 0.06, 1.12), "turret-mark"),
        _piece("Barrel", (0, 0.38, 1.0), (0.16, 0.6, 0.16), "gun-metal", "cylinder", rot=(90, 0, 0)),
        gun,
    ])


def car(oid, path_id, distance, paint, van, armed):
    """One traffic car, authored off: the traffic manager switches it on near the player."""
    volume = oid + "_front"
    hp, reward = (ARMED_HP, ARMED_REWARD) if armed else (CAR_HP, CAR_REWARD)
    roof = 2.0 if van else 1.79
    damage, parts = combat.unit_damage(oid, hp=hp, reward=reward, height=roof + (1.5 if armed else 0.8),
                                       length=2.4, burn_at=(0, 1.2, 1.4))
    comps = [
        {"type": "Rigidbody", "isKinematic": True},
        box_collider((2.0, 1.5 if not van else 1.9, 4.4), (0, 0.95 if not van else 1.15, 0)),
        {"type": "PathFollower", "path": ref(path_id), "speed": SPEED, "startDistance": distance, "turnRate": 240},
        {"type": "AudioSource", "spatial": True, "volume": 0.9},
        {"type": "playhorn", "impact": "horn", "horn1": ref(oid)},
        damage,
    ]
    children = body(paint, van) + [
        # Over the road (never touching it) and ahead of the bumper: what a player form walks into.
        obj("Front", oid=volume, pos=(0, 1.0, 4.0), comps=[
            box_collider((2.6, 1.6, 3.2), trigger=True), {"type": "avoidtrafic", "horn": ref(oid), "car": ref(oid)}]),
    ] + [tyre(name, x, z, volume) for name, x, z in
         (("TyreFL", -1.0, 1.4), ("TyreFR", 1.0, 1.4), ("TyreRL", -1.0, -1.4), ("TyreRR", 1.0, -1.4))] + parts
    if armed:
        turret_id = oid + "_turret"
        children.append(turret(turret_id, roof))
        comps += [{"type": "WeaponController", "TargetTag": ["Player"]},
                  {"type": "trafficwatch", "target": [ref("robot"), ref("dino"), ref("car")], "selectedgun": ref(turret_id)}]
    return obj("ArmedCar" if armed else "Car", oid=oid, tag="TrafficCar", active=False, comps=comps, children=children)


def plan(begins):
    """Which blocks carry which car in every level: {(cell, armed): [levels]}, and per level
    (armed cells, unarmed cells)."""
    slots = {}
    per_level = []
    for n, begin in enumerate(begins, start=1):
        armed, plain = pick_blocks(n, begin)
        per_level.append((armed, plain))
        for cell in armed:
            slots.setdefault((cell, True), []).append(n)
        for cell in plain:
            slots.setdefault((cell, False), []).append(n)
    return slots, per_level


def traffic(begins):
    """The "Traffic" group, the manager's objopener2 and each level's (armed, unarmed) counts.
    begins: where the player begins each level, ((x, z), yaw), levels 1..40."""
    slots, per_level = plan(begins)
    groups, cars, paths = [], [], []
    for k, ((cell, armed), levels) in enumerate(sorted(slots.items())):
        (c, rw), centre = cell, city.block_centre(*cell)
        tag = "%s_%d_%d" % ("armed" if armed else "car", c, rw)
        oid, pid = "traffic_" + tag, "traffic_" + tag + "_loop"
        loop = obj("Loop", oid=pid, pos=(centre[0], 0, centre[1]),
                   comps=[{"type": "WaypointPath", "closed": True, "points": loop_points()}])
        distance = start_distance(centre, [begins[n - 1] for n in levels])
        vehicle = car(oid, pid, distance, PAINTS[(c * 7 + rw * 3 + armed) % len(PAINTS)], (c + rw) % 3 == 0 and not armed,
                      armed)
        groups.append(obj(("Armed" if armed else "Block") + "_%d_%d" % (c, rw),
                          comps=[{"type": "levelset", "levels": levels}], children=[loop, vehicle]))
        cars.append(ref(oid))
        paths.append(ref(pid))
    opener = {"type": "objopener2", "cars": cars, "paths": paths}
    counts = [(len(a), len(p)) for a, p in per_level]
    return obj("Traffic", children=groups), opener, counts
