"""The 3D showroom behind the splash and the menu: a lit stage with a turntable
carrying the playable characters (a robot with its car beside it), the camera
on it and the materials.

The characters are drawn with the three shared body materials, which the shop
re-skins with the livery of the character shown; they are defined here in the
first livery and only when the process has none yet, so a skin chosen earlier
stays on them.
"""

from scene_kit import obj, mesh
import gameplay_forms as forms

SHARED = [{"name": n, "texture": "character0", "shared": True}
          for n in (forms.ROBOT_BODY, forms.CAR_BODY, forms.DROID_BODY)]

_FORM_MATERIALS = {"robot-joint", "robot-glow", "gun-metal", "car-glass", "car-lights", "tyre"}
STAGE_MATERIALS = [m for m in forms.MATERIALS if m["name"] in _FORM_MATERIALS] + [
    {"name": "stage-floor", "texture": "checker", "color": [0.16, 0.18, 0.24], "tiling": [12, 12]},
    {"name": "stage-plinth", "color": [0.22, 0.24, 0.3]},
    {"name": "stage-rim", "color": [1.0, 0.55, 0.1], "emissive": [0.9, 0.42, 0.06]},
    {"name": "stage-wall", "texture": "stripes", "color": [0.12, 0.16, 0.3], "tiling": [10, 1]},
    {"name": "stage-light", "color": [0.5, 0.8, 1.0], "emissive": [0.45, 0.75, 1.0]},
]

# Where the turntable stands and where the camera looks from: the robot sits right of centre,
# leaving the left of the screen to the menu buttons.
TURNTABLE_POS = (2.4, 0.0, 0.0)
CAMERA_POS = (0.0, 2.6, -8.0)
CAMERA_AIM = (1.3, 1.25, 0.0)

NAMES = ["Striker", "Bulwark", "Falcon"]


def materials_component(extra=()):
    return {"type": "MaterialSet", "materials": SHARED + STAGE_MATERIALS + list(extra)}


def _piece(name, pos, scale, material, kind="box", rot=None):
    return obj(name, pos=pos, rot=rot, scale=scale, comps=[mesh(kind, material)])


def _accents(k):
    """What sets each character apart, in the droid material: pads, cannons or wings."""
    droid = forms.DROID_BODY
    if k == 0:
        return [_piece("PadL", (-0.66, 1.86, 0), (0.44, 0.16, 0.5), droid),
                _piece("PadR", (0.66, 1.86, 0), (0.44, 0.16, 0.5), droid)]
    if k == 1:
        return [_piece("CannonL", (-0.62, 2.05, -0.05), (0.22, 0.22, 0.9), droid, "cylinder", rot=(90, 0, 0)),
                _piece("CannonR", (0.62, 2.05, -0.05), (0.22, 0.22, 0.9), droid, "cylinder", rot=(90, 0, 0)),
                _piece("Backpack", (0, 1.45, -0.36), (0.7, 0.6, 0.22), droid)]
    return [_piece("WingL", (-0.75, 1.6, -0.4), (1.1, 0.08, 0.5), droid, rot=(0, 0, 25)),
            _piece("WingR", (0.75, 1.6, -0.4), (1.1, 0.08, 0.5), droid, rot=(0, 0, -25)),
            _piece("Fin", (0, 2.3, -0.1), (0.08, 0.4, 0.5), droid)]


def character(k, prefix, active, oid):
    """Character k: the robot standing on the plinth with its car parked beside it."""
    robot = obj("Robot", pos=(0.45, 0, -0.2), rot=(0, 200, 0), scale=(1.08, 1.08, 1.08) if k == 1 else None,
                children=forms.robot_parts(forms.ROBOT_BODY, with_gun=(k != 1), prefix=prefix) + _accents(k))
    car = obj("Car", pos=(-1.15, 0, 0.75), rot=(0, 150, 0), scale=(0.62, 0.62, 0.62),
              children=forms.car_body_pieces(forms.CAR_BODY, f=0.0) + [
                  obj(n, pos=(x, 0.46, z), children=[forms.wheel_visual(False)]) for n, x, z in forms.WHEELS])
    return obj("Character%d" % k, oid=oid, active=active, children=[robot, car])


def _spin_controller(seconds=14.0):
    """A slow full turn of the stage, looping."""
    keys = [[seconds * q / 4, 0, 90 * q, 0] for q in range(5)]
    return {"name": "turntable", "parameters": [],
            "clips": [{"name": "spin", "length": seconds, "loop": True,
                       "tracks": [{"part": "Stage", "property": "rotation", "keys": keys}]}],
            "states": [{"name": "spin", "clip": "spin"}]}


def turntable(characters):
    """The plinth and its glowing rim turning slowly with the characters on it."""
    stage = obj("Stage", children=[
        _piece("Plinth", (0, 0.15, 0), (4.6, 0.3, 4.6), "stage-plinth", "cylinder"),
        _piece("Rim", (0, 0.05, 0), (4.9, 0.1, 4.9), "stage-rim", "cylinder"),
        obj("Characters", pos=(0, 0.3, 0), children=characters),
    ])
    return obj("Turntable", pos=TURNTABLE_POS, comps=[{"type": "Animator", "controller": _spin_controller()}],
               children=[stage])


def stage_set():
    """Floor, back wall with light strips, the sun and the sky."""
    strips = [_piece("Strip%d" % k, (-12 + 8 * k, 0.5, 9.8), (5.0, 0.12, 0.1), "stage-light")
              for k in range(4)]
    return [
        obj("Environment", comps=[{"type": "Environment", "skyTop": [0.03, 0.04, 0.1, 1],
                                   "skyHorizon": [0.16, 0.2, 0.34, 1]}]),
        obj("Sun", rot=(42, -35, 0), comps=[{"type": "Light", "intensity": 1.15, "ambient": [0.34, 0.36, 0.44, 1],
                                             "shadows": True, "shadowDistance": 30}]),
        obj("Floor", scale=(40, 1, 40), comps=[mesh("plane", "stage-floor")]),
        obj("Wall", pos=(0, 4, 10), scale=(40, 8, 0.3), comps=[mesh("box", "stage-wall")], children=[]),
        obj("Strips", children=strips),
    ]


def camera(name="ShowroomCamera", pos=CAMERA_POS, aim=CAMERA_AIM):
    return obj(name, tag="MainCamera", pos=pos, rot=forms.look_at_euler(pos, aim), comps=[
        {"type": "Camera", "fieldOfView": 50, "near": 0.1, "far": 120}, {"type": "AudioListener"}])
