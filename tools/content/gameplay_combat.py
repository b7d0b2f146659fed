"""The gameplay scene's fighting: the forms' weapons and their controls, the
projectiles and their effects, hit points and death effects, the coin pop-up
and the breakable city.

Weapons, by form (each fire control shows its key; each also answers a pad
button, and the hold-to-fire ones the left mouse button on the world):

  robot       hold J / mouse / right trigger: the arm gun (bullets), its barrels
              spinning and the back wings spread while it fires
  car         J / mouse / right trigger and K / left trigger: the two missile
              racks, each an animated shot ("shoot", "shoot1") whose event
              (Weaponanim / Weaponanim1, "true") lets the missile go
  flying car  hold J / mouse / right trigger: the nose guns or the spinning
              rockets, switched with E / pad Y (Q is the vehicles' reset)
  tiger       its Smash (E) breaks the building it strikes

Everything here is added to what gameplay_forms, gameplay_hud and
gameplay_city build, found by object id or tag, so those stay as they are.

A non-player unit (enemies and traffic come with the level content) gets its
hit points, bar, burning and wreck from unit_damage().
"""

from scene_kit import obj, mesh, box_collider, ref, r
from gameplay_hud import rect, label, BR, RED, ORANGE, PURPLE

# What the player's launchers turn toward (and hand on to their projectiles).
TARGETS = ["Enemy", "TrafficCar", "Extra"]
FULL_HEALTH = 3000           # the player's hit points at level start: a full HUD bar
BAR_PER_POINT = 0.003333     # how much of a unit bar's x scale one point of damage takes

MATERIALS = [
    {"name": "bullet", "color": [1.0, 0.85, 0.35], "emissive": [1.0, 0.75, 0.2]},
    {"name": "enemy-bullet", "color": [1.0, 0.3, 0.25], "emissive": [1.0, 0.15, 0.1]},
    {"name": "missile", "color": [0.92, 0.92, 0.94]},
    {"name": "missile-tip", "color": [0.85, 0.18, 0.12]},
    {"name": "rocket", "color": [0.42, 0.47, 0.34]},
    {"name": "rack", "color": [0.24, 0.26, 0.3]},
    {"name": "wreck", "color": [0.12, 0.11, 0.1]},
    {"name": "rubble", "color": [0.58, 0.56, 0.52]},
    {"name": "hp-fill", "color": [0.25, 0.95, 0.35], "emissive": [0.1, 0.6, 0.15]},
    {"name": "hp-back", "color": [0.15, 0.05, 0.05], "emissive": [0.05, 0.0, 0.0]},
]


# ---------------------------------------------------------------- projectiles and effects

def _piece(name, pos, scale, material, kind="box", rot=None, shadows=True):
    return obj(name, pos=pos, rot=rot, scale=scale, comps=[mesh(kind, material, shadows)])


def _along_z(name, pos, scale, material, kind="cylinder"):
    """A cylinder or cone lying along the flight axis (+z)."""
    return _piece(name, pos, scale, material, kind, rot=(90, 0, 0), shadows=False)


def _flying(mass, collider):
    return [{"type": "Rigidbody", "useGravity": False, "mass": mass, "collisionDetection": 1}, collider]


def _capsule_z(radius, height):
    return {"type": "CapsuleCollider", "radius": radius, "height": height, "direction": 2}


def _trail(oid, z, rate=30):
    """Smoke left behind the projectile (emitted backwards)."""
    return obj("Trail", oid=oid, pos=(0, 0, z), rot=(-90, 0, 0),
               comps=[{"type": "ParticleSystem", "preset": "smoke", "rate": rate, "size": 0.4, "endSize": 1.8,
                       "lifetime": 1.6}])


def bullet(name, tag, material, damage, extra=()):
    """A tracer round: a glowing streak on a small ball collider, and the flash it leaves at the
    muzzle (its particles stay where they were made)."""
    flash = obj("Flash", rot=(90, 0, 0), comps=[{"type": "ParticleSystem", "preset": "sparks", "burst": 8, "startSpeed": 3,
                                                  "spread": 25, "lifetime": 0.07, "size": 0.35, "endSize": 0.1,
                                                  "gravity": 0.0}])
    return obj(name, tag=tag, comps=_flying(0.05, {"type": "SphereCollider", "radius": 0.15}) + [damage] + list(extra),
               children=[_piece("Glow", (0, 0, 0), (0.2, 0.2, 2.2), material, "sphere", shadows=False), flash])


def missile():
    """The car's missile: explodes on what it strikes (radius and force left at the defaults, 20 and
    1000) or after 5 s, and lets its smoke trail linger."""
    return obj("Missile", tag="Projectile", comps=_flying(2.0, _capsule_z(0.2, 1.3)) + [
        {"type": "Damage", "Damage": 150, "Explosive": True, "Effect": "missileblast", "LifeTimeEffect": 3.0,
         "TimeActive": 5.0, "DestroyAfterObject": "#missile_trail"}], children=[
        _along_z("Body", (0, 0, 0), (0.3, 0.5, 0.3), "missile"),
        _along_z("Tip", (0, 0, 0.62), (0.3, 0.25, 0.3), "missile-tip", "cone"),
        _piece("FinH", (0, 0, -0.45), (0.7, 0.04, 0.22), "missile-tip", shadows=False),
        _piece("FinV", (0, 0, -0.45), (0.04, 0.7, 0.22), "missile-tip", shadows=False),
        _along_z("Flame", (0, 0, -0.62), (0.16, 0.1, 0.16), "jet"),
        _trail("missile_trail", -0.7),
    ])


def rocket():
    """The flying car's rocket: spins in flight, stops where it strikes and bursts there. The burst
    (Damage1, sparing the player's own forms) hurts what stands in it; the rocket is gone 4 s after
    it left, the burst 4 s after that."""
    blast = obj("Blast", oid="rocket_blast", active=False, comps=[
        {"type": "Damage1", "Explosive": True, "ExplosionRadius": 10, "ExplosionForce": 1500, "Damage": 120},
        {"type": "ParticleSystem", "preset": "fire", "rate": 90, "radius": 1.2, "size": 1.6, "lifetime": 1.0},
        {"type": "AudioSource", "clip": "explosion", "playOnAwake": True, "spatial": True, "volume": 0.9}],
        children=[obj("Sparks", comps=[{"type": "ParticleSystem", "preset": "sparks", "burst": 60, "startSpeed": 9}]),
                  obj("Smoke", pos=(0, 1, 0), comps=[{"type": "ParticleSystem", "preset": "smoke", "rate": 20}])])
    fins = [_piece("Fin%d" % k, pos, scale, "missile-tip", shadows=False)
            for k, (pos, scale) in enumerate((((0.2, 0, -0.5), (0.3, 0.04, 0.3)), ((-0.2, 0, -0.5), (0.3, 0.04, 0.3)),
                                              ((0, 0.2, -0.5), (0.04, 0.3, 0.3))))]
    return obj("Rocket", tag="Projectile", comps=_flying(3.0, _capsule_z(0.22, 1.4)) + [
        {"type": "WeaponScript", "activated": True, "rotationSpeed": 720, "explosion": "#rocket_blast"},
        {"type": "DeadTime", "LifeTime": 4}], children=[
        _along_z("Body", (0, 0, 0), (0.34, 0.6, 0.34), "rocket"),
        _along_z("Tip", (0, 0, 0.72), (0.34, 0.22, 0.34), "missile-tip", "cone"),
        _along_z("Flame", (0, 0, -0.7), (0.18, 0.1, 0.18), "jet"),
        _trail("rocket_trail", -0.75, rate=24),
        blast,
    ] + fins)


def spark():
    return obj("BulletSpark", comps=[{"type": "ParticleSystem", "preset": "sparks", "burst": 30, "startSpeed": 6,
                                      "size": 0.16}])


def missile_blast():
    """Fire, a shower of sparks, rising smoke and the bang."""
    return obj("MissileBlast", comps=[
        {"type": "ParticleSystem", "preset": "fire", "loop": False, "duration": 0.5, "rate": 160, "burst": 40,
         "radius": 2.0, "size": 2.6, "endSize": 0.6, "startSpeed": 4, "spread": 80, "lifetime": 0.9},
        {"type": "AudioSource", "clip": "explosion", "playOnAwake": True, "spatial": True}], children=[
        obj("Sparks", comps=[{"type": "ParticleSystem", "preset": "sparks", "burst": 90, "startSpeed": 14, "size": 0.18}]),
        obj("Smoke", pos=(0, 1.5, 0), comps=[{"type": "ParticleSystem", "preset": "smoke", "loop": False,
                                              "duration": 1.5, "rate": 30, "radius": 1.5, "size": 1.5, "endSize": 5}]),
    ])


def wreck(name, pieces, mass, life):
    """A death effect: the unit's charred pieces on one body, which the death sets tumbling (the
    unit's velocity and a random torque), burning and smoking until it is cleared away."""
    children = [_piece("Piece%d" % k, pos, scale, material, rot=rot) for k, (pos, rot, scale, material) in enumerate(pieces)]
    children += [obj("Collider%d" % k, pos=pos, rot=rot, scale=scale, comps=[box_collider()])
                 for k, (pos, rot, scale, _) in enumerate(pieces)]
    children += [
        obj("Flames", pos=(0, 0.8, 0), comps=[{"type": "ParticleSystem", "preset": "fire", "radius": 0.8, "rate": 70}]),
        obj("Smoke", pos=(0, 1.4, 0), comps=[{"type": "ParticleSystem", "preset": "smoke", "rate": 18}]),
        obj("Bang", comps=[{"type": "ParticleSystem", "preset": "sparks", "burst": 80, "startSpeed": 10},
                           {"type": "AudioSource", "clip": "explosion", "playOnAwake": True, "spatial": True}]),
    ]
    return obj(name, comps=[{"type": "Rigidbody", "mass": mass, "angularDrag": 0.6},
                            {"type": "DeadTime", "LifeTime": life}], children=children)


PLAYER_WRECK = [  # (position, rotation, scale, material)
    ((0, 0.5, 0), (0, 15, 0), (1.3, 0.7, 1.8), "wreck"),
    ((0.2, 1.0, -0.2), (10, -20, 5), (0.8, 0.4, 0.9), "gun-metal"),
    ((-0.5, 0.35, 0.7), (0, 40, 20), (0.3, 0.3, 1.0), "wreck"),
]
UNIT_WRECK = [
    ((0, 0.4, 0), (0, 0, 0), (1.8, 0.8, 2.4), "wreck"),
    ((0.3, 0.95, -0.2), (8, 25, -6), (1.0, 0.35, 1.1), "gun-metal"),
    ((-0.7, 0.3, 0.9), (0, -30, 15), (0.5, 0.5, 0.8), "wreck"),
]


def templates():
    """Every template the fighting needs, by name."""
    return {
        # A direct hit; a stray round goes off by itself after 2 s.
        "bullet": bullet("Bullet", "Projectile", "bullet", {
            "type": "Damage", "Damage": 40, "Effect": "bulletspark", "LifeTimeEffect": 0.6, "TimeActive": 2.0}),
        # For enemy guns (Damage1): a direct hit on whatever it strikes, the player's forms included.
        # It does not remove itself, so it goes 1.5 s after it left.
        "enemybullet": bullet("EnemyBullet", "EnemyProjectile", "enemy-bullet", {
            "type": "Damage1", "Damage": 25, "HitedActive": True}, [{"type": "DeadTime", "LifeTime": 1.5}]),
        "missile": missile(),
        "rocket": rocket(),
        "bulletspark": spark(),
        "missileblast": missile_blast(),
        "playerwreck": wreck("PlayerWreck", PLAYER_WRECK, 250, 5),
        "unitwreck": wreck("UnitWreck", UNIT_WRECK, 400, 6),
    }


# ---------------------------------------------------------------- hit points

def _burning(oid, pos, radius=0.5):
    """The burning below half health: started by the unit's hit points, never by itself."""
    return obj("Burning", oid=oid, pos=pos, comps=[
        {"type": "ParticleSystem", "preset": "fire", "playOnAwake": False, "radius": radius, "rate": 70, "size": 1.0}])


def player_damage(oid):
    """A form's share of the player's hit points: the HUD bar, hit sounds, burning, its wreck."""
    return {"type": "DamageManager", "HitSound": ["hit", "clang"], "Effect": "playerwreck",
            "OnFireParticle": ref(oid + "_burning"), "healthbar": ref("healthbar")}


def unit_damage(oid, hp=1000, reward=500, height=2.6, length=2.0, burn_at=(0, 1.0, 0)):
    """A non-player unit's hit points: (its DamageManager, the children it needs).

    The bar floats `height` over the unit, `length` metres long when full. Damage shrinks its x
    scale by BAR_PER_POINT a point, so the bar is scaled hp * BAR_PER_POINT with a fill that
    spans `length` at that scale: it empties exactly when the hit points run out, from the
    right, whatever hp is. Its y and z stay 1 (a respawned traffic car's bar goes back to 1, 1, 1).
    """
    full = hp * BAR_PER_POINT
    fill = length / full
    bar = obj("HealthBar", oid=oid + "_bar", pos=(-length / 2, height, 0), scale=(full, 1, 1), children=[
        _piece("Fill", (fill / 2, 0, 0), (fill, 0.22, 0.12), "hp-fill", shadows=False)])
    # Thinner than the fill, so the fill shows from either side.
    back = _piece("HealthBarBack", (0, height, 0), (length + 0.12, 0.32, 0.05), "hp-back", shadows=False)
    component = {"type": "DamageManager", "HP": hp, "rewardcoins": reward, "HitSound": ["hit", "clang"],
                 "Effect": "unitwreck", "enemybar": ref(oid + "_bar"), "OnFireParticle": ref(oid + "_burning")}
    return component, [bar, back, _burning(oid + "_burning", burn_at, radius=0.8)]


# ---------------------------------------------------------------- the forms' weapons

def _find(node, pred):
    if pred(node):
        return node
    for ch in node.get("children", []):
        hit = _find(ch, pred)
        if hit is not None:
            return hit
    return None


def _by_id(root, oid):
    node = _find(root, lambda n: n.get("id") == oid)
    if node is None:
        raise KeyError("no object with id %r" % oid)
    return node


def _add(node, comps=(), children=()):
    node.setdefault("components", []).extend(comps)
    node.setdefault("children", []).extend(children)


def _spin(name, part, seconds):
    """A looping turn of `part` about its own z (barrels), run only while its animator is enabled."""
    return {"name": name, "parameters": [], "states": [{"name": "spin", "clip": "spin"}],
            "clips": [{"name": "spin", "length": seconds, "loop": True, "tracks": [
                {"part": part, "property": "rotation",
                 "keys": [[0, 0, 0, 0], [seconds / 2, 0, 0, 180], [seconds, 0, 0, 360]]}]}]}


def _barrels(oid, pos, offsets, scale):
    """A cluster of barrels that spins while the gun fires."""
    return obj("Barrels", oid=oid, pos=pos, comps=[{"type": "Animator", "controller": _spin(oid, "Cluster", 0.2),
                                                    "enabled": False}], children=[
        obj("Cluster", children=[_along_z("Barrel%d" % k, (x, y, 0), scale, "gun-metal")
                                 for k, (x, y) in enumerate(offsets)])])


def _launcher(projectile, fields, sound=True):
    c = {"type": "WeaponLauncher", "projectile": projectile}
    c.update(fields)
    out = [c]
    if sound:
        out.append({"type": "AudioSource", "spatial": True, "volume": 0.7})
    return out


def _wings_controller():
    """The robot's back wings: folded at rest, spread while it fires ("firewingson"), folded again
    after ("firewingsoff"). A separate animator from the robot's walk, so firing never stops it."""
    folded = {"WingL": (0, 0, 70), "WingR": (0, 0, -70)}
    spread = {"WingL": (0, -20, -12), "WingR": (0, 20, 12)}

    def clip(name, a, b, length=0.25):
        return {"name": name, "length": length, "loop": False, "tracks": [
            {"part": p, "property": "rotation", "keys": [[0] + list(a[p]), [length] + list(b[p])]} for p in sorted(a)]}
    return {"name": "robot_wings", "parameters": [], "defaultState": "folded",
            "clips": [clip("folded", folded, folded, 0.1), clip("open", folded, spread), clip("close", spread, folded)],
            "states": [{"name": "folded", "clip": "folded"}, {"name": "firewingson", "clip": "open"},
                       {"name": "firewingsoff", "clip": "close"}],
            "transitions": []}


def _wing(name, side):
    return obj(name, pos=(side * 0.2, 0, 0), rot=(0, 0, -side * 70), children=[
        _piece("Blade", (side * 0.6, 0, 0), (1.2, 0.06, 0.42), "rack"),
        _piece("Tip", (side * 1.18, 0, -0.05), (0.08, 0.18, 0.5), "robot-glow"),
    ])


def arm_robot(robot):
    """The gun on the right arm (its barrels spin while it fires) and the wings on its back. The
    rounds leave from the arm's resting place, so an arm swinging in the walk does not spray them."""
    gun = _by_id(robot, "robot_gun")
    _add(gun, children=[_barrels("robot_barrels", (0, 0.02, 0.55), ((0.07, -0.04), (-0.07, -0.04), (0, 0.08)),
                                 (0.06, 0.45, 0.06))])
    muzzle = obj("GunMuzzle", pos=(0.64, 0.98, 1.3), comps=_launcher("bullet", {
        "fireInterval": 0.09, "spread": 1.0, "muzzleSpeed": 90, "fireSound": "gunshot", "range": 80, "aimCone": 40,
        "turnSpeed": 540}))
    body = _find(robot, lambda n: n.get("name") == "Body")
    _add(body, children=[obj("WingPack", oid="robot_wings", pos=(0, 0.62, -0.32), comps=[
        {"type": "Animator", "controller": _wings_controller()}], children=[
        _piece("Mount", (0, 0, 0), (0.5, 0.3, 0.14), "rack"), _wing("WingL", -1), _wing("WingR", 1)])])
    _add(robot, [{"type": "WeaponController", "TargetTag": TARGETS, "ShowCrosshair": True,
                  "guntorotate": [ref("robot_barrels")], "mechwing": ref("robot_wings")},
                 player_damage("robot")], [muzzle, _burning("robot_burning", (0, 1.4, 0))])


def arm_tiger(tiger):
    """The smash: a striking zone in front of the chest, there while the smash's body effect is."""
    effect = _by_id(tiger, "dino_bodyfx")
    _add(effect, children=[obj("SmashZone", pos=(0, 0.2, 1.5), comps=[
        {"type": "SphereCollider", "radius": 1.1}, {"type": "DrillerDamage"}])])
    _add(tiger, [player_damage("dino")], [_burning("dino_burning", (0, 1.3, 0))])


def _shot_controller():
    """The car's missile racks: "shoot" and "shoot1" raise a rack, let its missile go half-way
    (the event that fires the launcher) and lower it again."""
    def clip(name, rack, event):
        part = "Weapons/Rack%d/Lift" % rack
        return {"name": name, "length": 0.8, "loop": False, "tracks": [
            {"part": part, "property": "position", "keys": [[0, 0, -0.3, 0], [0.3, 0, 0, 0], [0.6, 0, 0, 0], [0.8, 0, -0.3, 0]]}],
            "events": [{"time": 0.5, "function": event, "arg": "true"}]}
    return {"name": "car_weapons", "parameters": [], "defaultState": "idle",
            "clips": [clip("shoot", 0, "Weaponanim"), clip("shoot1", 1, "Weaponanim1")],
            "states": [{"name": "idle"}, {"name": "shoot", "clip": "shoot"}, {"name": "shoot1", "clip": "shoot1"}],
            "transitions": [{"from": "shoot", "to": "idle", "exitTime": 1.0, "duration": 0.1},
                            {"from": "shoot1", "to": "idle", "exitTime": 1.0, "duration": 0.1}]}


def _rack(n, side, floor):
    """Weapon model n: a rack on the roof with its missile showing (2: the closed pod at rest)."""
    x = side * 0.45
    if n == 2:
        return obj("Rack2", oid="car_rack2", pos=(0, floor + 1.62, -0.6), children=[
            _piece("Pod", (0, 0, 0), (1.2, 0.16, 1.1), "rack"), _piece("Lid", (0, 0.1, 0), (1.0, 0.05, 0.9), "gun-metal")])
    return obj("Rack%d" % n, oid="car_rack%d" % n, active=False, pos=(x, floor + 1.62, -0.6), children=[
        obj("Lift", pos=(0, -0.3, 0), children=[
            _piece("Cradle", (0, 0.12, 0), (0.5, 0.14, 1.3), "rack"),
            _along_z("Missile", (0, 0.3, 0.1), (0.3, 0.5, 0.3), "missile"),
            _along_z("Tip", (0, 0.3, 0.72), (0.3, 0.25, 0.3), "missile-tip", "cone")])])


def arm_car(car, floor):
    launchers = [obj("Launcher%d" % n, pos=(side * 0.45, floor + 1.95, 0.3),
                     comps=_launcher("missile", {"fireInterval": 0.8, "muzzleSpeed": 45, "fireSound": "missile",
                                                 "reloadSound": "reload", "range": 150, "aimCone": 25, "turnSpeed": 180}))
                 for n, side in ((0, -1), (1, 1))]
    _add(car, [
        {"type": "WeaponController", "TargetTag": TARGETS, "ShowCrosshair": True},
        {"type": "weapons", "guns": [ref("car_rack0"), ref("car_rack1"), ref("car_rack2")],
         "firebuttons": [ref("car_fire0"), ref("car_fire1")]},
        {"type": "Animator", "controller": _shot_controller()},
        # Ramming a unit hurts it: 100 at 8 m/s, 10 more for every m/s above.
        {"type": "CollisionDamage", "MinSpeed": 8, "Damage": 100, "DamagePerSpeed": 10},
        player_damage("car"),
    ], [obj("Weapons", children=[_rack(0, -1, floor), _rack(1, 1, floor), _rack(2, 0, floor)])] + launchers
        + [_burning("car_burning", (0, floor + 1.4, 0.8), radius=0.7)])


def arm_flying_car(fc, floor):
    """Twin guns under the nose (barrels spinning while they fire) and a rocket pod on the roof,
    drawn on the leaning body; the launchers sit on the level car, so the lean never tips the shots."""
    model = _by_id(fc, "fc_model")
    guns = obj("GunPod", pos=(0, floor + 0.55, 2.1), children=[
        _piece("Mount", (0, 0, 0), (0.9, 0.2, 0.5), "rack"),
        _barrels("fc_gunspin_l", (-0.3, 0, 0.35), ((0.05, 0), (-0.05, 0), (0, 0.07)), (0.05, 0.4, 0.05)),
        _barrels("fc_gunspin_r", (0.3, 0, 0.35), ((0.05, 0), (-0.05, 0), (0, 0.07)), (0.05, 0.4, 0.05))])
    pod = obj("RocketPod", pos=(0, floor + 1.7, -0.2), children=[
        _piece("Pod", (0, 0, 0), (0.8, 0.35, 1.2), "rack"),
        _along_z("Rocket", (0, 0, 0.3), (0.3, 0.5, 0.3), "rocket")])
    _add(model, children=[guns, pod])
    launchers = [
        obj("Guns", pos=(0, floor + 0.55, 3.0), comps=_launcher("bullet", {
            "volley": 2, "spread": 2.0, "fireInterval": 0.12, "muzzleSpeed": 110, "fireSound": "gunshot", "range": 120,
            "aimCone": 30, "turnSpeed": 360})),
        obj("Rockets", pos=(0, floor + 1.7, 0.9), comps=_launcher("rocket", {
            "fireInterval": 0.5, "muzzleSpeed": 40, "fireSound": "missile", "range": 150, "aimCone": 30,
            "turnSpeed": 180})),
    ]
    _add(fc, [{"type": "WeaponController", "TargetTag": TARGETS, "ShowCrosshair": True,
               "guntorotate": [ref("fc_gunspin_l"), ref("fc_gunspin_r")]}, player_damage("flyingcar")],
         launchers + [_burning("flyingcar_burning", (0, floor + 1.4, 0.8), radius=0.7)])


def arm_forms(player, floor):
    """Weapons and hit points on the four forms of the player group."""
    arm_robot(_by_id(player, "robot"))
    arm_tiger(_by_id(player, "dino"))
    arm_car(_by_id(player, "car"), floor)
    arm_flying_car(_by_id(player, "flyingcar"), floor)


# ---------------------------------------------------------------- fire controls

def _pressed(color):
    return [min(1, c + 0.25) for c in color[:3]] + [0.95]


def fire_hold(target, pos, size=(150, 150)):
    """Hold-to-fire: WStart(true) on press, WExit(false) on release, from a finger, J, the mouse on
    the world or the right trigger."""
    return obj("Fire", comps=[rect(BR, pos, size), {
        "type": "TouchButton", "button": "Fire1", "action": "Fire", "label": "Fire", "key": "j", "altKey": "mouse left",
        "padButton": "righttrigger", "color": RED, "pressedColor": _pressed(RED),
        "onPress": [{"target": ref(target), "op": "WStart", "arg": True}],
        "onRelease": [{"target": ref(target), "op": "WExit", "arg": False}]}])


def shot_button(oid, name, text, pos, calls, key, pad, color, action, alt_key=None, size=(130, 100)):
    """A fire button calling operations in order; an extra key goes on a hidden child button."""
    on_click = [{"target": ref(t), "op": op} if arg is None else {"target": ref(t), "op": op, "arg": arg}
                for t, op, arg in calls]
    children = [label(text, 22)]
    if alt_key:
        children.append(obj("AltKey", comps=[
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [0, 0]},
            {"type": "Button", "hotkey": alt_key, "showHint": False, "onClick": on_click}]))
    return obj(name, oid=oid, comps=[
        rect(BR, pos, size),
        {"type": "Image", "color": color, "sprite": "rounded", "raycastTarget": True},
        {"type": "Button", "hotkey": key, "padButton": pad, "action": action, "showHint": True, "sound": "click",
         "onClick": on_click},
    ], children=children)


def arm_controls(ui):
    """The fire controls of every form, beside its other buttons (the bottom-right cluster)."""
    _add(_by_id(ui, "controls_robot"), children=[fire_hold("robot", (-350, 50))])
    _add(_by_id(ui, "controls_car"), children=[
        shot_button("car_fire0", "Missile", "Missile", (-360, 50),
                    [("car", "weaponch", 0), ("car", "WeaponStart", None)], "j", "righttrigger", RED, "Fire",
                    alt_key="mouse left"),
        shot_button("car_fire1", "Missile2", "Missile 2", (-360, 160),
                    [("car", "weaponch", 1), ("car", "Weapon2Start", None)], "k", "lefttrigger", ORANGE, "Fire2"),
    ])
    _add(_by_id(ui, "controls_flyingcar"), children=[
        fire_hold("flyingcar", (-350, 50)),
        shot_button(None, "SwitchWeapon", "Guns / Rockets", (-350, 210),
                    [("flyingcar", "SwitchWeapon", None)], "e", "y", PURPLE, "SwitchWeapon", size=(150, 70)),
    ])


# ---------------------------------------------------------------- the coin pop-up

def coin_popup():
    """The coin award after a kill: a HUD canvas (copied once by the level controller) that pops in
    over the play area and hides itself 1.6 s later; every kill shows it afresh."""
    pop = {"name": "enemycoins_pop", "parameters": [], "defaultState": "pop", "states": [{"name": "pop", "clip": "pop"}],
           "clips": [{"name": "pop", "length": 1.6, "loop": False, "tracks": [
               {"part": "Popup", "property": "scale", "keys": [[0, 0.3, 0.3, 1], [0.15, 1.15, 1.15, 1], [0.3, 1, 1, 1],
                                                              [1.6, 1, 1, 1]]}],
               "events": [{"time": 0.98, "function": "SetActive", "arg": False}]}]}
    return obj("EnemyCoins", active=False, comps=[
        {"type": "Canvas", "renderMode": "overlay", "referenceResolution": [1280, 720], "sortingOrder": 2},
        {"type": "ActiveSwitch"}, {"type": "Animator", "controller": pop}], children=[
        obj("Popup", comps=[rect((0.5, 0.5), (0, 150), (360, 84), (0.5, 0.5)),
                            {"type": "Image", "color": [0, 0, 0, 0.55], "sprite": "rounded"}], children=[
            obj("Coin", comps=[rect((0, 0.5), (18, 0), (52, 52), (0, 0.5)),
                               {"type": "Image", "color": [1, 0.82, 0.15, 1], "sprite": "circle"}]),
            obj("Text", comps=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
                                "anchoredPosition": [84, 0], "sizeDelta": [-96, 0]},
                               {"type": "Text", "text": "Target down! <color=#ffd24a>+coins</color>", "fontSize": 30,
                                "bold": True, "alignment": "left"}]),
        ]),
    ])


# ---------------------------------------------------------------- the breakable city

def _debris_piece(k, pos, rot, scale, velocity, material, mass):
    return obj("P%d" % k, pos=pos, rot=rot, scale=scale, comps=[
        mesh("box", material), {"type": "Rigidbody", "mass": mass, "velocity": list(velocity)}, box_collider()])


# Debris in the building's own unit space (the copy is placed by the building, its scale
# included): four low mounds at its foot, four tilted chunks from half-way up and two from the
# top that fall onto them. No two overlap where they start, so the heap settles and sleeps.
DEBRIS = [  # (position, rotation, scale, velocity, mass)
    ((-0.24, -0.44, -0.24), (0, 0, 0), (0.44, 0.1, 0.44), (-1, 0, -1), 400),
    ((0.24, -0.44, -0.24), (0, 0, 0), (0.44, 0.1, 0.44), (1, 0, -1), 400),
    ((-0.24, -0.44, 0.24), (0, 0, 0), (0.44, 0.1, 0.44), (-1, 0, 1), 400),
    ((0.24, -0.44, 0.24), (0, 0, 0), (0.44, 0.1, 0.44), (1, 0, 1), 400),
    ((-0.2, -0.2, -0.2), (18, 10, 0), (0.3, 0.1, 0.3), (-3, 1, -2), 300),
    ((0.2, -0.2, -0.2), (0, -10, -20), (0.3, 0.1, 0.3), (3, 1, -2), 300),
    ((-0.2, -0.2, 0.2), (-15, -10, 0), (0.3, 0.1, 0.3), (-2, 1, 3), 300),
    ((0.2, -0.2, 0.2), (0, 10, 22), (0.3, 0.1, 0.3), (2, 1, 3), 300),
    ((0.05, 0.15, -0.05), (25, 25, 10), (0.26, 0.08, 0.26), (1, 2, -3), 250),
    ((-0.08, 0.38, 0.1), (-20, -20, 30), (0.26, 0.08, 0.26), (-2, 3, 2), 250),
]


def debris_name(material):
    return "debris-" + material


def debris(material):
    """What a building of `material` leaves when it breaks: falling chunks of its walls and of
    rubble in a cloud of dust, cleared away 10 s later."""
    pieces = [_debris_piece(k, pos, rot, scale, vel, material if k % 3 else "rubble", mass)
              for k, (pos, rot, scale, vel, mass) in enumerate(DEBRIS)]
    return obj("Debris", comps=[{"type": "BuildingDisable"}], children=[
        obj("Dust", pos=(0, -0.45, 0), comps=[{"type": "ParticleSystem", "preset": "dust", "loop": False, "duration": 2.5,
                                                "rate": 70, "radius": 8, "size": 4, "endSize": 12, "lifetime": 3,
                                                "startSpeed": 3}])] + pieces)


def _material_of(node):
    for c in node.get("components", []):
        if c.get("type") == "MeshRenderer":
            return c["material"]
    raise ValueError("building %r has no renderer" % node["name"])


def breakable_city(env):
    """Every "building" gets BuildingDamage with the debris of its material, and its roof slab (a
    sibling) goes under it so the roof falls and stands again with it. Returns the debris
    templates by name."""
    out = {}

    def visit(node):
        children = node.get("children", [])
        by_name = {ch["name"]: ch for ch in children}
        for b in [ch for ch in children if ch.get("tag") == "building"]:
            material = _material_of(b)
            out[debris_name(material)] = debris(material)
            b["components"].append({"type": "BuildingDamage", "BuildingParts": debris_name(material)})
            roof = by_name.get(b["name"] + "Roof")
            if roof is not None:
                children.remove(roof)
                (bx, by, bz), (sx, sy, sz) = b["position"], b["scale"]
                (rx, ry, rz), (qx, qy, qz) = roof["position"], roof["scale"]
                roof["position"] = r([(rx - bx) / sx, (ry - by) / sy, (rz - bz) / sz])
                roof["scale"] = r([qx / sx, qy / sy, qz / sz])
                b.setdefault("children", []).append(roof)
        for ch in node.get("children", []):
            visit(ch)
    visit(env)
    return dict(sorted(out.items()))
