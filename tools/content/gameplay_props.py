"""Props that move and the car's extras: fans turning on the roofs (FanRotate),
the car's horn (playhorn, on the H key, the pad's left stick and a button on the
car's controls, its key hint drawn on it) and what the ramps do to the car
(RampEffectsManager: each ramp it runs onto shows the next of three effects).

Everything is added to what the city, the forms and the HUD build, found by
object id or tag, so those modules stay as they are.
"""

import random

from gameplay_hud import form_button, BR, ORANGE
from scene_kit import obj, mesh, box_collider, ref

MATERIALS = [
    {"name": "fan-housing", "color": [0.52, 0.54, 0.56]},
    {"name": "fan-blade", "color": [0.2, 0.21, 0.23]},
]

FAN_SHARE = 0.35      # of the buildings with a roof slab, how many carry a fan
FAN_SPEED = 12.0      # degrees a physics step: 600 degrees a second at 50 steps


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


def _buildings_with_roofs(env):
    out = []

    def visit(node):
        if node.get("tag") == "building" and any(ch["name"].endswith("Roof") for ch in node.get("children", [])):
            out.append(node)
        for ch in node.get("children", []):
            visit(ch)
    visit(env)
    return out


def fan(name, spin_axis_speed):
    """A roof fan: a housing and a blade cross that FanRotate turns about its up axis."""
    blades = [obj("Blade%d" % k, rot=(0, 45 * k, 0), scale=(2.4, 0.06, 0.34), comps=[mesh("box", "fan-blade")])
              for k in range(2)]
    return obj(name, children=[
        obj("Housing", pos=(0, 0.4, 0), scale=(2.8, 0.8, 2.8), comps=[mesh("cylinder", "fan-housing")]),
        obj("Blades", pos=(0, 0.86, 0), comps=[{"type": "FanRotate", "speed": spin_axis_speed, "RotateAxis": "Y"}],
            children=blades),
    ])


def rooftop_fans(env, seed=77):
    """Puts fans on about a third of the roof slabs. A fan goes under its building (it falls and
    stands again with it) in a mount that undoes the building's scale, so it turns undistorted."""
    rng = random.Random(seed)
    count = 0
    for b in _buildings_with_roofs(env):
        if rng.random() > FAN_SHARE:
            continue
        sx, sy, sz = b["scale"]
        ox = rng.uniform(-0.25, 0.25) * sx
        oz = rng.uniform(-0.25, 0.25) * sz
        top = 0.5 + 0.6 / sy  # the roof slab's upper face, in the building's own units
        speed = FAN_SPEED * (1 if count % 2 == 0 else -1)
        b["children"].append(obj("FanMount", pos=(ox / sx, top, oz / sz), scale=(1 / sx, 1 / sy, 1 / sz),
                                 children=[fan("Fan", speed)]))
        count += 1
    return count


def car_horn(player):
    """The car's horn: its own source and playhorn; the control goes on the car's buttons."""
    car = _by_id(player, "car")
    car["components"].append({"type": "playhorn", "impact": "horn", "horn1": ref("car_horn")})
    car["children"].append(obj("Horn", oid="car_horn", comps=[{"type": "AudioSource", "spatial": True, "volume": 1.0}]))


def horn_control(controls):
    """The horn button among the car's controls: H, the pad's left stick, or a touch."""
    car_controls = _by_id(controls, "controls_car")
    car_controls["children"].append(
        form_button("Horn", "Horn", BR, (-230, 172), ("car", "playhorn1"), "h", "leftstick", ORANGE, size=(120, 64),
                    action="Horn"))


def ramp_effects(player, floor):
    """A sensor under the car's nose, reaching just below its wheels, so it meets a ramp's slope
    as the front wheels roll onto it (riding with the car, anything higher stays clear of the
    slope), and the three effects it shows in turn: a burst of flame, a shower of sparks, a
    cloud of stars."""
    car = _by_id(player, "car")
    effects = [
        obj("RampFlames", oid="car_rampfx0", active=False, pos=(0, floor + 0.6, -2.3), rot=(-90, 0, 0), comps=[
            {"type": "ParticleSystem", "preset": "fire", "loop": False, "duration": 1.2, "rate": 90, "radius": 0.4}]),
        obj("RampSparks", oid="car_rampfx1", active=False, pos=(0, floor + 0.2, 0), comps=[
            {"type": "ParticleSystem", "preset": "sparks", "loop": False, "duration": 0.8, "burst": 70, "startSpeed": 9}]),
        obj("RampStars", oid="car_rampfx2", active=False, pos=(0, floor + 2.0, 0), comps=[
            {"type": "ParticleSystem", "preset": "coinburst", "loop": False, "duration": 1.0, "rate": 60}]),
    ]
    sensor = obj("RampSensor", pos=(0, floor + 0.25, 1.6), comps=[
        box_collider((1.6, 0.6, 1.6), trigger=True),
        {"type": "RampEffectsManager", "power_particles": [ref("car_rampfx%d" % k) for k in range(3)]}])
    car["children"] += [sensor] + effects
