#!/usr/bin/env python3
"""Writes content/scenes/gameplay.json: the level scene with the city, its fall
zones, the player's four forms, their controls and cameras, the HUD and the
play-state panels, the forms' weapons with their projectiles, hit points and the
breakable buildings, and the manager that wires them together with the level
timer and the mission briefing. The 40 level templates (pickups, checkpoints,
enemy sequencer) go to content/templates/level01.json .. level40.json, each
with the templates its copies name (shots, wrecks, swarm drones) beside it in
content/templates/, so the game reads and checks only the level that is
played. Also writes the tiger's animators and avatars
(content/animators/dino0.json .. dino2_avatar.json), which the manager names.

Run from anywhere:  python3 tools/content/gen_gameplay.py [--check]
--check compares with the committed files instead of writing them (exit 1,
naming each file that differs). The output depends only on this code (fixed
seeds).
"""

import argparse
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gameplay_animators as animators  # noqa: E402
import gameplay_campaign as campaign  # noqa: E402
import gameplay_city as city  # noqa: E402
import gameplay_combat as combat  # noqa: E402
import gameplay_enemies as enemies  # noqa: E402
import gameplay_forms as forms  # noqa: E402
import gameplay_hud as hud  # noqa: E402
import gameplay_hazards as hazards  # noqa: E402
import gameplay_levels as levels  # noqa: E402
import gameplay_panels as panels  # noqa: E402
import gameplay_props as props  # noqa: E402
import gameplay_roads as roads  # noqa: E402
import gameplay_table as table  # noqa: E402
import gameplay_traffic as traffic  # noqa: E402
from scene_kit import obj, mesh, box_collider, ref, publish, count, has_type  # noqa: E402

LEVELS = 40
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "scenes", "gameplay.json")
TEMPLATES = os.path.join(ROOT, "content", "templates")
ANIMATORS = os.path.join(ROOT, "content", "animators")
LEVEL_TABLE = os.path.join(ROOT, "docs", "levels.md")

LEVEL_MATERIALS = [
    {"name": "cone", "texture": "stripes", "color": [1.0, 0.55, 0.2], "tiling": [1, 2]},
    {"name": "barrier", "texture": "stripes", "color": [1.0, 1.0, 1.0], "tiling": [3, 1]},
    {"name": "start-ring", "color": [0.2, 1.0, 0.45], "emissive": [0.1, 0.7, 0.25]},
    {"name": "coin", "color": [1.0, 0.82, 0.15], "emissive": [0.6, 0.45, 0.05]},
] + [{"name": "checkpoint%d" % k, "color": c, "emissive": [x * 0.8 for x in c]} for k, c in enumerate(
    [[1.0, 0.3, 0.3], [0.3, 0.7, 1.0], [1.0, 0.85, 0.2], [0.7, 0.35, 1.0], [0.3, 1.0, 0.7]])]


def road_spots():
    """Lane positions in the middle of every road segment, with the heading along the lane."""
    spots = []
    for i, x in enumerate(city.LINES):
        for j in range(6):
            z = city.LINES[j] + city.PITCH / 2
            spots.append(((x + 3.0, z), 0.0))
            spots.append(((x - 3.0, z), 180.0))
    for j, z in enumerate(city.LINES):
        for i in range(6):
            x = city.LINES[i] + city.PITCH / 2
            spots.append(((x, z - 3.0), 90.0))
            spots.append(((x, z + 3.0), -90.0))
    return spots


def pick_starts(rng):
    """40 start points spread over the district: no two on the same road segment."""
    spots = road_spots()
    by_segment = {}
    for (p, yaw) in spots:
        key = (round(p[0] / 30), round(p[1] / 30))
        by_segment.setdefault(key, (p, yaw))
    segs = sorted(by_segment.values())
    rng.shuffle(segs)
    # Level 1 starts near the middle of the district, by the plaza.
    first = ((3.0, 30.0), 0.0)
    return [first] + [s for s in segs if s[0] != first[0]][:LEVELS - 1]


def checkpoint_marker(name, oid, n, spot):
    """A beacon over a trigger ring; reaching it counts one of the level's targets and takes the beacon away."""
    (cx, cz), cyaw = spot
    colour = "checkpoint%d" % (n % 5)
    beacon_h = 10 + (n % 7) * 2.0
    return obj(name, oid=oid, tag="checkpoint", pos=(cx, 0, cz), rot=(0, cyaw, 0), children=[
        obj("Ring", pos=(0, 0.06, 0), scale=(7, 0.08, 7), comps=[mesh("cylinder", colour, shadows=False)]),
        obj("Beacon", pos=(0, beacon_h / 2, 0), scale=(0.9, beacon_h, 0.9), comps=[mesh("cylinder", colour)]),
        obj("Flag", pos=(0.9, beacon_h - 1.0, 0), scale=(1.8, 1.2, 0.1), comps=[mesh("box", colour)]),
        obj("Sparkle", pos=(0, beacon_h, 0), comps=[{"type": "ParticleSystem", "preset": "sparks", "rate": 8 + n % 5}]),
        obj("Zone", comps=[box_collider((7, 4, 7), (0, 2, 0), trigger=True), {"type": "checkpoint", "marker": ref(oid)}]),
    ])


def level_template(n, start, checkpoints, trail, rng, fights):
    """Level n's root (inactive until the mission starts): start ring, cones, a barrier,
    its checkpoints, its pickups and its enemies (`fights`, with their sequencer)."""
    (sx, sz), yaw = start
    import math
    fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    rx, rz = fz, -fx
    props = []
    for k in range(3 + n % 3):
        ahead = 8 + k * 3.0
        side = (-1) ** k * (4.2 + rng.uniform(0, 0.6))
        props.append(obj("Cone%d" % k, pos=(sx + fx * ahead + rx * side, 0.4, sz + fz * ahead + rz * side),
                         scale=(0.55, 0.8, 0.55),
                         comps=[mesh("cone", "cone"), {"type": "Rigidbody", "mass": 6}, box_collider((0.8, 1, 0.8))]))
    bx, bz = sx - fx * 7, sz - fz * 7
    props.append(obj("Barrier", pos=(bx, 0.5, bz), rot=(0, yaw + 90, 0), scale=(0.4, 1.0, 3.2),
                     comps=[mesh("box", "barrier"), {"type": "Rigidbody", "mass": 60}, box_collider()]))
    return obj("Level%02d" % n, active=False, children=[
        obj("Start", pos=(sx, 0.04, sz), rot=(0, yaw, 0), scale=(3.2, 0.05, 3.2),
            comps=[mesh("cylinder", "start-ring", shadows=False)]),
        obj("Props", children=props),
    ] + [checkpoint_marker("Checkpoint" if k == 0 else "Checkpoint%d" % (k + 1), "checkpoint%d" % (k + 1), n, c)
         for k, c in enumerate(checkpoints)] + [trail, fights])


targets = levels.targets
target_coins = levels.target_coins


def build():
    rng = random.Random(40)
    starts = pick_starts(rng)
    checkpoints = []
    spots = sorted(road_spots())
    for n, ((sx, sz), _) in enumerate(starts, start=1):
        # A checkpoint two blocks or so away from the start, different for every level.
        far = [s for s in spots if 90 < abs(s[0][0] - sx) + abs(s[0][1] - sz) < 200]
        checkpoints.append(far[(n * 37) % len(far)])

    start_points = obj("StartPoints", children=[
        obj("Start%02d" % n, oid="start%02d" % n, pos=(x, 0, z), rot=(0, yaw, 0))
        for n, ((x, z), yaw) in enumerate(starts, start=1)])

    car_pose = ((3.0, 1.8, -150.0), 0.0)
    tiger_pose = ((63.0, 0.0, -30.0), 0.0)
    player = forms.player_group(((3.0, 0.0, 30.0), 0.0), tiger_pose, car_pose)
    pickup_forms(player)
    combat.arm_forms(player, forms.CAR_FLOOR)
    props.car_horn(player)
    props.ramp_effects(player, forms.CAR_FLOOR)

    form_poses = {levels.TIGER: tiger_pose, levels.CAR: car_pose}
    templates = {}
    statements = []
    begins = []
    for n in range(1, LEVELS + 1):
        begin = levels.form_start(n, starts[n - 1], form_poses)
        begins.append(begin)
        trail, coin_spots = levels.pickups(n, *begin)
        cps = ([checkpoints[n - 1]] + levels.extra_checkpoints(n, starts[n - 1][0], checkpoints[n - 1], spots)
               if levels.beacons(n) else [])
        templates["level%02d" % n] = level_template(n, starts[n - 1], cps, trail, rng, enemies.level_enemies(n, begin))
        statements.append(levels.statement(n, coin_spots))
    templates["enemycoins"] = combat.coin_popup()
    templates.update(combat.templates())
    env = city.city()
    templates.update(combat.breakable_city(env))
    props.rooftop_fans(env)
    the_campaign = campaign.campaign_group(LEVELS, env, combat, enemies, traffic)
    templates.update(enemies.templates([n for n in range(1, LEVELS + 1)
                                        if any(k == "swarm" for k, _ in enemies.spawner_plan(n))]))
    the_traffic, opener, traffic_counts = traffic.traffic(
        begins, [enemies.front_cells(n, b) for n, b in enumerate(begins, start=1)])

    manager = obj("Manager", oid="manager", tag="manager", comps=[{
        "type": "levelmanager",
        "levels": ["level%02d" % n for n in range(1, LEVELS + 1)],
        "targets": [targets(n) for n in range(1, LEVELS + 1)],
        "targetcoins": [target_coins(n) for n in range(1, LEVELS + 1)],
        "players": [ref("robot"), ref("dino"), ref("car"), ref("flyingcar")],
        "controls": [ref("controls_robot"), ref("controls_tiger"), ref("controls_car"), ref("controls_flyingcar")],
        "cameras": [ref("cam_robot"), ref("cam_tiger"), ref("cam_car"), ref("cam_flyingcar")],
        "Trans": [ref("trans0"), ref("trans1"), ref("trans2"), ref("trans3")],
        "playerpos": [ref("start%02d" % n) for n in range(1, LEVELS + 1)],
        "player1_colours": [ref("dino_armour0"), ref("dino_crest0")],
        "player2_colours": [ref("dino_armour1"), ref("dino_crest1")],
        "player3_colours": [ref("dino_armour2"), ref("dino_crest2")],
        "minimap": ref("minimap"),
        "env": ref("env"),
        "windance": ref("windance"),
        "coinstext": ref("coinstext"),
        "othercanvas": ref("othercanvas"),
        "enemycoinsprefab": "enemycoins",
        "dinoavat": ["dino0_avatar", "dino1_avatar", "dino2_avatar"],
        "dinoanim": ["dino0", "dino1", "dino2"],
        "TransfromDumyCars": [ref("dummycar0"), ref("dummycar1"), ref("dummycar2")],
        "trees": ref("trees"),
    }, {
        "type": "mygamemanager",
        "dummyAds_Loading": ref("dummyads"),
        "successpanel": ref("successpanel"),
        "failpanel": ref("failpanel"),
        "pausedpanel": ref("pausedpanel"),
        "missionpanel": ref("missionpanel"),
        "gameplaycontrols": ref("gameplaycontrols"),
        "timeuppanel": ref("timeuppanel"),
        "loading": ref("loading"),
        "buttonSound": "click",
        **panels.result_refs(),
    }, {
        "type": "TimeController",
        "timeTM": ref("timetext"),
        "timeToCompleteLevels": [levels.time_limit(n) for n in range(1, LEVELS + 1)],
        "timer": ref("timerwarning"),
    }, {
        "type": "missions",
        "typingSound": ref("typingsound"),
        "missionbottom": ref("missiontext"),
        "bottomstatements": statements,
    }, opener, {"type": "AudioSource", "volume": 0.9}], children=[
        # The last-minute warning: enabling the source starts it.
        obj("TimerWarning", oid="timerwarning", comps=[
            {"type": "AudioSource", "clip": "warning", "loop": True, "playOnAwake": True, "volume": 0.7, "enabled": False}]),
        obj("TypingSound", oid="typingsound", comps=[{"type": "AudioSource", "clip": "typing", "volume": 0.6}]),
        panels.game_music(),
    ])

    # The three character skins are shared with the shop: defined once per process in the
    # first character's livery, then whatever the shop last chose stays on them.
    shared_skins = [{"name": n, "texture": "character0", "shared": True}
                    for n in (forms.ROBOT_BODY, forms.CAR_BODY, forms.DROID_BODY)]
    materials = obj("Materials", comps=[{"type": "MaterialSet",
                                         "materials": shared_skins + city.MATERIALS + forms.MATERIALS + LEVEL_MATERIALS
                                         + levels.MATERIALS + combat.MATERIALS + enemies.MATERIALS
                                         + traffic.MATERIALS + props.MATERIALS
                                         + campaign.MATERIALS}])
    the_hud = hud.hud()
    the_hud["children"] += panels.hud_extras() + [campaign.boss_panel(hud.rect)]
    controls = obj("GameplayControls", oid="gameplaycontrols", children=hud.control_sets())
    combat.arm_controls(controls)
    props.horn_control(controls)
    ui = obj("UI", children=[controls, the_hud] + panels.panels())
    # The traffic comes after the manager: each car's levelset reads the level its controller chose.
    # The campaign's targets after the manager too (levelset), and its units after it (objstopass).
    objects = [materials, manager, env, roads.road_graph(env), hazards.fall_zones(), player, the_traffic, the_campaign,
               start_points,
               forms.camera_rigs(), ui,
               forms.victory_dance((30.0, 0.0, 12.0), 180.0)]
    doc = {"scene": "gameplay", "objects": objects, "templates": templates}
    return doc, table.level_table(LEVELS, levels, enemies, campaign, traffic_counts, begins)


def named_templates(node, names):
    """The template names a tree's field values hold (not its objects' own names, tags or ids)."""
    found = set()
    if isinstance(node, dict):
        for k, v in node.items():
            if isinstance(v, str) and v in names and k not in ("name", "tag", "id", "type"):
                found.add(v)
            else:
                found |= named_templates(v, names)
    elif isinstance(node, list):
        for v in node:
            if isinstance(v, str) and v in names:
                found.add(v)
            else:
                found |= named_templates(v, names)
    return found


def split_template_files(doc):
    """Takes the level templates out of the scene, with every template they name (a template
    file sees only the template files beside it): {name: template} for content/templates/."""
    templates = doc["templates"]
    names = set(templates)
    files = {}
    pending = ["level%02d" % n for n in range(1, LEVELS + 1)]
    while pending:
        name = pending.pop()
        if name in files:
            continue
        files[name] = templates[name]
        pending += sorted(named_templates(templates[name], names) - set(files))
    doc["templates"] = {k: v for k, v in templates.items() if k not in files}
    return dict(sorted(files.items()))


FORM_IDS = ("robot", "dino", "car", "flyingcar")


def pickup_forms(player):
    """Every form picks up coins and health with its own body collider (pickups are triggers)."""
    for node in player["children"]:
        oid = node.get("id")
        if oid not in FORM_IDS:
            continue
        node["components"].append({"type": "newpick", "healthimg": ref("healthimg"), "coinimg": ref("coinimg"),
                                   "coins": ref(oid + "_coinfx"), "healthbar": ref("healthbar")})
        node.setdefault("children", []).append(
            obj("CoinEffect", oid=oid + "_coinfx", active=False, pos=(0, 2.0, 0),
                comps=[{"type": "ParticleSystem", "preset": "coinburst"}]))


def without(doc, types):
    """The scene without components of the given types (for trying content before their code lands)."""
    panel_ops = {"Paused", "Resume", "Restart", "Home", "Next1", "Startmission"} if "mygamemanager" in types else set()

    def strip(node):
        for c in node.get("components", []):
            if "onClick" in c:
                c["onClick"] = [b for b in c["onClick"] if b["op"] not in panel_ops]
        if "components" in node:
            node["components"] = [c for c in node["components"] if c.get("type") not in types]
            if not node["components"]:
                del node["components"]
        for ch in node.get("children", []):
            strip(ch)
    for o in doc["objects"]:
        strip(o)
    for t in doc["templates"].values():
        strip(t)
    return doc


def summary(doc, template_files):
    renderer = lambda n: has_type(n, "MeshRenderer")  # noqa: E731
    objs = doc["objects"]
    every = list(doc["templates"].values()) + list(template_files.values())
    lines = ["objects: %d" % count(objs, lambda n: True),
             "renderers: %d (city %d)" % (count(objs, renderer), count([o for o in objs if o["name"] == "Materials" or o.get("id") == "env"], renderer)),
             "colliders: %d" % count(objs, lambda n: any(c["type"].endswith("Collider") for c in n.get("components", []))),
             "buildings: %d" % count(objs, lambda n: n.get("tag") == "building"),
             "templates: %d in the scene, %d files (level renderers %d each at most)" % (
                 len(doc["templates"]), len(template_files), max(count([t], renderer) for t in every)),
             "pickups: %d coins, %d health; checkpoints %d; fall zones %d" % (
                 sum(count([t], lambda n: n.get("tag") == "coin") for t in every),
                 sum(count([t], lambda n: n.get("tag") == "health") for t in every),
                 sum(count([t], lambda n: has_type(n, "checkpoint")) for t in every),
                 count(objs, lambda n: has_type(n, "failcall")))]
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="fail if the committed scene differs from the generated one")
    ap.add_argument("--out", default=OUT, help="where to write (default: content/scenes/gameplay.json)")
    ap.add_argument("--without", default="", help="comma-separated component types to leave out (trial builds only)")
    args = ap.parse_args()
    doc, level_table = build()
    if args.without:
        doc = without(doc, set(args.without.split(",")))
    template_files = split_template_files(doc)
    outputs = [(args.out, doc)] + [(os.path.join(TEMPLATES, name + ".json"), t) for name, t in template_files.items()]
    outputs += [(os.path.join(ANIMATORS, name), a) for name, a in animators.files() + enemies.controllers()]
    outputs.append((LEVEL_TABLE, level_table))
    if not args.check:
        os.makedirs(TEMPLATES, exist_ok=True)
    status = publish(outputs, ROOT, "python3 tools/content/gen_gameplay.py", check=args.check)
    if not args.check:
        print(summary(doc, template_files))
    return status


if __name__ == "__main__":
    sys.exit(main())
