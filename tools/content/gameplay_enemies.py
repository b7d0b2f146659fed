"""The enemies of the 40 levels, their weapons, and the spawners that keep a
population up.

Three kinds, each its own look and its own way to fight:

  soldier  on foot along a pavement; turns flat toward a form within 60
           (enemywatch) and fires aimed rounds from its rifle; its gun barely
           lifts, so it cannot reach the flying car
  drone    hovers 10 m up on a loop over the road; tilts toward its target
           (enemywatch1) and fires quick bolts, the flying car included
  heavy    a tracked gun carrier on the road's centre line, slow, with many
           more hit points; its cannon fires explosive shells

Every unit is tagged "Enemy" and has its hit points (DamageManager with the
reward, the bar, the hit sounds, the wreck and the burning that starts below
half), objstopass, its watch, a path follower on its own patrol path, an
animator with "run" and "idle", and a WeaponController aimed at "Player" whose
launcher sits at the muzzle beside the gun model, not around it (a single shot
shows the launcher's object for half a second and then hides it).

A level lists its enemies in its enemycounter, so they come one at a time,
each down the road ahead toward the start from a post a little further out
than the last one's. How many there are, their hit
points and how fast they fire rise with the level number (enemy_count,
hit_points, fire_interval); each pays an equal share of the level's coin goal,
so destroying all of them wins the level.

Spawners drop health crates or keep a swarm of drones (tagged "Extra") over the
park or plaza nearest the fight, in the levels spawner_plan names.
"""

import math
import random

import gameplay_city as city
import gameplay_combat as combat
import gameplay_levels as levels
from scene_kit import obj, mesh, box_collider, ref, r

MATERIALS = [
    {"name": "enemy-olive", "color": [0.33, 0.38, 0.24]},
    {"name": "enemy-khaki", "color": [0.62, 0.56, 0.4]},
    {"name": "enemy-visor", "color": [1.0, 0.2, 0.12], "emissive": [0.9, 0.12, 0.05]},
    {"name": "drone-shell", "color": [0.85, 0.2, 0.16]},
    {"name": "drone-dark", "color": [0.14, 0.14, 0.16]},
    {"name": "drone-bolt", "color": [0.4, 0.9, 1.0], "emissive": [0.3, 0.8, 1.0]},
    {"name": "heavy-armour", "color": [0.3, 0.31, 0.34]},
    {"name": "heavy-stripe", "color": [0.95, 0.7, 0.1], "emissive": [0.3, 0.2, 0.0]},
    {"name": "heavy-shell", "color": [0.2, 0.18, 0.16], "emissive": [0.5, 0.2, 0.05]},
    {"name": "crate-wood", "texture": "stripes", "color": [0.75, 0.6, 0.38], "tiling": [2, 1]},
    {"name": "drop-pad", "color": [0.95, 0.8, 0.15], "emissive": [0.4, 0.3, 0.0]},
]

# name: its watch, base hit points, base seconds between shots, patrol speed, its shot, the
# shot's speed, and how far off the unit's facing its gun turns to aim
KINDS = {
    "soldier": {"watch": "enemywatch", "hp": 300, "interval": 1.0, "speed": 3.0, "shot": "soldierround",
                "muzzle": 70, "cone": 12},
    "drone": {"watch": "enemywatch1", "hp": 200, "interval": 0.6, "speed": 4.0, "shot": "dronebolt",
              "muzzle": 80, "cone": 45},
    "heavy": {"watch": "enemywatch", "hp": 1200, "interval": 3.0, "speed": 2.5, "shot": "heavyshell",
              "muzzle": 35, "cone": 15},
}
# Damage of one shot of each kind (the templates below): fixed; the fire rate rises instead.
SHOT_DAMAGE = {"soldierround": 40, "dronebolt": 15, "heavyshell": 120, "turretround": 35}
RANGE = 70            # every enemy gun looks this far: past the 60 at which its unit stops
DRONE_HEIGHT = 10.0
PAVEMENT = 5.0        # soldiers walk this far off the road's centre line (lanes are at 3)
# The enemies set out from posts down the road ahead and patrol toward the start and back,
# turning CLOSEST metres short of it. The first sets out from FIRST_POST: beyond the reach of
# the forms' guns (80) and the car's missiles (150) when the level begins, and within 60 of a
# player who waits at the start half a minute later. Each next one, brought on by the death
# of the one before, sets out beyond a gun's reach of the start (NEXT_POST), a little further
# each (POST_STEP).
CLOSEST = 35.0
FIRST_POST = 160.0
NEXT_POST, POST_STEP = 95.0, 28.0


# ---------------------------------------------------------------- the level plan

def enemy_count(n):
    """Enemies in level n: 3 in the first, 12 in the last."""
    return 3 + (n - 1) * 9 // 39


def hit_points(kind, n):
    """A unit's hit points in level n: +5 % of the first level's a level."""
    return int(round(KINDS[kind]["hp"] * (1 + 0.05 * (n - 1)) / 10.0)) * 10


def fire_interval(kind, n):
    """Seconds between a unit's shots in level n: 4 % quicker a level."""
    return round(KINDS[kind]["interval"] / (1 + 0.04 * (n - 1)), 3)


MIDDLE = ["drone", "soldier", "heavy", "drone", "soldier"]


def sequence(n):
    """The kinds of level n's enemies in order of appearance: a soldier first, then a drone,
    a heavy last, so every level has all three; the ones between vary with the level."""
    count = enemy_count(n)
    return ["soldier", "drone"] + [MIDDLE[(k + n) % len(MIDDLE)] for k in range(count - 3)] + ["heavy"]


def reward(n):
    """What one enemy of level n pays: an equal share of the coin goal, rounded up to 50."""
    share = levels.target_coins(n) / float(enemy_count(n))
    return int(math.ceil(share / 50.0)) * 50


def spawner_plan(n):
    """Level n's spawners: (kind, population) pairs."""
    plan = []
    if n >= 8 and n % 4 == 0:
        plan.append(("health", 4))
    if n % 5 == 0:  # the set piece's drone wave
        plan.append(("swarm", 2 + n // 15))
    return plan


# ---------------------------------------------------------------- routes along the grid

def _right(d):
    return (d[1], -d[0])


def road_ahead(begin, rng, length=480.0):
    """The road ahead of where the player begins, as centre-line points from the point level
    with the start: straight on mostly, turning at the district's edge and now and then at a
    junction, never back the way it came."""
    (px, pz), yaw = begin
    d = levels.heading(yaw)
    c = levels.on_road((px, pz), d)
    pts = [c]
    travelled = 0.0
    seen = {tuple(r(list(c)))}
    while travelled < length:
        axis = 0 if d[0] else 1
        nxt = levels.next_line(c[axis], d[axis])
        if nxt is None:
            ways = [w for w in (_right(d), (-_right(d)[0], -_right(d)[1])) if levels._can_go(c, w)]
            d = rng.choice(ways)
            continue
        c = (nxt, c[1]) if axis == 0 else (c[0], nxt)
        travelled += _manhattan(pts[-1], c)
        pts.append(c)
        seen.add(tuple(r(list(c))))
        left = (-_right(d)[0], -_right(d)[1])
        ways = [w for w in (d, _right(d), left) if levels._can_go(c, w)]
        fresh = [w for w in ways if tuple(r(list(_step(c, w)))) not in seen] or ways
        if d in fresh and rng.random() < 0.75:
            continue
        d = rng.choice(fresh)
    return pts


def _manhattan(a, b):
    """The length of an axis-aligned step."""
    return abs(a[0] - b[0]) + abs(a[1] - b[1])


def _step(c, w):
    axis = 0 if w[0] else 1
    nxt = levels.next_line(c[axis], w[axis])
    return (nxt, c[1]) if axis == 0 else (c[0], nxt)


def _dir(a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    n = abs(dx) + abs(dz)
    return (round(dx / n), round(dz / n))


def sub_route(pts, s0, s1):
    """The part of a centre-line route from distance s0 to s1 (s0 < s1), corners included."""
    out = []
    walked = 0.0
    for a, b in zip(pts, pts[1:]):
        seg = _manhattan(a, b)
        lo, hi = max(s0, walked), min(s1, walked + seg)
        if lo <= hi:
            for s in (lo, hi):
                t = (s - walked) / seg
                p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
                if not out or _manhattan(out[-1], p) > 1e-6:
                    out.append(p)
        walked += seg
    return out


def offset(poly, by):
    """A polyline `by` metres to the right of the route's direction (left when negative); at a
    corner the two offset sides meet."""
    dirs = [_dir(a, b) for a, b in zip(poly, poly[1:])]
    out = []
    for i, p in enumerate(poly):
        d_in = dirs[i - 1] if i > 0 else dirs[0]
        d_out = dirs[i] if i < len(dirs) else dirs[-1]
        ri, ro = _right(d_in), _right(d_out)
        if d_in == d_out:
            out.append((p[0] + ri[0] * by, p[1] + ri[1] * by))
        else:
            out.append((p[0] + (ri[0] + ro[0]) * by, p[1] + (ri[1] + ro[1]) * by))
    return out


def there_and_back(poly):
    """A closed path that walks a polyline to its end and back."""
    return poly + list(reversed(poly[1:-1]))


def route_point(pts, s):
    return sub_route(pts, s, s + 1e-3)[0]


def cells_beside(poly):
    """The blocks (column, row) on either side of a centre-line polyline of the grid."""
    cells = set()
    for a, b in zip(poly, poly[1:]):
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        d = _dir(a, b)
        for side in (1, -1):
            rx, rz = _right(d)
            p = (mid[0] + rx * side * city.PITCH / 2, mid[1] + rz * side * city.PITCH / 2)
            cell = (int(math.floor((p[0] - city.LINES[0]) / city.PITCH)), int(math.floor((p[1] - city.LINES[0]) / city.PITCH)))
            if 0 <= cell[0] < 6 and 0 <= cell[1] < 6:
                cells.add(cell)
    return cells


def front_cells(n, begin):
    """The blocks along the road ahead of level n's start as far as its first enemy's post: the
    road the fight comes down, which the level's traffic keeps off (but for the block the
    player begins beside), so the player's guns meet the enemy there, not a passing car."""
    return cells_beside(sub_route(road_ahead(begin, random.Random(3000 + n)), 0.0, FIRST_POST))


def path_node(name, oid, points, height):
    return obj(name, oid=oid, comps=[{"type": "WaypointPath", "closed": True,
                                      "points": [r([x, height, z]) for x, z in points]}])


def post(k):
    """How far down the road ahead enemy k (0-based) sets out from."""
    return FIRST_POST if k == 0 else NEXT_POST + POST_STEP * (k - 1)


def patrol(kind, k, route):
    """The closed patrol path of enemy k (0-based) along the road ahead: from its post toward
    the start (to CLOSEST from it) and back, soldiers on the pavement, heavies on the centre
    line, drones over the road out on one side and back on the other. It starts at the post."""
    stretch = sub_route(route, CLOSEST, post(k))
    if kind == "soldier":
        return there_and_back(list(reversed(offset(stretch, PAVEMENT)))), 0.0
    if kind == "heavy":
        return there_and_back(list(reversed(stretch))), 0.0
    return list(reversed(offset(stretch, 3.0))) + offset(stretch, -3.0), DRONE_HEIGHT + (k % 3) * 1.5


# ---------------------------------------------------------------- models

def _piece(name, pos, scale, material, kind="box", rot=None, shadows=True):
    return obj(name, pos=pos, rot=rot, scale=scale, comps=[mesh(kind, material, shadows)])


def launcher(kind, n, pos):
    """An enemy's launcher at the muzzle. Its report is carried by the shot (report()): a
    single shot hides the launcher's object, and with it the object's own sound, half a second
    later, and an engaged unit asks for a shot every frame, so that would cut every report short."""
    k = KINDS[kind]
    return obj("Launcher", pos=pos, comps=[
        {"type": "WeaponLauncher", "projectile": k["shot"], "fireInterval": fire_interval(kind, n),
         "muzzleSpeed": k["muzzle"], "targetTags": ["Player"], "range": RANGE, "aimCone": k["cone"], "turnSpeed": 240}])


def report(clip, volume=0.8):
    """The sound of a shot, played by the shot itself as it leaves the muzzle."""
    return {"type": "AudioSource", "clip": clip, "playOnAwake": True, "spatial": True, "volume": volume}


def soldier_parts(kind, n):
    leg = lambda name, x: obj(name, pos=(x, 1.0, 0), children=[  # noqa: E731
        _piece("Thigh", (0, -0.3, 0), (0.26, 0.6, 0.3), "enemy-olive"),
        _piece("Boot", (0, -0.85, 0.06), (0.28, 0.3, 0.42), "drone-dark")])
    arm = lambda name, x: obj(name, pos=(x, 0.72, 0), rot=(-60, 0, 0), children=[  # noqa: E731
        _piece("Sleeve", (0, -0.28, 0), (0.2, 0.58, 0.22), "enemy-olive")])
    torso = obj("Torso", pos=(0, 1.05, 0), children=[
        _piece("Chest", (0, 0.38, 0), (0.7, 0.72, 0.4), "enemy-olive"),
        _piece("Vest", (0, 0.42, 0.02), (0.74, 0.48, 0.44), "enemy-khaki"),
        _piece("Head", (0, 0.95, 0), (0.34, 0.36, 0.34), "enemy-khaki"),
        _piece("Helmet", (0, 1.1, -0.02), (0.42, 0.2, 0.46), "enemy-olive"),
        _piece("Visor", (0, 0.98, 0.17), (0.3, 0.08, 0.04), "enemy-visor"),
        arm("ArmL", -0.45), arm("ArmR", 0.45),
        # The rifle: the gun model, held across the chest (its launcher is at the muzzle).
        _piece("Rifle", (0.18, 0.45, 0.5), (0.12, 0.16, 1.0), "gun-metal"),
    ])
    return [leg("LegL", -0.18), leg("LegR", 0.18), torso, launcher(kind, n, (0.18, 1.5, 1.1))]


def drone_parts(kind, n):
    rotor = lambda name, x, z: obj(name, pos=(x, 0.3, z), children=[  # noqa: E731
        _piece("Blade", (0, 0, 0), (1.1, 0.04, 0.14), "drone-dark", shadows=False)])
    return [
        obj("Hull", children=[
            _piece("Shell", (0, 0, 0), (1.4, 0.6, 1.6), "drone-shell", "sphere"),
            _piece("Eye", (0, 0.02, 0.75), (0.4, 0.2, 0.12), "enemy-visor", "sphere"),
            _piece("ArmX", (0, 0.2, 0), (2.6, 0.1, 0.18), "drone-dark"),
            _piece("ArmZ", (0, 0.2, 0), (0.18, 0.1, 2.6), "drone-dark"),
            # The gun pod under the nose (its launcher is just past the barrel).
            _piece("Pod", (0, -0.38, 0.5), (0.22, 0.22, 0.8), "gun-metal"),
        ]),
        rotor("RotorE", 1.25, 0), rotor("RotorW", -1.25, 0), rotor("RotorN", 0, 1.25), rotor("RotorS", 0, -1.25),
        launcher(kind, n, (0, -0.38, 1.05)),
    ]


def heavy_parts(kind, n):
    return [
        _piece("Hull", (0, 1.0, 0), (2.8, 1.1, 4.0), "heavy-armour"),
        _piece("TrackL", (-1.5, 0.45, 0), (0.6, 0.9, 4.3), "tyre"),
        _piece("TrackR", (1.5, 0.45, 0), (0.6, 0.9, 4.3), "tyre"),
        _piece("Stripe", (0, 1.57, 1.4), (2.82, 0.08, 0.6), "heavy-stripe"),
        obj("Turret", pos=(0, 1.95, -0.2), children=[
            _piece("Dome", (0, 0, 0), (1.9, 0.8, 2.1), "heavy-armour"),
            _piece("Band", (0, 0.25, 0), (1.92, 0.12, 2.12), "heavy-stripe"),
            # The cannon: the gun model (its launcher is at the mouth).
            _piece("Cannon", (0, 0.05, 1.75), (0.34, 1.2, 0.34), "gun-metal", "cylinder", rot=(90, 0, 0)),
            launcher(kind, n, (0, 0.05, 3.0)),
        ]),
        obj("Exhaust", pos=(-0.9, 1.7, -2.0), comps=[{"type": "ParticleSystem", "preset": "smoke", "rate": 6}]),
    ]


# How each kind is built: its parts, its body collider, the bar's height and length, where it burns.
SHAPES = {
    "soldier": (soldier_parts, {"type": "CapsuleCollider", "radius": 0.45, "height": 2.2, "center": [0, 1.1, 0]},
                (2.7, 1.4, (0, 1.6, 0))),
    "drone": (drone_parts, {"type": "SphereCollider", "radius": 1.0}, (1.3, 1.6, (0, 0.2, 0))),
    "heavy": (heavy_parts, box_collider((3.2, 2.4, 4.4), (0, 1.2, 0)), (3.4, 3.0, (0, 1.8, -0.8))),
}


def unit(kind, n, k, path_id, oid=None, hp=None, reward_coins=None, tag="Enemy"):
    """Enemy k (0-based) of level n: authored off, brought on by the level's enemycounter (a
    campaign target passes its own id, hit points, reward and tag)."""
    oid = oid or "enemy%d" % k
    build, collider, (bar_height, bar_length, burn_at) = SHAPES[kind]
    damage, bar_parts = combat.unit_damage(oid, hp=hp or hit_points(kind, n),
                                           reward=reward(n) if reward_coins is None else reward_coins, height=bar_height,
                                           length=bar_length, burn_at=burn_at)
    comps = [
        {"type": "Rigidbody", "isKinematic": True},
        collider,
        {"type": "objstopass"},
        {"type": KINDS[kind]["watch"]},
        {"type": "PathFollower", "path": ref(path_id), "speed": KINDS[kind]["speed"], "turnRate": 180},
        {"type": "Animator", "controller": "enemy_" + kind},
        {"type": "WeaponController", "TargetTag": ["Player"]},
        damage,
    ]
    return obj("%s%d" % (kind.capitalize(), k + 1), oid=oid, tag=tag, active=False, comps=comps,
               children=build(kind, n) + bar_parts)


def level_enemies(n, begin):
    """Level n's "Enemies" group: the patrol paths (also kept by enemypaths), the enemies, the
    enemycounter that brings them on one at a time, and the level's spawners."""
    route = road_ahead(begin, random.Random(3000 + n))
    paths, units = [], []
    for k, kind in enumerate(sequence(n)):
        points, height = patrol(kind, k, route)
        pid = "patrol%d" % k
        paths.append(path_node("Patrol%d" % (k + 1), pid, points, height))
        units.append(unit(kind, n, k, pid))
    counter = obj("EnemyCounter", comps=[{"type": "enemycounter", "enemies": [ref(u["id"]) for u in units],
                                          "extras": []}])
    spawners = [spawner(kind, population, open_block_near(route_point(route, 100.0)), n)
                for kind, population in spawner_plan(n)]
    return obj("Enemies", comps=[{"type": "enemypaths", "pathz": [ref(p["id"]) for p in paths]}],
               children=paths + units + [counter] + spawners)


# ---------------------------------------------------------------- animators

def _spin(part, seconds):
    return {"part": part, "property": "rotation",
            "keys": [[0, 0, 0, 0], [seconds / 2, 0, 180, 0], [seconds, 0, 360, 0]]}


def controllers():
    """The three kinds' animators ("run" while they patrol, "idle" while they stand and shoot),
    written to content/animators/enemy_<kind>.json."""
    swing = lambda part, a: {"part": part, "property": "rotation",  # noqa: E731
                             "keys": [[0, a, 0, 0], [0.35, -a, 0, 0], [0.7, a, 0, 0]]}
    soldier = {"name": "enemy_soldier", "defaultState": "run", "parameters": [], "clips": [
        {"name": "run", "length": 0.7, "loop": True, "tracks": [
            swing("LegL", 32), swing("LegR", -32),
            {"part": "Torso", "property": "position", "keys": [[0, 0, 1.05, 0], [0.175, 0, 1.1, 0], [0.35, 0, 1.05, 0],
                                                               [0.525, 0, 1.1, 0], [0.7, 0, 1.05, 0]]}]},
        {"name": "idle", "length": 2.0, "loop": True, "tracks": [
            {"part": "LegL", "property": "rotation", "keys": [[0, 0, 0, 0], [2.0, 0, 0, 0]]},
            {"part": "LegR", "property": "rotation", "keys": [[0, 0, 0, 0], [2.0, 0, 0, 0]]},
            {"part": "Torso", "property": "position", "keys": [[0, 0, 1.05, 0], [1.0, 0, 1.03, 0], [2.0, 0, 1.05, 0]]}]}],
        "states": [{"name": "run", "clip": "run"}, {"name": "idle", "clip": "idle"}], "transitions": []}
    rotors = [_spin(p, 0.2) for p in ("RotorE", "RotorW", "RotorN", "RotorS")]
    drone = {"name": "enemy_drone", "defaultState": "run", "parameters": [], "clips": [
        {"name": "run", "length": 0.4, "loop": True, "tracks": rotors + [
            {"part": "Hull", "property": "rotation", "keys": [[0, 12, 0, 0], [0.4, 12, 0, 0]]}]},
        {"name": "idle", "length": 1.6, "loop": True, "tracks": [_spin(p, 0.16) for p in ("RotorE", "RotorW", "RotorN", "RotorS")] + [
            {"part": "Hull", "property": "rotation", "keys": [[0, 0, 0, 0], [1.6, 0, 0, 0]]},
            {"part": "Hull", "property": "position", "keys": [[0, 0, 0, 0], [0.8, 0, 0.25, 0], [1.6, 0, 0, 0]]}]}],
        "states": [{"name": "run", "clip": "run"}, {"name": "idle", "clip": "idle"}], "transitions": []}
    heavy = {"name": "enemy_heavy", "defaultState": "run", "parameters": [], "clips": [
        {"name": "run", "length": 0.5, "loop": True, "tracks": [
            {"part": "Hull", "property": "position", "keys": [[0, 0, 1.0, 0], [0.25, 0, 1.06, 0], [0.5, 0, 1.0, 0]]},
            {"part": "Turret", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, 0, 0, 0]]}]},
        {"name": "idle", "length": 3.0, "loop": True, "tracks": [
            {"part": "Hull", "property": "position", "keys": [[0, 0, 1.0, 0], [1.5, 0, 1.02, 0], [3.0, 0, 1.0, 0]]},
            {"part": "Turret", "property": "rotation", "keys": [[0, 0, 0, 0], [1.5, -2, 0, 0], [3.0, 0, 0, 0]]}]}],
        "states": [{"name": "run", "clip": "run"}, {"name": "idle", "clip": "idle"}], "transitions": []}
    return [("enemy_soldier.json", soldier), ("enemy_drone.json", drone), ("enemy_heavy.json", heavy)]


# ---------------------------------------------------------------- shots

def shell():
    """The heavy's shell: explodes on what it strikes (buildings break) or after 3 s in the air."""
    return obj("HeavyShell", tag="EnemyProjectile", comps=[
        {"type": "Rigidbody", "useGravity": False, "mass": 4, "collisionDetection": 1},
        {"type": "SphereCollider", "radius": 0.3},
        {"type": "Damage", "Damage": SHOT_DAMAGE["heavyshell"], "Explosive": True, "ExplosionRadius": 5,
         "ExplosionForce": 900, "Effect": "missileblast", "LifeTimeEffect": 2.5, "TimeActive": 3.0,
         "DestroyAfterObject": "#heavyshell_trail", "DestryAfterDuration": 1.5}, report("missile", 0.9)], children=[
        _piece("Ball", (0, 0, 0), (0.5, 0.5, 0.75), "heavy-shell", "sphere", shadows=False),
        obj("Trail", oid="heavyshell_trail", pos=(0, 0, -0.5), rot=(-90, 0, 0),
            comps=[{"type": "ParticleSystem", "preset": "smoke", "rate": 25, "size": 0.35, "endSize": 1.4,
                    "lifetime": 1.0}])])


def round_of(name, material, damage, life, clip):
    """An enemy round (Damage1): a direct hit on whatever it strikes; gone `life` seconds after it left."""
    return combat.bullet(name, "EnemyProjectile", material, {"type": "Damage1", "Damage": damage, "HitedActive": True},
                         [{"type": "DeadTime", "LifeTime": life}, report(clip)])


# ---------------------------------------------------------------- spawners

OPEN_BLOCKS = sorted(city.PARKS | city.PLAZAS)


def open_block_near(p):
    """The centre of the park or plaza nearest a point."""
    return min((city.block_centre(*b) for b in OPEN_BLOCKS), key=lambda c: (math.hypot(c[0] - p[0], c[1] - p[1]), c))


# The copies' x scale is set to 5..19 and y, z to the template's own x scale (0.1 here): the
# parts are drawn ten times over in y and z and a tenth in x, so a copy is 0.5 to 1.9 times
# its drawn width and always its drawn height and depth.
DROP_SCALE = 0.1


def health_crate():
    """A supply crate (tag "health"): falls, lands, and heals like a health pickup when a form
    touches its trigger. Drawn 1.2 m long in x before the spawner's scale (0.6 to 2.3 m after)."""
    return obj("HealthCrate", tag="health", scale=(DROP_SCALE, DROP_SCALE, DROP_SCALE), comps=[
        {"type": "Rigidbody", "mass": 30, "angularDrag": 1.0},
        box_collider((0.12, 10, 10)),
        box_collider((0.2, 20, 20), trigger=True)], children=[
        _piece("Crate", (0, 0, 0), (0.12, 10, 10), "crate-wood"),
        _piece("CrossA", (0, 5.1, 0), (0.03, 0.4, 7), "health-cross", shadows=False),
        _piece("CrossB", (0, 5.1, 0), (0.09, 0.4, 2.2), "health-cross", shadows=False),
    ])


def swarm_drone(n):
    """A drone of a swarm (tag "Extra"): hovers where it was dropped (its path follower has no
    path) and fires at a form within 60, tilting to it; pays nothing when destroyed."""
    s = 1.0 / DROP_SCALE
    damage = {"type": "DamageManager", "HP": hit_points("drone", n) // 2, "rewardcoins": 0, "HitSound": ["hit", "clang"],
              "Effect": "unitwreck", "OnFireParticle": "#swarm_burning"}
    return obj("SwarmDrone", tag="Extra", scale=(DROP_SCALE, DROP_SCALE, DROP_SCALE), comps=[
        {"type": "Rigidbody", "isKinematic": True},
        box_collider((0.2, 1.2 * s, 1.6 * s)),
        {"type": "objstopass"}, {"type": "enemywatch1"}, {"type": "PathFollower", "speed": 0},
        {"type": "WeaponController", "TargetTag": ["Player"]}, damage], children=[
        obj("Model", scale=(0.1, s, s), children=[
            _piece("Shell", (0, 0, 0), (1.2, 0.5, 1.2), "drone-shell", "sphere"),
            _piece("Wings", (0, 0.15, -0.1), (2.2, 0.06, 0.6), "drone-dark"),
            _piece("Eye", (0, 0, 0.58), (0.3, 0.16, 0.1), "enemy-visor", "sphere"),
            _piece("Pod", (0, -0.3, 0.4), (0.18, 0.18, 0.6), "gun-metal")]),
        obj("Launcher", pos=(0, -0.3 * s, 0.85 * s), comps=[
            {"type": "WeaponLauncher", "projectile": "dronebolt", "fireInterval": fire_interval("drone", n) * 1.5,
             "muzzleSpeed": 80, "targetTags": ["Player"], "range": RANGE, "aimCone": 45, "turnSpeed": 240}]),
        obj("Burning", oid="swarm_burning", comps=[
            {"type": "ParticleSystem", "preset": "fire", "playOnAwake": False, "radius": 0.6, "rate": 40}]),
    ])


def spawner(kind, population, centre, n):
    """A spawner over the park or plaza at `centre`; its drop marker is hidden in play, the
    painted pad under it stays."""
    if kind == "health":
        fields = {"Objectman": "healthcrate", "timeSpawnMax": 600, "enemyCount": population, "radiun": 14}
    else:
        fields = {"Objectman": "swarmdrone%02d" % n, "timeSpawnMax": 900, "enemyCount": population, "radiun": 12}
    name = "HealthDrops" if kind == "health" else "DroneSwarm"
    return obj(name, pos=(centre[0], 0.0, centre[1]), comps=[
        {"type": "Spawner", **fields}, mesh("sphere", "drop-pad", shadows=False)], children=[
        obj("Pad", pos=(0, 0.03, 0), scale=(6, 0.04, 6), comps=[mesh("cylinder", "drop-pad", shadows=False)])]
        if kind == "health" else [])


def templates(levels_with_swarms):
    """The shots of every enemy and armed car, the supply crate, and one swarm drone per level
    that keeps a swarm (its fire rate and hit points are the level's)."""
    out = {
        "soldierround": round_of("SoldierRound", "enemy-bullet", SHOT_DAMAGE["soldierround"], 1.5, "gunshot"),
        "dronebolt": round_of("DroneBolt", "drone-bolt", SHOT_DAMAGE["dronebolt"], 1.2, "click"),
        "turretround": round_of("TurretRound", "enemy-bullet", SHOT_DAMAGE["turretround"], 1.2, "gunshot"),
        "heavyshell": shell(),
        "healthcrate": health_crate(),
    }
    for n in levels_with_swarms:
        out["swarmdrone%02d" % n] = swarm_drone(n)
    return out
