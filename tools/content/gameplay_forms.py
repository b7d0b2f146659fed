"""The player's four forms (robot, tiger "dino", car, flying car) under one
"Player" parent, their camera rigs, the four transformation objects with the
dummy cars, and the victory-dance display.

Joint parts (Body, Head, ArmL, ArmR, LegL, LegR; the tiger's LegFL ... Tail)
are bare pivots at the joint with the drawn pieces as their children, so the
animators' rotation keys swing each piece about its joint.

The wheeled forms keep their origin 1.8 m above the road: the form switches
lower the robot 1.8 below the car's pose and lift the car 2.0 above the
robot's, so with this origin every form lands standing on the road.
"""

import math

from scene_kit import obj, mesh, box_collider, ref

CAR_FLOOR = -1.8  # the road under a resting car, in the car's own space

MATERIALS = [
    {"name": "robot-joint", "color": [0.2, 0.21, 0.24]},
    {"name": "robot-glow", "color": [0.4, 0.9, 1.0], "emissive": [0.3, 0.8, 1.0]},
    {"name": "gun-metal", "color": [0.3, 0.31, 0.33]},
    {"name": "tiger-stripes", "texture": "stripes", "color": [1.0, 0.62, 0.28], "worldScale": 0.9},
    {"name": "tiger-belly", "color": [0.95, 0.9, 0.8]},
    {"name": "tiger-eyes", "color": [1.0, 0.9, 0.3], "emissive": [0.9, 0.75, 0.1]},
    {"name": "tiger-armour0", "texture": "character0"},
    {"name": "tiger-armour1", "texture": "character1"},
    {"name": "tiger-armour2", "texture": "character2"},
    {"name": "car-livery0", "texture": "character0"},
    {"name": "car-livery1", "texture": "character1"},
    {"name": "car-livery2", "texture": "character2"},
    {"name": "car-glass", "color": [0.12, 0.16, 0.22]},
    {"name": "car-lights", "color": [1.0, 0.97, 0.85], "emissive": [0.9, 0.9, 0.75]},
    {"name": "tyre", "texture": "checker", "color": [0.2, 0.2, 0.2], "tiling": [4, 1]},
    {"name": "jet", "color": [1.0, 0.55, 0.2], "emissive": [1.0, 0.45, 0.1]},
]

# Shared body materials: the character shop re-skins these and the level keeps
# whatever skin they have, so this scene names them but never defines them.
ROBOT_BODY = "RobotMaterial"
CAR_BODY = "CarMaterial"
DROID_BODY = "DroidMaterial"


def look_at_euler(pos, target):
    """Euler degrees (x pitch down, y yaw) that point +z from pos at target."""
    dx, dy, dz = (target[i] - pos[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return (pitch, yaw, 0.0)


# ---------------------------------------------------------------- robot

def robot_parts(body_mat, with_gun=True, prefix=""):
    """The robot's joint pivots and pieces (feet at the origin, facing +z)."""
    def part(name, pos, pieces, oid=None):
        return obj(name, pos=pos, oid=oid, children=pieces)

    def piece(name, pos, scale, material, kind="box", rot=None):
        return obj(name, pos=pos, rot=rot, scale=scale, comps=[mesh(kind, material)])

    arm_r = [piece("Shoulder", (0, -0.05, 0), (0.34, 0.34, 0.4), "robot-joint"),
             piece("Upper", (0, -0.45, 0), (0.26, 0.72, 0.28), body_mat),
             piece("Fist", (0, -0.88, 0), (0.3, 0.24, 0.3), "robot-joint")]
    if with_gun:
        arm_r.append(obj("Gun", oid=prefix + "robot_gun", pos=(0, -0.82, 0.3), children=[
            piece("Housing", (0, 0, 0), (0.22, 0.24, 0.7), "gun-metal"),
            piece("Barrel", (0, 0.02, 0.5), (0.12, 0.5, 0.12), "robot-glow", "cylinder", rot=(90, 0, 0)),
        ]))
    return [
        part("Body", (0, 1.0, 0), [
            piece("Torso", (0, 0.45, 0), (0.95, 0.8, 0.55), body_mat),
            piece("Chest", (0, 0.52, 0.29), (0.56, 0.34, 0.06), "robot-glow"),
            piece("Pelvis", (0, 0.0, 0), (0.7, 0.26, 0.45), "robot-joint"),
        ]),
        part("Head", (0, 1.9, 0), [
            piece("Skull", (0, 0.24, 0), (0.46, 0.42, 0.46), body_mat),
            piece("Visor", (0, 0.27, 0.23), (0.36, 0.11, 0.04), "robot-glow"),
        ]),
        part("ArmL", (-0.64, 1.78, 0), [
            piece("Shoulder", (0, -0.05, 0), (0.34, 0.34, 0.4), "robot-joint"),
            piece("Upper", (0, -0.45, 0), (0.26, 0.72, 0.28), body_mat),
            piece("Fist", (0, -0.88, 0), (0.3, 0.24, 0.3), "robot-joint"),
        ]),
        part("ArmR", (0.64, 1.78, 0), arm_r),
        part("LegL", (-0.24, 0.95, 0), [
            piece("Thigh", (0, -0.44, 0), (0.3, 0.88, 0.34), "robot-joint"),
            piece("Foot", (0, -0.88, 0.08), (0.36, 0.14, 0.52), body_mat),
        ]),
        part("LegR", (0.24, 0.95, 0), [
            piece("Thigh", (0, -0.44, 0), (0.3, 0.88, 0.34), "robot-joint"),
            piece("Foot", (0, -0.88, 0.08), (0.36, 0.14, 0.52), body_mat),
        ]),
    ]


def walker_components(controller, avatar, capsule, multiplier, effect=None):
    """Rigid body, capsule, animator and the walking motor with its stick control."""
    radius, height = capsule
    tpc = {"type": "ThirdPersonCharacter", "m_MoveSpeedMultiplier": multiplier, "m_GroundCheckDistance": 0.3}
    if effect:
        tpc["effect1"] = ref(effect)
    return [
        {"type": "Rigidbody", "mass": 90, "angularDrag": 5},
        {"type": "CapsuleCollider", "radius": radius, "height": height, "center": [0, height / 2, 0]},
        {"type": "Animator", "controller": controller, "avatar": avatar},
        tpc,
        {"type": "ThirdPersonUserControl"},
    ]


def robot(pos, yaw):
    return obj("robot", oid="robot", tag="Player", active=False, pos=pos, rot=(0, yaw, 0),
               comps=walker_components("robot", "robot_avatar", (0.5, 2.4), 1.0),
               children=robot_parts(ROBOT_BODY))


# ---------------------------------------------------------------- tiger

def tiger_parts():
    """The tiger's pivots and striped pieces, plus one armour set per character (shown by the level)."""
    def piece(name, pos, scale, material, kind="box", rot=None, oid=None, active=None):
        return obj(name, oid=oid, active=active, pos=pos, rot=rot, scale=scale, comps=[mesh(kind, material)])

    def leg(name, x, z):
        return obj(name, pos=(x, 0.75, z), children=[
            piece("Leg", (0, -0.34, 0), (0.26, 0.72, 0.3), "tiger-stripes"),
            piece("Paw", (0, -0.7, 0.06), (0.3, 0.12, 0.38), "tiger-belly"),
        ])

    body = [
        piece("Torso", (0, 0, 0), (0.85, 0.72, 1.95), "tiger-stripes"),
        piece("Belly", (0, -0.3, 0), (0.7, 0.16, 1.6), "tiger-belly"),
        piece("Collar", (0, 0.05, 0.9), (0.92, 0.62, 0.22), DROID_BODY),
    ]
    head = [
        piece("Skull", (0, 0.05, 0.28), (0.62, 0.56, 0.6), "tiger-stripes"),
        piece("Snout", (0, -0.1, 0.66), (0.42, 0.3, 0.3), "tiger-belly"),
        piece("Eyes", (0, 0.14, 0.585), (0.46, 0.08, 0.04), "tiger-eyes"),
        piece("EarL", (-0.2, 0.38, 0.2), (0.16, 0.22, 0.1), "tiger-stripes", "cone"),
        piece("EarR", (0.2, 0.38, 0.2), (0.16, 0.22, 0.1), "tiger-stripes", "cone"),
    ]
    for c in range(3):
        body.append(piece("Armour%d" % c, (0, 0.4, -0.1), (0.7, 0.12, 1.2), "tiger-armour%d" % c,
                          oid="dino_armour%d" % c, active=False))
        head.append(piece("Crest%d" % c, (0, 0.36, 0.3), (0.14, 0.16, 0.5), "tiger-armour%d" % c,
                          oid="dino_crest%d" % c, active=False))
    return [
        obj("Body", pos=(0, 0.95, 0), children=body),
        obj("Head", pos=(0, 1.2, 0.95), children=head),
        obj("Tail", pos=(0, 1.1, -0.95), children=[
            piece("Tail", (0, 0.25, -0.4), (0.14, 0.14, 1.0), "tiger-stripes", rot=(-30, 0, 0))]),
        leg("LegFL", -0.3, 0.7), leg("LegFR", 0.3, 0.7), leg("LegBL", -0.3, -0.7), leg("LegBR", 0.3, -0.7),
    ]


def tiger(pos, yaw):
    comps = walker_components("dino0", "dino0_avatar", (0.55, 1.7), 0.35, effect="dino_landing")
    comps.append({"type": "weapons", "guns": [], "firebuttons": []})
    comps.append({"type": "neweffects", "effect1": ref("dino_bodyfx")})
    children = tiger_parts()
    children.append(obj("BodyEffect", oid="dino_bodyfx", active=False, pos=(0, 1.0, 0),
                        comps=[{"type": "ParticleSystem", "preset": "sparks"}]))
    return obj("dino", oid="dino", tag="Player", active=False, pos=pos, rot=(0, yaw, 0), comps=comps, children=children)


# ---------------------------------------------------------------- cars

def car_body_pieces(material, f=CAR_FLOOR):
    """The car's drawn body (no wheels), resting on the road at y = f."""
    def piece(name, pos, scale, mat, kind="box"):
        return obj(name, pos=pos, scale=scale, comps=[mesh(kind, mat)])

    return [
        piece("Chassis", (0, f + 0.72, 0), (1.92, 0.56, 4.3), material),
        piece("Cabin", (0, f + 1.22, -0.3), (1.6, 0.5, 2.1), "car-glass"),
        piece("Roof", (0, f + 1.5, -0.35), (1.5, 0.08, 1.7), material),
        piece("Lights", (0, f + 0.82, 2.16), (1.5, 0.14, 0.04), "car-lights"),
        piece("Spoiler", (0, f + 1.18, -2.0), (1.8, 0.07, 0.42), material),
    ]


def wheel_visual(spin=True):
    """A tyre turning about the axle (the tween turns its pivot about local z, set along the axle)."""
    comps = [{"type": "RotationTween", "degreesPerSecond": -540, "unscaledTime": False}] if spin else None
    return obj("Spin", pos=(0, -0.1, 0), rot=(0, 90, 0), comps=comps, children=[
        obj("Tyre", rot=(90, 0, 0), scale=(0.72, 0.32, 0.72), comps=[mesh("cylinder", "tyre")]),
    ])


WHEELS = [("WheelFR", 0.82, 1.35), ("WheelFL", -0.82, 1.35), ("WheelRR", 0.82, -1.3), ("WheelRL", -0.82, -1.3)]

# The car's balance: its centre of mass half a metre above the road, level with the
# middle of its body, and stiff anti-roll bars. A centre lower than the body's middle let
# every knock against a wall (and the boost pressing it there) lever the car onto its side
# or up the wall.
CAR_CENTRE_OF_MASS = (0, CAR_FLOOR + 0.5, 0.05)
CAR_ANTI_ROLL = 20000


def vehicle_reset():
    """Held "Reset" (its button, Q, the pad's back) rights the vehicle on the nearest road."""
    return {"type": "VehicleReset", "rideHeight": -CAR_FLOOR}


def car(pos, yaw):
    f = CAR_FLOOR
    body = obj("Body", oid="car_body", children=[
        obj("Nitro", oid="car_nitro", active=False, pos=(0, f + 0.55, -2.25), rot=(-90, 0, 0),
            comps=[{"type": "ParticleSystem", "preset": "nitro"}]),
    ] + car_body_pieces(CAR_BODY))
    wheels = [obj(n, oid="car_" + n.lower(), pos=(x, f + 0.46, z),
                  comps=[{"type": "WheelCollider", "radius": 0.36, "suspensionDistance": 0.22}],
                  children=[wheel_visual()]) for n, x, z in WHEELS]
    comps = [
        {"type": "Rigidbody", "mass": 1200, "angularDrag": 0.5, "collisionDetection": 1},
        box_collider((1.8, 0.62, 4.2), (0, f + 0.62, 0)),
        {"type": "CarController", "readInput": True, "centreOfMassTransform": ref("car_com"), "antiRoll": CAR_ANTI_ROLL,
         "wheelFrontRight": ref("car_wheelfr"), "wheelFrontLeft": ref("car_wheelfl"),
         "wheelRearRight": ref("car_wheelrr"), "wheelRearLeft": ref("car_wheelrl")},
        {"type": "aircontrol", "Car": ref("car"), "nossound": ref("car_nos"), "carnitro": ref("car_nitro"),
         "Cars": [ref("car_body")]},
        vehicle_reset(),
    ]
    children = [body] + wheels + [
        obj("CentreOfMass", oid="car_com", pos=CAR_CENTRE_OF_MASS),
        obj("NosSound", oid="car_nos", comps=[{"type": "AudioSource", "clip": "boost", "volume": 0.8, "spatial": True}]),
        obj("EngineSound", comps=[{"type": "AudioSource", "clip": "engine", "loop": True, "playOnAwake": True,
                                   "spatial": True, "volume": 0.35}]),
    ]
    return obj("car", oid="car", tag="Player", active=False, pos=pos, rot=(0, yaw, 0), comps=comps, children=children)


def flying_car(pos, yaw):
    f = CAR_FLOOR
    flap = {"name": "wing_flap", "parameters": [], "clips": [{"name": "flap", "length": 1.2, "loop": True, "tracks": [
        {"part": "Panel", "property": "rotation", "keys": [[0, 0, 0, 6], [0.6, 0, 0, -6], [1.2, 0, 0, 6]]}]}],
        "states": [{"name": "flap", "clip": "flap"}]}

    def wing(name, side):
        # The panel leans the opposite way on the left wing, so the flap mirrors.
        keys = flap if side > 0 else {**flap, "clips": [{**flap["clips"][0], "tracks": [
            {"part": "Panel", "property": "rotation", "keys": [[0, 0, 0, -6], [0.6, 0, 0, 6], [1.2, 0, 0, -6]]}]}]}
        return obj(name, oid="fc_" + name.lower(), pos=(side * 0.95, f + 0.85, -0.3),
                   comps=[{"type": "Animator", "controller": keys}], children=[
                       obj("Panel", children=[
                           obj("Blade", pos=(side * 1.25, 0, 0), scale=(2.5, 0.08, 1.3), comps=[mesh("box", DROID_BODY)]),
                           obj("Tip", pos=(side * 2.45, 0.25, -0.3), scale=(0.1, 0.55, 0.7), comps=[mesh("box", "rail")]),
                       ])])

    model = obj("Model", oid="fc_model", children=car_body_pieces(CAR_BODY) + [
        wing("WingL", -1), wing("WingR", 1),
        obj("JetL", pos=(-0.55, f + 0.7, -2.25), rot=(90, 0, 0), scale=(0.42, 0.3, 0.42), comps=[mesh("cylinder", "jet")]),
        obj("JetR", pos=(0.55, f + 0.7, -2.25), rot=(90, 0, 0), scale=(0.42, 0.3, 0.42), comps=[mesh("cylinder", "jet")]),
        obj("Exhaust", pos=(0, f + 0.7, -2.4), rot=(-90, 0, 0), comps=[{"type": "ParticleSystem", "preset": "nitro", "rate": 30}]),
    ] + [obj(n, pos=(x, f + 0.36, z), children=[wheel_visual(False)]) for n, x, z in WHEELS])
    comps = [
        {"type": "Rigidbody", "mass": 900, "useGravity": False, "angularDrag": 2},
        box_collider((1.8, 0.62, 4.2), (0, f + 0.62, 0)),
        {"type": "flyingcontrol", "minHeight": 3.2, "body": ref("fc_model")},
        {"type": "wings", "wing": [ref("fc_wingl"), ref("fc_wingr")]},
        vehicle_reset(),
    ]
    return obj("flyingcar", oid="flyingcar", tag="Player", active=False, pos=pos, rot=(0, yaw, 0),
               comps=comps, children=[model])


# ---------------------------------------------------------------- transformations

def morph_controller(name, tracks):
    """A 2-second morph that loops, so every activation of its object starts it afresh."""
    return {"name": name, "parameters": [], "states": [{"name": "morph", "clip": "morph"}],
            "clips": [{"name": "morph", "length": 2.0, "loop": True, "tracks": tracks}]}


def keys3(a, b, mid=None):
    k = [[0.0] + list(a)]
    if mid is not None:
        k.append([1.0] + list(mid))
    k.append([1.9] + list(b))
    k.append([2.0] + list(b))
    return k


ROBOT_SHAPE = {  # part: (position, scale) of a robot silhouette, feet at 0
    "P0": ((0, 1.45, 0), (0.95, 0.8, 0.55)), "P1": ((0, 2.15, 0), (0.46, 0.42, 0.46)),
    "P2": ((-0.64, 1.35, 0), (0.26, 0.9, 0.28)), "P3": ((0.64, 1.35, 0), (0.26, 0.9, 0.28)),
    "P4": ((-0.24, 0.5, 0), (0.3, 1.0, 0.34)), "P5": ((0.24, 0.5, 0), (0.3, 1.0, 0.34)),
}
TIGER_SHAPE = {
    "P0": ((0, 0.95, 0), (0.85, 0.72, 1.95)), "P1": ((0, 1.25, 1.2), (0.62, 0.56, 0.6)),
    "P2": ((-0.3, 0.4, 0.7), (0.26, 0.8, 0.3)), "P3": ((0.3, 0.4, 0.7), (0.26, 0.8, 0.3)),
    "P4": ((-0.3, 0.4, -0.7), (0.26, 0.8, 0.3)), "P5": ((0.3, 0.4, -0.7), (0.26, 0.8, 0.3)),
}


def car_shape(f):
    return {
        "P0": ((0, f + 0.72, 0), (1.92, 0.56, 4.3)), "P1": ((0, f + 1.22, -0.3), (1.6, 0.5, 2.1)),
        "P2": ((-0.82, f + 0.36, 1.35), (0.32, 0.72, 0.72)), "P3": ((0.82, f + 0.36, 1.35), (0.32, 0.72, 0.72)),
        "P4": ((-0.82, f + 0.36, -1.3), (0.32, 0.72, 0.72)), "P5": ((0.82, f + 0.36, -1.3), (0.32, 0.72, 0.72)),
    }


def shifted(shape, dy):
    return {k: ((p[0], p[1] + dy, p[2]), s) for k, (p, s) in shape.items()}


def transformation(name, oid, start, end, materials, floor=0.0, extra=None):
    """Pieces fly from one silhouette to the other, spinning and shrinking mid-way, watched by their own camera."""
    tracks, pieces = [], []
    for i, part in enumerate(sorted(start)):
        (p0, s0), (p1, s1) = start[part], end[part]
        mid = ((p0[0] + p1[0]) / 2 * 1.8, max(p0[1], p1[1]) + 1.2, (p0[2] + p1[2]) / 2 * 1.4)
        ms = tuple(min(a, b) * 0.6 for a, b in zip(s0, s1))
        spin = 360 if i % 2 == 0 else -360
        tracks.append({"part": part, "property": "position", "keys": keys3(p0, p1, mid)})
        tracks.append({"part": part, "property": "scale", "keys": keys3(s0, s1, ms)})
        tracks.append({"part": part, "property": "rotation", "keys": [[0, 0, 0, 0], [1.0, 90, spin / 2, 45], [1.9, 0, spin, 0], [2.0, 0, spin, 0]]})
        pieces.append(obj(part, pos=p0, scale=s0, comps=[mesh("box", materials[i % len(materials)])]))
    if extra:
        tracks += extra["tracks"]
        pieces += extra["children"]
    centre = (0, floor + 1.0, 0)
    cam_pos = (5.5, floor + 3.4, 6.5)
    pieces.append(obj("TransformCamera", tag="MainCamera", pos=cam_pos, rot=look_at_euler(cam_pos, centre),
                      comps=[{"type": "Camera", "fieldOfView": 55, "near": 0.2, "far": 600, "depth": 10},
                             {"type": "AudioListener"}]))
    pieces.append(obj("Flash", pos=(0, floor + 1.0, 0), comps=[{"type": "ParticleSystem", "preset": "sparks", "rate": 60}]))
    return obj(name, oid=oid, active=False, comps=[{"type": "Animator", "controller": morph_controller(oid, tracks)}],
               children=pieces)


def dummy_cars():
    """One dummy car per character livery, under the car-to-robot transformation, sinking as the robot forms."""
    cars = []
    for c in range(3):
        pieces = car_body_pieces("car-livery%d" % c)
        pieces += [obj(n, pos=(x, CAR_FLOOR + 0.36, z), children=[wheel_visual(False)]) for n, x, z in WHEELS]
        cars.append(obj("DummyCar%d" % c, oid="dummycar%d" % c, active=False, children=pieces))
    shrink = {"part": "DummyCars", "property": "scale",
              "keys": [[0, 1, 1, 1], [0.5, 1, 1, 1], [1.3, 0.05, 0.05, 0.05], [2.0, 0.05, 0.05, 0.05]]}
    return {"tracks": [shrink], "children": [obj("DummyCars", children=cars)]}


def transformation_liveries():
    """What the flying pieces of each transformation wear, alternating: the player's livery (the
    shared bodies the shop re-skins), the tiger's stripes, and the dark joints and glass."""
    return {
        "trans0": [ROBOT_BODY, "tiger-stripes"],
        "trans1": ["tiger-stripes", ROBOT_BODY],
        "trans2": [ROBOT_BODY, CAR_BODY, "robot-joint"],
        "trans3": [CAR_BODY, ROBOT_BODY, "car-glass"],
    }


def transformations():
    f = CAR_FLOOR
    wear = transformation_liveries()
    return [
        transformation("TransRobotToTiger", "trans0", ROBOT_SHAPE, TIGER_SHAPE, wear["trans0"]),
        transformation("TransTigerToRobot", "trans1", TIGER_SHAPE, ROBOT_SHAPE, wear["trans1"]),
        transformation("TransRobotToCar", "trans2", ROBOT_SHAPE, car_shape(0.0), wear["trans2"]),
        transformation("TransCarToRobot", "trans3", car_shape(f), shifted(ROBOT_SHAPE, f), wear["trans3"],
                       floor=f, extra=dummy_cars()),
    ]


# ---------------------------------------------------------------- cameras, landing dust, victory dance

def camera_handling(target):
    """How each form's camera moves. The walkers' orbit, and swing behind at a walker's
    pace: as the stick is camera-relative, A/D then turn a walker in an arc (the further
    the stick points from the view, the tighter) instead of circling it round the camera.
    The cars' swing round fast, so a car in a turn is seen from behind."""
    if target in ("robot", "dino"):
        # mouseLook: the mouse alone turns them when the player's controls say so.
        return {"orbit": True, "rotationDamping": 1.2, "maxSwingSpeed": 150, "mouseLook": True}
    return {"rotationDamping": 7}


def camera_rigs():
    def rig(name, oid, target, distance, height, look):
        chase = {"type": "ChaseCamera", "target": ref(target), "distance": distance, "height": height, "lookHeight": look}
        chase.update(camera_handling(target))
        return obj(name, oid=oid, tag="MainCamera", active=False, comps=[
            {"type": "Camera", "fieldOfView": 60, "near": 0.2, "far": 650}, chase, {"type": "AudioListener"}])
    return obj("CameraRigs", children=[
        rig("RobotCamera", "cam_robot", "robot", 6.5, 3.4, 1.7),
        rig("TigerCamera", "cam_tiger", "dino", 6.5, 2.9, 1.1),
        rig("CarCamera", "cam_car", "car", 12.0, 3.0, -0.6),
        rig("FlyingCarCamera", "cam_flyingcar", "flyingcar", 10.0, 3.2, -0.4),
    ])


def landing_dust():
    return obj("TigerLandingDust", oid="dino_landing", active=False,
               comps=[{"type": "ParticleSystem", "preset": "dust", "loop": False}])


def victory_dance(pos, yaw):
    """The winner's robot dancing in front of its own camera (shown by the victory sequence)."""
    dance = {"name": "victory_dance", "parameters": [], "states": [{"name": "dance", "clip": "dance"}],
             "clips": [{"name": "dance", "length": 1.6, "loop": True, "tracks": [
                 {"part": "ArmL", "property": "rotation", "keys": [[0, 0, 0, 20], [0.4, 0, 0, 160], [0.8, 0, 0, 20], [1.2, 0, 0, 160], [1.6, 0, 0, 20]]},
                 {"part": "ArmR", "property": "rotation", "keys": [[0, 0, 0, -160], [0.4, 0, 0, -20], [0.8, 0, 0, -160], [1.2, 0, 0, -20], [1.6, 0, 0, -160]]},
                 {"part": "Body", "property": "rotation", "keys": [[0, 0, -20, 0], [0.8, 0, 20, 0], [1.6, 0, -20, 0]]},
                 {"part": "Head", "property": "rotation", "keys": [[0, 0, 0, 10], [0.4, 0, 0, -10], [0.8, 0, 0, 10], [1.2, 0, 0, -10], [1.6, 0, 0, 10]]},
                 {"part": "LegL", "property": "rotation", "keys": [[0, 0, 0, 0], [0.4, -30, 0, 0], [0.8, 0, 0, 0], [1.6, 0, 0, 0]]},
                 {"part": "LegR", "property": "rotation", "keys": [[0, 0, 0, 0], [0.8, 0, 0, 0], [1.2, -30, 0, 0], [1.6, 0, 0, 0]]},
             ]}]}
    cam_pos = (0, 2.4, 6.0)
    return obj("WinDance", oid="windance", active=False, pos=pos, rot=(0, yaw, 0), children=[
        obj("Dancer", comps=[{"type": "Animator", "controller": dance}], children=robot_parts(ROBOT_BODY, prefix="dance_")),
        obj("DanceCamera", tag="MainCamera", pos=cam_pos, rot=look_at_euler(cam_pos, (0, 1.3, 0)),
            comps=[{"type": "Camera", "fieldOfView": 50, "near": 0.2, "far": 400, "depth": 20}]),
        obj("Confetti", pos=(0, 3.5, 0), comps=[{"type": "ParticleSystem", "preset": "coinburst", "rate": 25}]),
    ])


def player_group(robot_pose, tiger_pose, car_pose):
    """Every form and transformation under one parent: their poses are copied as local values."""
    fc_pos = (car_pose[0][0] + 6, car_pose[0][1], car_pose[0][2])
    return obj("Player", children=[
        robot(*robot_pose), tiger(*tiger_pose), car(*car_pose), flying_car(fc_pos, car_pose[1]),
    ] + transformations() + [landing_dust()])
