"""The campaign: what each of the 40 levels asks of the player, where in the city it is played
and what stands there for it. One plan (ARC and the functions of n below) drives the level
templates' beacons and coin trails, the scene's "Campaign" group (the levels' "Extra" targets, convoys and bosses, each
in a levelset group of its level), the level controller's target counts, the time limits, the
briefings and docs/levels.md.

Objectives (every one is won either way the level controller knows: the last of its targets,
or the coin goal from pickups, kills and traffic):
  trail   a coin trail holds the whole goal; a checkpoint beacon or more finish it too
  race    checkpoint beacons on a short clock (the trail is there as well)
  hunt    the enemies come one at a time and pay the goal; half of it lies on a trail
  tanks   fuel tanks on the pavements of one district, each one target (leveltarget)
  nests   gun nests on the roofs of one district, each one target; they fire back
  convoy  armed cars lapping a block of one district, each one target
  smash   buildings of one district marked on their roofs, to bring down (the tiger's smash;
          any form's shots do it too), each one target
  boss    every fifth level, the set piece: a boss tank with a HUD health bar (bosshealth),
          a convoy beside it and a drone wave from a spawner; the boss and the convoy's cars
          are the targets
"""

import math

import gameplay_city as city
from scene_kit import obj, mesh, box_collider, ref, r

# Across the river, beyond the grid: the warehouses by the avenue's far end.
FAR_BANK = (1, 3)
# Levels whose targets stand on the far bank: over the bridge, or over the river on wings.
ACROSS_THE_RIVER = {27}
# The nine districts of the grid, 2 x 2 blocks each: (column // 2, row // 2) -> name; and the far bank.
DISTRICTS = {
    (0, 0): "Foundry", (1, 0): "Southgate", (2, 0): "Gasworks",
    (0, 1): "Old Town", (1, 1): "Market", (2, 1): "Station",
    (0, 2): "Canal Side", (1, 2): "Riverside", (2, 2): "Harbour",
    FAR_BANK: "the Far Bank",
}

SET_PIECE_EVERY = 5
# Objectives of the four levels between two set pieces, by the level's place in the campaign.
ARC = [
    ["trail", "race", "hunt", "tanks"],      # 1-4: one thing at a time
    ["convoy", "nests", "hunt", "tanks"],    # 6-9
    ["race", "nests", "convoy", "smash"],    # 11-14
    ["hunt", "race", "nests", "convoy"],     # 16-19
    ["tanks", "hunt", "nests", "convoy"],    # 21-24
    ["race", "tanks", "nests", "hunt"],      # 26-29
    ["convoy", "nests", "smash", "hunt"],    # 31-34
    ["race", "convoy", "nests", "tanks"],    # 36-39
]

TANK_HP = 250
NEST_HP = 260
CONVOY_HP = 400
BOSS_SHARE = 5.0        # the boss has this many heavies' hit points
BOSS_RELOAD = 2.0       # and its gun this many times a heavy's seconds between shots
NEST_MIN_H, NEST_MAX_H = 6.0, 28.0   # roofs low enough to be shot at from the street


def objective(n):
    if n % SET_PIECE_EVERY == 0:
        return "boss"
    return ARC[(n - 1) // SET_PIECE_EVERY][(n - 1) % SET_PIECE_EVERY]


def set_piece(n):
    return objective(n) == "boss"


def tank_count(n):
    return 2 + n // 10                 # 2 .. 5


def nest_count(n):
    return 1 + n // 12                 # 1 .. 4


def smash_count(n):
    return 2 + n // 15                 # 2 .. 4


def convoy_count(n):
    if set_piece(n):
        return 1 + n // 15             # 1 .. 3 beside the boss
    return 2 + n // 15                 # 2 .. 4


def beacon_count(n):
    """Checkpoint beacons of a trail, race or hunt level."""
    return 1 if n <= 10 else (2 if n <= 25 else 3)


def targets(n):
    """The level controller's target count: what the level's objective counts down."""
    kind = objective(n)
    if kind in ("trail", "race", "hunt"):
        return beacon_count(n)
    if kind == "tanks":
        return tank_count(n)
    if kind == "nests":
        return nest_count(n)
    if kind == "convoy":
        return convoy_count(n)
    if kind == "smash":
        return smash_count(n)
    return 1 + convoy_count(n)


def trail_share(n):
    """Of the coin goal, the share the coin trail holds: all of it on a trail or race level;
    elsewhere the fight makes up the rest."""
    return 1.0 if objective(n) in ("trail", "race") else 0.5


def health_pickups(n):
    """Fewer health crosses as the campaign goes on."""
    return 3 if n <= 10 else (2 if n <= 25 else 1)


def time_limit(n):
    """Seconds for level n, by what it asks: a race is run on a short clock, a trail or a hunt
    walks its coins and meets its enemies, targets in one district leave time to find them, a
    set piece a long fight; a later level holds more of everything."""
    kind = objective(n)
    if kind == "race":
        return 90 + 5 * n
    if kind == "smash":
        return 100 + 6 * n
    if kind in ("tanks", "nests", "convoy"):
        return 120 + 8 * n
    if kind == "boss":
        return min(600, 180 + 10 * n)
    return min(600, 120 + 10 * n)


def place(n):
    """The district level n is played in: round all nine of the grid, and the far bank."""
    if n in ACROSS_THE_RIVER:
        return FAR_BANK
    names = sorted(k for k in DISTRICTS if k != FAR_BANK)
    return names[(n * 4) % len(names)]


def level_place(n, begin):
    """The district named in the table: where the targets stand, or for a trail, race or hunt
    where the player begins (the coins and the enemies' road start there)."""
    if objective(n) in ("trail", "race", "hunt"):
        return district_of(*begin[0])
    return place(n)


def district_of(x, z):
    col = min(5, max(0, int((x - city.LINES[0]) // city.PITCH)))
    row = min(5, max(0, int((z - city.LINES[0]) // city.PITCH)))
    return (col // 2, row // 2)


def district_name(key):
    return DISTRICTS[key]


# ---------------------------------------------------------------- where things stand

def _district_roads(key):
    """Lane spots ((x, z), yaw) mid-way along the roads inside the district (not on its edge)."""
    dc, dr = key
    x0, x1 = city.LINES[2 * dc], city.LINES[2 * dc + 2]
    z0, z1 = city.LINES[2 * dr], city.LINES[2 * dr + 2]
    spots = []
    for x in city.LINES:
        if not x0 <= x <= x1:
            continue
        for j in range(6):
            z = city.LINES[j] + city.PITCH / 2
            if z0 < z < z1:
                spots += [((x + 3.0, z), 0.0), ((x - 3.0, z), 180.0)]
    for z in city.LINES:
        if not z0 <= z <= z1:
            continue
        for i in range(6):
            x = city.LINES[i] + city.PITCH / 2
            if x0 < x < x1:
                spots += [((x, z - 3.0), 90.0), ((x, z + 3.0), -90.0)]
    return sorted(spots)


def _right(yaw):
    a = math.radians(yaw)
    return (round(math.cos(a)), round(-math.sin(a)))


def pavement(spot, off=6.4):
    """The kerb beside a lane spot: `off` metres right of the road's centre line."""
    (x, z), yaw = spot
    rx, rz = _right(yaw)
    return (x + rx * (off - 3.0), z + rz * (off - 3.0))


def far_bank_spots(count):
    """Before the far bank's warehouses, facing the river (their x as the city lays them)."""
    front = city.RIVER_NORTH + 40 - 10 - 4.0
    xs = [-90.0, -40.0, 45.0, 95.0, 0.0 + 14.0]
    return [(x + (6.0 if x < 0 else -6.0), front) for x in xs[:count]]


def _spread(spots, count, salt):
    """`count` of the spots, far apart from each other."""
    chosen = [spots[salt % len(spots)]]
    while len(chosen) < count:
        best = max(spots, key=lambda s: (min(math.hypot(s[0][0] - c[0][0], s[0][1] - c[0][1]) for c in chosen), s))
        chosen.append(best)
    return chosen


def buildings(env):
    """Every standing building of the city: (name, centre x, z, half width, half depth, height)."""
    out = []

    def visit(node):
        for ch in node.get("children", []):
            if ch.get("tag") == "building":
                (x, y, z), (w, h, d) = ch["position"], ch["scale"]
                out.append((ch["name"], x, z, w / 2, d / 2, h))
            visit(ch)
    visit(env)
    return out


def roof_edges(key, env):
    """Spots on the street-side edge of the district's low roofs ((x, y, z) each): the middle of
    the face nearest a road, half a metre in from it."""
    out = []
    for name, bx, bz, hw, hd, h in buildings(env):
        if not NEST_MIN_H <= h <= NEST_MAX_H or district_of(bx, bz) != key or name.startswith("Warehouse"):
            continue
        faces = [(bx - hw + 0.5, bz, bx - hw), (bx + hw - 0.5, bz, bx + hw)]
        faces = [(abs(min(city.LINES, key=lambda line: abs(line - f[2])) - f[2]), (f[0], h, f[1])) for f in faces]
        faces += [(abs(min(city.LINES, key=lambda line: abs(line - f[2])) - f[2]), (f[0], h, f[1])) for f in
                  [(bx, bz - hd + 0.5, bz - hd), (bx, bz + hd - 0.5, bz + hd)]]
        gap, spot = min(faces)
        if gap < 14.0:  # a road runs along that face
            out.append(tuple(r(list(spot))))
    return sorted(out)


# ---------------------------------------------------------------- the things

MATERIALS = [
    {"name": "fuel-tank", "color": [0.85, 0.22, 0.12]},
    {"name": "fuel-band", "color": [0.95, 0.85, 0.2], "emissive": [0.4, 0.32, 0.0]},
    {"name": "nest-sandbag", "color": [0.55, 0.5, 0.36]},
    {"name": "boss-armour", "color": [0.22, 0.08, 0.08]},
    {"name": "boss-glow", "color": [1.0, 0.2, 0.1], "emissive": [1.0, 0.15, 0.05]},
]


def _piece(name, pos, scale, material, kind="box", rot=None):
    return obj(name, pos=pos, rot=rot, scale=scale, comps=[mesh(kind, material)])


def fuel_tank(oid, pos, n, combat):
    """A fuel tank on the kerb (tag "Extra"): shot or rammed down, it counts one target."""
    damage, bar = combat.unit_damage(oid, hp=TANK_HP + 10 * n, reward=0, height=3.6, length=2.0, burn_at=(0, 1.6, 0))
    return obj("FuelTank", oid=oid, tag="Extra", pos=(pos[0], 0.0, pos[1]), comps=[
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "CapsuleCollider", "radius": 1.1, "height": 3.0, "center": [0, 1.5, 0]},
        damage, {"type": "leveltarget"}], children=[
        _piece("Drum", (0, 1.4, 0), (2.2, 1.4, 2.2), "fuel-tank", "cylinder"),
        _piece("Band", (0, 1.9, 0), (2.26, 0.18, 2.26), "fuel-band", "cylinder"),
        _piece("Cap", (0, 2.85, 0), (0.6, 0.1, 0.6), "gun-metal", "cylinder"),
    ] + bar)


def gun_nest(oid, pos, n, combat, enemies):
    """A gun nest on a roof's edge (tag "Extra"): sandbags round a gun that fires at a form
    within 60; shot down (or its building brought down under it) it counts one target."""
    damage, bar = combat.unit_damage(oid, hp=NEST_HP + 12 * n, reward=0, height=2.4, length=1.8, burn_at=(0, 0.8, 0))
    x, y, z = pos
    return obj("GunNest", oid=oid, tag="Extra", pos=(x, y, z), comps=[
        {"type": "Rigidbody", "isKinematic": True},
        box_collider((2.2, 1.4, 2.2), (0, 0.7, 0)),
        {"type": "objstopass"}, {"type": "enemywatch1"}, {"type": "PathFollower", "speed": 0},
        {"type": "WeaponController", "TargetTag": ["Player"]}, damage,
        {"type": "leveltarget"}], children=[
        _piece("Sandbags", (0, 0.45, 0), (2.2, 0.9, 2.2), "nest-sandbag", "cylinder"),
        _piece("Mount", (0, 1.0, 0), (0.5, 0.4, 0.5), "gun-metal"),
        _piece("Barrel", (0, 1.15, 0.7), (0.14, 1.4, 0.14), "gun-metal", "cylinder", rot=(90, 0, 0)),
        obj("Launcher", pos=(0, 1.15, 1.5), comps=[
            {"type": "WeaponLauncher", "projectile": "turretround", "fireInterval": enemies.fire_interval("soldier", n),
             "muzzleSpeed": 80, "targetTags": ["Player"], "range": enemies.RANGE, "aimCone": 60, "turnSpeed": 240}]),
    ] + bar)


def buildings_to_smash(n, key, env):
    """`smash_count(n)` buildings of the district with a face on one of its roads, spread apart;
    each gets an id and the mark on its roof the level shows (levelset). Returns their ids."""
    nodes = {}

    def visit(node):
        for ch in node.get("children", []):
            if ch.get("tag") == "building":
                nodes[ch["name"]] = ch
            visit(ch)
    visit(env)
    road_side = []
    for name, bx, bz, hw, hd, h in buildings(env):
        if district_of(bx, bz) != key or name.startswith("Warehouse"):
            continue
        gaps = [abs(min(city.LINES, key=lambda line: abs(line - e)) - e) for e in (bx - hw, bx + hw)]
        gaps += [abs(min(city.LINES, key=lambda line: abs(line - e)) - e) for e in (bz - hd, bz + hd)]
        if min(gaps) < 11.0:
            road_side.append(((bx, bz), name))
    picks = _spread(sorted(road_side), smash_count(n), n)
    ids = []
    for k, (_, name) in enumerate(picks):
        b = nodes[name]
        oid = "c%02d_smash%d" % (n, k)
        b["id"] = oid
        (w, h, d) = b["scale"]
        # A striped block on the roof (local to the building's scale), marked on the minimap.
        b.setdefault("children", []).append(obj("SmashMark", tag="Extra", pos=(0, 0.5 + 0.6 / h, 0),
                                                scale=(0.5, 1.2 / h, 0.5), comps=[
            mesh("box", "fuel-band"), {"type": "levelset", "levels": [n]}]))
        ids.append(oid)
    return ids


def block_near(key, salt):
    """A block of the district (col, row), picked by `salt`."""
    dc, dr = key
    cells = [(2 * dc + a, 2 * dr + b) for a in (0, 1) for b in (0, 1)]
    return cells[salt % len(cells)]


def convoy(n, key, count, traffic, first_id):
    """`count` armed cars lapping one block of the district, spread round it; each is an
    "Extra" target: it does not come back once stopped."""
    cell = block_near(key, n)
    centre = city.block_centre(*cell)
    pid = "c%02d_convoy_loop" % n
    loop = obj("ConvoyLoop", oid=pid, pos=(centre[0], 0, centre[1]),
               comps=[{"type": "WaypointPath", "closed": True, "points": traffic.loop_points()}])
    lap = 8 * traffic.INSET
    cars = []
    for k in range(count):
        oid = "c%02d_convoy%d" % (n, k + first_id)
        car = traffic.car(oid, pid, round(lap * k / count, 2), traffic.PAINTS[(n + k) % len(traffic.PAINTS)], False, True)
        car["tag"] = "Extra"
        car["active"] = True
        for c in car["components"]:
            if c["type"] == "DamageManager":
                c["HP"] = CONVOY_HP + 10 * n
                c["rewardcoins"] = 0
        car["components"].append({"type": "leveltarget"})
        car["name"] = "ConvoyCar"
        cars.append(car)
    return [loop] + cars, cell


def boss(n, key, combat, enemies):
    """The set piece's boss: a heavy tank twice the size with BOSS_SHARE heavies' hit points,
    lapping a block of the district; its bar is the HUD's boss bar."""
    cell = block_near(key, n + 2)
    (cx, cz) = city.block_centre(*cell)
    inset = city.PITCH / 2
    pid = "c%02d_boss_loop" % n
    path = obj("BossLoop", oid=pid, comps=[{"type": "WaypointPath", "closed": True, "points": [
        r([cx - inset, 0, cz - inset]), r([cx - inset, 0, cz + inset]), r([cx + inset, 0, cz + inset]),
        r([cx + inset, 0, cz - inset])]}])
    oid = "c%02d_boss" % n
    unit = enemies.unit("heavy", n, 0, pid, oid=oid, hp=int(enemies.hit_points("heavy", n) * BOSS_SHARE),
                        reward_coins=0, tag="Extra")
    unit["name"] = "Boss"
    unit["active"] = True
    # Its big gun is slow to load: the fight is long, not a quick death.
    _launcher_of(unit)["fireInterval"] = round(enemies.fire_interval("heavy", n) * BOSS_RELOAD, 3)
    unit["scale"] = [1.5, 1.5, 1.5]
    unit["components"].append({"type": "leveltarget"})
    return [path, unit], oid


def _launcher_of(node):
    for c in node.get("components", []):
        if c["type"] == "WeaponLauncher":
            return c
    for ch in node.get("children", []):
        found = _launcher_of(ch)
        if found:
            return found
    return None


def level_group(n, env, combat, enemies, traffic):
    """The scene's group of level n's targets (none for a trail, race or hunt level)."""
    kind = objective(n)
    key = place(n)
    children = []
    comps = [{"type": "levelset", "levels": [n]}]
    if kind == "tanks" and key == FAR_BANK:
        children = [fuel_tank("c%02d_tank%d" % (n, k), p, n, combat) for k, p in enumerate(far_bank_spots(tank_count(n)))]
    elif kind == "tanks":
        spots = _spread(_district_roads(key), tank_count(n), n)
        children = [fuel_tank("c%02d_tank%d" % (n, k), pavement(s), n, combat) for k, s in enumerate(spots)]
    elif kind == "nests":
        edges = roof_edges(key, env)
        assert len(edges) >= nest_count(n), "level %d: %d low roofs in %s" % (n, len(edges), DISTRICTS[key])
        picks = _spread([((e[0], e[2]), e) for e in edges], nest_count(n), n)
        children = [gun_nest("c%02d_nest%d" % (n, k), e, n, combat, enemies) for k, (_, e) in enumerate(picks)]
    elif kind == "convoy":
        children, _ = convoy(n, key, convoy_count(n), traffic, 0)
    elif kind == "smash":
        children = [obj("SmashTarget", comps=[{"type": "leveltarget", "target": ref(b)}])
                    for b in buildings_to_smash(n, key, env)]
    elif kind == "boss":
        parts, boss_id = boss(n, key, combat, enemies)
        cars, _ = convoy(n, key, convoy_count(n), traffic, 0)
        children = parts + cars
        comps.append({"type": "bosshealth", "unit": ref(boss_id), "bar": ref("bossbar"), "panel": ref("bosspanel")})
    else:
        return None
    return obj("Level%02d" % n, comps=comps, children=children)


def campaign_group(levels_count, env, combat, enemies, traffic):
    groups = [g for g in (level_group(n, env, combat, enemies, traffic) for n in range(1, levels_count + 1)) if g]
    return obj("Campaign", children=groups)


def boss_panel(rect):
    """The HUD's boss bar: hidden until a boss is in play (bosshealth shows it)."""
    return obj("BossPanel", oid="bosspanel", active=False, comps=[
        # Under the timer, right of the hit points bar and clear of the pause button.
        rect((0.5, 1), (70, -96), (320, 46), (0.5, 1)), {"type": "Image", "color": [0, 0, 0, 0.55], "sprite": "rounded"}],
        children=[
            obj("Label", comps=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                 "anchoredPosition": [12, 0], "sizeDelta": [70, 0]},
                                {"type": "Text", "text": "BOSS", "fontSize": 22, "bold": True, "alignment": "left",
                                 "color": [1, 0.4, 0.3, 1]}]),
            obj("BossBar", oid="bossbar", comps=[
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
                 "anchoredPosition": [84, 0], "sizeDelta": [-98, -16]},
                {"type": "Slider", "value": 1.0, "interactable": False, "fillColor": [0.95, 0.2, 0.12, 1],
                 "handleColor": [0, 0, 0, 0], "backgroundColor": [0.2, 0.05, 0.05, 0.9]}]),
        ])


# ---------------------------------------------------------------- words

KIND_WORDS = {
    "tanks": ("fuel tank", "fuel tanks"),
    "smash": ("marked building", "marked buildings"),
    "nests": ("rooftop gun nest", "rooftop gun nests"),
    "convoy": ("armed convoy car", "armed convoy cars"),
}


def count_words(k, kind):
    one, many = KIND_WORDS[kind]
    return "the %s" % one if k == 1 else ("both %s" % many if k == 2 else "all %d %s" % (k, many))


def objective_text(n):
    """What the level's targets are, in the briefing's words."""
    kind = objective(n)
    if kind in KIND_WORDS:
        verb = "Bring down" if kind == "smash" else "Destroy"
        return "%s %s in %s" % (verb, count_words(targets(n), kind), DISTRICTS[place(n)])
    if kind == "boss":
        cars = convoy_count(n)
        escort = "the armed car" if cars == 1 else "its %d armed cars" % cars
        return "Destroy the boss tank and %s in %s" % (escort, DISTRICTS[place(n)])
    return None


def table_objective(n):
    kind = objective(n)
    if kind == "trail":
        return "coin trail; %d beacon%s" % (beacon_count(n), "s" if beacon_count(n) > 1 else "")
    if kind == "race":
        return "race to %d beacon%s" % (beacon_count(n), "s" if beacon_count(n) > 1 else "")
    if kind == "hunt":
        return "hunt the enemies; %d beacon%s" % (beacon_count(n), "s" if beacon_count(n) > 1 else "")
    if kind in KIND_WORDS:
        return "%d %s" % (targets(n), KIND_WORDS[kind][1 if targets(n) > 1 else 0])
    return "SET PIECE: boss tank + %d armed car%s, drone wave" % (convoy_count(n), "s" if convoy_count(n) > 1 else "")
