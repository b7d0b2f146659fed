"""The gameplay scene's screen UI: one control canvas per form (authored
inactive; the level controller turns on the one of the active form) and the
HUD canvas with the coin counter, the minimap with its markers and the arrow
to the nearest objective.

Layout is in 1280 x 720 reference pixels. Every button carries a text label
and a keyboard hotkey plus a pad button, with the key hint drawn on it; a
button of a player action names it, so the keys the player bound press it and
show on it (the authored keys are the same as the action's first ones). The
HUD keeps clear of the large banner the game shows top left during every
briefing and pause (src/platform/ui/ad_overlay.h: 300 x 250 at the corner).
"""

from scene_kit import obj, ref

BLUE = [0.12, 0.45, 0.9, 0.85]
ORANGE = [0.95, 0.5, 0.1, 0.85]
RED = [0.85, 0.2, 0.18, 0.85]
GREEN = [0.15, 0.65, 0.35, 0.85]
PURPLE = [0.55, 0.3, 0.85, 0.85]


def rect(anchor, pos, size, pivot=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot if pivot is not None else anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def label(text, size=24):
    return obj("Label", comps=[
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": text, "fontSize": size, "bold": True}])


def form_button(name, text, anchor, pos, op, hotkey, pad, color=BLUE, size=(170, 70), action=None):
    """A form-switch (or action) button calling an operation on the manager or a form."""
    target, op_name = op
    b = {"type": "Button", "hotkey": hotkey, "padButton": pad, "showHint": True, "sound": "click",
         "onClick": [{"target": ref(target), "op": op_name}]}
    if action:
        b["action"] = action
    return obj(name, comps=[
        rect(anchor, pos, size),
        {"type": "Image", "color": color, "sprite": "rounded", "raycastTarget": True},
        b,
    ], children=[label(text)])


def hold_button(name, text, anchor, pos, size, key, pad, button, color, press=None, release=None, action=None):
    """A held touch button (jump, boost, brake) with its label; press/release call operations.
    Its action is the virtual button it feeds unless said otherwise."""
    c = {"type": "TouchButton", "button": button, "label": text, "key": key, "padButton": pad,
         "action": action or button, "color": color, "pressedColor": [min(1, color[0] + 0.25), min(1, color[1] + 0.25), min(1, color[2] + 0.25), 0.95]}
    if press:
        c["onPress"] = [{"target": ref(press[0]), "op": press[1]}]
    if release:
        c["onRelease"] = [{"target": ref(release[0]), "op": release[1]}]
    return obj(name, comps=[rect(anchor, pos, size), c])


def stick(name="Stick", pos=(50, 50), size=(230, 230)):
    return obj(name, comps=[rect((0, 0), pos, size), {"type": "TouchStick"}])


def hint(text):
    """A small caption above the stick saying what it does."""
    return obj("StickHint", comps=[rect((0, 0), (50, 290), (260, 30)),
                                   {"type": "Text", "text": text, "fontSize": 18, "color": [1, 1, 1, 0.8],
                                    "alignment": "left"}])


# The play screen's layers (the HUD and each form's controls), laid out edge to edge over each
# other: the engine holds them at the one UI scale at which all of them fit the window together.
PLAY_LAYERS = "play"


def canvas(name, oid, children, order=1, active=False, navigation=True, layer=None):
    """A screen canvas; the play controls and the HUD take no menu focus (navigation off), so
    the d-pad that steers never walks a focus over them."""
    c = {"type": "Canvas", "renderMode": "overlay", "referenceResolution": [1280, 720], "sortingOrder": order}
    if not navigation:
        c["navigation"] = False
    if layer:
        c["layoutGroup"] = layer
    return obj(name, oid=oid, active=active, comps=[c], children=children)


BR = (1, 0)  # bottom-right anchor

# The large banner's corner (reference pixels) and the HUD's left edge just right of it.
LARGE_BANNER = (300, 250)
HUD_LEFT = LARGE_BANNER[0] + 24
HUD_PANEL_WIDTH = 200
GREY = [0.45, 0.47, 0.52, 0.85]


def control_sets():
    robot = canvas("RobotControls", "controls_robot", [
        stick(), hint("Walk"),
        hold_button("Jump", "Jump", BR, (-50, 50), (140, 140), "space", "a", "Jump", GREEN),
        hold_button("Crouch", "Crouch", BR, (-210, 50), (120, 100), "c", "rightshoulder", "Crouch", GREY),
        form_button("ToTiger", "Tiger", BR, (-50, 220), ("manager", "RobotoTiger"), "t", "y", ORANGE, action="ToTiger"),
        form_button("ToCar", "Car", BR, (-50, 305), ("manager", "RobotoCar"), "v", "x", BLUE, action="ToCar"),
    ])
    tiger = canvas("TigerControls", "controls_tiger", [
        stick(), hint("Run"),
        hold_button("Jump", "Jump", BR, (-50, 50), (140, 140), "space", "a", "Jump", GREEN),
        form_button("Smash", "Smash", BR, (-210, 60), ("dino", "Smash"), "e", "b", RED, size=(130, 100), action="Smash"),
        hold_button("Crouch", "Crouch", BR, (-360, 60), (120, 100), "c", "rightshoulder", "Crouch", GREY),
        form_button("ToRobot", "Robot", BR, (-50, 220), ("manager", "TigertoRobot"), "r", "y", PURPLE, action="ToRobot"),
    ])
    car = canvas("CarControls", "controls_car", [
        stick(), hint("Steer / drive"),
        hold_button("Boost", "Boost", BR, (-50, 50), (140, 140), "lshift", "rightshoulder", "Boost", ORANGE,
                    press=("car", "Spdup"), release=("car", "Spdup2")),
        hold_button("Brake", "Brake", BR, (-210, 50), (130, 110), "b", "b", "Brake", RED,
                    press=("car", "Spddown"), release=("car", "Spddown1")),
        form_button("ToRobot", "Robot", BR, (-50, 220), ("manager", "CartoRobot"), "r", "y", PURPLE, action="ToRobot"),
        form_button("ToFlyingCar", "Fly", BR, (-50, 305), ("manager", "CartoFlyingCar"), "f", "leftshoulder", GREEN,
                    action="ToFlyingCar"),
    ])
    flying = canvas("FlyingCarControls", "controls_flyingcar", [
        stick(), hint("Fly / turn"),
        hold_button("Climb", "Up", BR, (-50, 50), (130, 110), "space", "a", "Jump", GREEN),
        hold_button("Descend", "Down", BR, (-200, 50), (130, 110), "c", "x", "Descend", BLUE),
        form_button("ToCar", "Land", BR, (-50, 220), ("manager", "FlyingCartoCar"), "g", "leftshoulder", BLUE, action="Land"),
    ])
    return feel_controls([robot, tiger, car, flying])


YELLOW = [0.9, 0.75, 0.15, 0.85]


def feel_controls(sets):
    """The robot's Run and the vehicles' Reset on their control sets, and every set marked
    as the player's controls: refused while play is held (briefing, decided level), and
    taking no menu focus (the d-pad that steers never walks a focus over them). Each sits
    left of the form buttons, clear of the fire buttons further left and of the car's horn
    below the reset."""
    robot, tiger, car, flying = sets
    robot["children"].append(
        hold_button("Run", "Run", BR, (-225, 165), (120, 100), "lshift", "leftstick", "Run", YELLOW))
    for vehicle in (car, flying):
        vehicle["children"].append(
            hold_button("Reset", "Hold: reset", BR, (-230, 250), (115, 90), "q", "back", "Reset", GREY))
    for s in sets:
        s["components"][0]["playControls"] = True
        s["components"][0]["navigation"] = False
        s["components"][0]["layoutGroup"] = PLAY_LAYERS
    return sets


def hud():
    """The HUD: coin counter top-left (clear of the banner), minimap top-right, the objective arrow."""
    coins = obj("CoinsPanel", comps=[rect((0, 1), (HUD_LEFT, -20), (HUD_PANEL_WIDTH, 64)),
                                     {"type": "Image", "color": [0, 0, 0, 0.5], "sprite": "rounded"}], children=[
        obj("CoinIcon", comps=[rect((0, 0.5), (14, 0), (40, 40), pivot=(0, 0.5)),
                               {"type": "Image", "color": [1, 0.82, 0.15, 1], "sprite": "circle"}]),
        obj("CoinsText", oid="coinstext", comps=[
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
             "anchoredPosition": [66, 0], "sizeDelta": [-76, 0]},
            {"type": "Text", "text": "0/0",
             "fontSize": 30, "alignment": "left", "bold": True, "color": [1, 0.9, 0.4, 1]}]),
    ])
    return canvas("HUD", "othercanvas", [coins, minimap(), objective_pointer()], order=0, navigation=False, layer=PLAY_LAYERS)


# What the minimap marks (tag, colour): pickups, the level's targets and its enemies.
MAP_MARKERS = [
    ("coin", [1.0, 0.82, 0.15, 1]),
    ("health", [0.3, 1.0, 0.45, 1]),
    ("checkpoint", [0.35, 0.9, 1.0, 1]),
    ("Extra", [1.0, 0.55, 0.15, 1]),
    ("Enemy", [1.0, 0.25, 0.2, 1]),
]


def minimap():
    return obj("Minimap", oid="minimap", comps=[
        rect((1, 1), (-24, -20), (230, 230)),
        {"type": "Minimap", "worldRadius": 90, "tags": ["road", "building", "water"],
         "tagColors": [[0.32, 0.32, 0.36, 1], [0.78, 0.72, 0.6, 1], [0.2, 0.45, 0.75, 1]],
         "markerTags": [t for t, _ in MAP_MARKERS], "markerColors": [c for _, c in MAP_MARKERS], "markerRadius": 3.5},
    ])


# Where the objective arrow may go: the screen less the HUD's top band, the form buttons down the
# right and the stick (with its caption) and action buttons along the bottom (left, bottom, right,
# top insets). Each area, less the arrow's margin, must hold the screen's centre.
POINTER_INSETS = (0, 300, 240, 96)
# And a strip down the middle to the bottom, between the stick and the action buttons, so a
# target behind the form is shown below it (centre offset and width, reference pixels).
POINTER_BEHIND = (-85, 450)


def objective_pointer():
    """The arrow to the nearest coin or checkpoint beacon, with its distance, kept inside its two
    areas, clear of the HUD and the controls."""
    left, bottom, right, top = POINTER_INSETS
    main = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(left - right) / 2, (bottom - top) / 2], "sizeDelta": [-(left + right), -(bottom + top)]}
    return obj("ObjectivePointer", comps=[
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "ObjectivePointer", "tags": ["coin", "checkpoint"], "firstTags": ["Extra"], "playerTag": "Player",
         "color": [1, 0.85, 0.25, 1], "size": 30, "margin": 40}], children=[
        obj("Area", comps=[main]),
        obj("BehindStrip", comps=[rect((0.5, 0), (POINTER_BEHIND[0], 20), (POINTER_BEHIND[1], 584), (0.5, 0))]),
    ])
