"""Screen widgets of the splash and the main menu: labelled buttons that call
an operation by name (with a hotkey, a pad button and the key hint), texts,
windows, slider rows and panel canvases.

Layout is in 1280 x 720 reference pixels, like the gameplay HUD.
"""

from scene_kit import obj, ref
from gameplay_hud import rect, label, canvas, BLUE, ORANGE, RED, GREEN, PURPLE, GREY  # noqa: F401

CENTRE = (0.5, 0.5)
FULL = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
GOLD = [1.0, 0.82, 0.15, 1.0]
DARK = [0.07, 0.09, 0.15, 0.94]

# The operation that shows or hides a panel from a button, once the engine carries one:
# (component type put on the switched object, operation taking true/false). None: back and
# close buttons that only change panels are left out, and panels are laid out so that the
# menu's own operations reach every screen.
SWITCH = ("ActiveSwitch", "SetActive")


def switchable():
    """Whether panels can be shown and hidden from buttons."""
    return SWITCH is not None


def switch(oid, on):
    """Bindings that show (on) or hide the object oid; none without the switch."""
    if SWITCH is None:
        return []
    return [{"target": ref(oid), "op": SWITCH[1], "arg": bool(on)}]


def switch_comps():
    """The components a switched object carries."""
    return [{"type": SWITCH[0]}] if SWITCH is not None else []


def call(target, op, arg=None):
    """One onClick binding."""
    b = {"target": ref(target), "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def text(name, value, anchor, pos, size, font=28, color=(1, 1, 1, 1), align="center", bold=False, oid=None,
         pivot=None, active=None):
    t = {"type": "Text", "text": value, "fontSize": font, "color": list(color), "alignment": align}
    if bold:
        t["bold"] = True
    return obj(name, oid=oid, active=active, comps=[rect(anchor, pos, size, pivot), t])


def image(name, anchor, pos, size, color, sprite="rounded", pivot=None, oid=None, active=None, children=None,
          extra=None):
    comps = [rect(anchor, pos, size, pivot), {"type": "Image", "color": list(color), "sprite": sprite}]
    return obj(name, oid=oid, active=active, comps=comps + (extra or []), children=children)


def button(name, caption, anchor, pos, size, bindings, hotkey, pad=None, color=BLUE, font=28, oid=None,
           active=None, interactable=True, hint=True, children=None, pivot=None, extra=None):
    """A labelled button; presses call the bindings in order."""
    b = {"type": "Button", "hotkey": hotkey, "showHint": hint, "onClick": list(bindings)}
    if pad:
        b["padButton"] = pad
    if not interactable:
        b["interactable"] = False
    kids = [label(caption, font)] if caption else []
    return obj(name, oid=oid, active=active, comps=[
        rect(anchor, pos, size, pivot if pivot is not None else anchor),
        {"type": "Image", "color": list(color), "sprite": "rounded", "raycastTarget": True},
        b,
    ] + (extra or []), children=kids + (children or []))


def backdrop(alpha=0.62):
    return obj("Backdrop", comps=[FULL, {"type": "Image", "color": [0, 0, 0, alpha], "raycastTarget": True}])


def window(name, anchor, pos, size, children, color=DARK, pivot=None, oid=None, active=None, extra=None):
    """A rounded window that takes the touches on it."""
    return obj(name, oid=oid, active=active, comps=[
        rect(anchor, pos, size, pivot if pivot is not None else anchor),
        {"type": "Image", "color": list(color), "sprite": "rounded", "raycastTarget": True}] + (extra or []),
        children=children)


def slider_row(name, caption, y, slider_id, target, op, width=520):
    """Caption on the left, a 0..1 slider on the right that calls op when it moves."""
    return obj(name, comps=[rect((0.5, 1), (0, y), (width + 200, 50), (0.5, 1))], children=[
        text("Caption", caption, (0, 0.5), (0, 0), (180, 44), font=28, align="left", pivot=(0, 0.5)),
        obj("Slider", oid=slider_id, comps=[
            rect((1, 0.5), (0, 0), (width, 34), (1, 0.5)),
            {"type": "Slider", "value": 1.0, "keyStep": 0.1, "fillColor": [1.0, 0.55, 0.1, 1],
             "onValueChanged": [call(target, op)]}]),
    ])


def panel_canvas(name, oid, order, children, active=False, extra=None):
    node = canvas(name, oid, children, order=order, active=active)
    node["components"] += extra or []
    return node
