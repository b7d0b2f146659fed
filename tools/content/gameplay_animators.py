"""The tiger's animators: content/animators/dino0.json .. dino2.json and their avatars.

The three tigers (one per livery the shop sells) share every state, transition and
pose; they differ only in their gallop: how long a stride takes, how far it carries
the body and how far the legs swing. The gallop is a set of sine waves sampled at
eight even steps over the cycle, one wave per part, with each part's own amplitude
and phase.
"""

import math

# Child objects the clips turn; each tiger's avatar maps every part to the child of the same name.
PARTS = ("LegFL", "LegFR", "LegBL", "LegBR", "Body", "Head", "Tail")

# name, gallop cycle (s), travel per cycle (m), leg swing (degrees either way)
TIGERS = (
    ("dino0", 0.6, 3.0, 38.0),
    ("dino1", 0.5, 2.8, 42.0),   # quick short steps
    ("dino2", 0.75, 4.2, 32.0),  # long heavy strides
)

# The gallop, part by part: the local axis it turns about (0 = x, 1 = y), its swing in
# degrees (None: the tiger's leg swing) and its phase in degrees. The front legs are 54
# degrees apart, each back leg is half a cycle behind its front one, the body rocks a
# quarter cycle ahead of the front-left leg and the head nods against it; the tail sways.
GALLOP_WAVES = (
    ("LegFL", 0, None, 0),
    ("LegFR", 0, None, 54),
    ("LegBL", 0, None, 180),
    ("LegBR", 0, None, 234),
    ("Body", 0, 4.0, 90),
    ("Head", 0, 5.0, 270),
    ("Tail", 1, 18.0, 0),
)
GALLOP_STEPS = 8


def _pose(length, angles):
    """A clip from the rest pose to a held pose: per part, the x turn (degrees) at the end,
    or a (start, end) pair for a part that is already turned when the clip starts."""
    tracks = []
    for part in PARTS:
        a = angles[part]
        start, end = a if isinstance(a, tuple) else (0, a)
        tracks.append(_track(part, [[0, start, 0, 0], [length, end, 0, 0]]))
    return tracks


def _track(part, keys):
    return {"part": part, "property": "rotation", "keys": keys}


def gallop(cycle, travel, swing):
    """The locomotion clip: one stride, looped, carrying the body `travel` metres forward."""
    tracks = []
    for part, axis, amplitude, phase in GALLOP_WAVES:
        amplitude = swing if amplitude is None else amplitude
        keys = []
        for k in range(GALLOP_STEPS + 1):
            turn = [0.0, 0.0, 0.0]
            turn[axis] = round(amplitude * math.sin(math.radians(360 * k / GALLOP_STEPS + phase)), 2)
            keys.append([round(cycle * k / GALLOP_STEPS, 4)] + turn)
        tracks.append(_track(part, keys))
    return {"name": "gallop", "length": cycle, "loop": True, "tracks": tracks,
            "rootMotion": [[0, 0, 0, 0], [cycle, 0, 0, travel]]}


CROUCH = {"name": "crouch", "length": 0.3, "loop": False, "tracks": _pose(0.3, {
    "LegFL": -35, "LegFR": -35, "LegBL": 35, "LegBR": 35, "Body": 6, "Head": (12, 12), "Tail": (-10, -10)})}

LEAP = {"name": "leap", "length": 0.35, "loop": False, "tracks": _pose(0.35, {
    "LegFL": -50, "LegFR": -50, "LegBL": 50, "LegBR": 50, "Body": -8, "Head": (-8, -8), "Tail": -25})}


def _pounce_track(part, *keys):
    return _track(part, [[t, x, 0, 0] for t, x in keys])


# The pounce: rear up, strike at 0.55 s (where the hit effect comes), settle back.
ATTACK = {"name": "attack", "length": 1.0, "loop": False, "tracks": [
    _pounce_track("LegFL", (0, 0), (0.3, -70), (0.55, 20), (1.0, 0)),
    _pounce_track("LegFR", (0, 0), (0.3, -70), (0.55, 20), (1.0, 0)),
    _pounce_track("LegBL", (0, 0), (0.3, 15), (1.0, 0)),
    _pounce_track("LegBR", (0, 0), (0.3, 15), (1.0, 0)),
    _pounce_track("Body", (0, 0), (0.3, -25), (0.55, 10), (1.0, 0)),
    _pounce_track("Head", (0, 0), (0.3, -15), (0.55, 20), (1.0, 0)),
    _pounce_track("Tail", (0, 20), (1.0, 20)),
], "events": [{"time": 0.55, "function": "GetBodyEffect"}]}

# What the walking motor drives (see content/animators/README.md).
PARAMETERS = [
    {"name": "Forward", "type": "float"},
    {"name": "Turn", "type": "float"},
    {"name": "Crouch", "type": "bool"},
    {"name": "OnGround", "type": "bool", "default": True},
    {"name": "Jump", "type": "float"},
    {"name": "JumpLeg", "type": "float"},
]

STATES = [
    {"name": "Grounded", "clip": "gallop", "speedParameter": "Forward"},
    {"name": "Crouch", "clip": "crouch"},
    {"name": "Airborne", "clip": "leap"},
    {"name": "attack", "clip": "attack"},
]


def _when(*conditions):
    return [{"parameter": p, "mode": m} for p, m in conditions]


LANDED, IN_AIR = ("OnGround", "if"), ("OnGround", "ifnot")
TRANSITIONS = [
    {"from": "Grounded", "to": "Crouch", "conditions": _when(("Crouch", "if"), LANDED), "duration": 0.15},
    {"from": "Grounded", "to": "Airborne", "conditions": _when(IN_AIR), "duration": 0.1},
    {"from": "Crouch", "to": "Airborne", "conditions": _when(IN_AIR), "duration": 0.1},
    {"from": "attack", "to": "Airborne", "conditions": _when(IN_AIR), "duration": 0.1},
    {"from": "Crouch", "to": "Grounded", "conditions": _when(("Crouch", "ifnot")), "duration": 0.15},
    {"from": "Airborne", "to": "Grounded", "conditions": _when(LANDED), "duration": 0.1},
    # The pounce is played by the form's code and always runs to its end.
    {"from": "attack", "to": "Grounded", "exitTime": 1.0, "duration": 0.15},
]


def controller(name, cycle, travel, swing):
    return {"name": name, "parameters": PARAMETERS, "defaultState": "Grounded",
            "clips": [gallop(cycle, travel, swing), CROUCH, LEAP, ATTACK],
            "states": STATES, "transitions": TRANSITIONS}


def avatar(name):
    return {"name": name + "_avatar", "parts": {p: p for p in PARTS}}


def files():
    """Every tiger animator file: (file name under content/animators/, document)."""
    out = []
    for name, cycle, travel, swing in TIGERS:
        out.append((name + ".json", controller(name, cycle, travel, swing)))
        out.append((name + "_avatar.json", avatar(name)))
    return out
