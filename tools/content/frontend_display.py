"""The settings screen's Display panel: one row per display or accessibility
setting, each with a button that shows the value in force and changes it.
`displaysettings` (on the panel) keeps the labels and calls the engine's
display control; the Display button in the settings window opens the panel.
"""

from scene_kit import obj, ref
from frontend_ui import BLUE, GREY, CENTRE, button, call, text, window, backdrop, panel_canvas, switch
import frontend_ui as ui

PANEL = "displaypanel"
ORDER = 7  # over the settings window
ROW_HEIGHT = 46
TOP = -84

# (row name, caption, value id, [(button caption or None for the value, op, hotkey)]).
ROWS = [
    ("Fullscreen", "Fullscreen", "fullscreentext", [(None, "ToggleFullscreen", "f")]),
    ("Vsync", "Vsync", "vsynctext", [(None, "ToggleVsync", "v")]),
    ("FrameRate", "Frame-rate cap", "frameratetext", [(None, "NextFrameRateCap", "c")]),
    ("RenderScale", "Render scale", "renderscaletext", [("-", "RenderScaleDown", ","), ("+", "RenderScaleUp", ".")]),
    ("UiScale", "UI scale", "uiscaletext", [("-", "UiScaleDown", "-"), ("+", "UiScaleUp", "=")]),
    ("Wrap", "Wrap long text", "wraptext", [(None, "ToggleWrap", "w")]),
    ("Palette", "HUD signal colours", "palettetext", [(None, "TogglePalette", "k")]),
    ("FocusPause", "Pause in background", "focuspausetext", [(None, "ToggleFocusPause", "u")]),
]


def value_label(oid):
    return obj("Value", oid=oid, comps=[fill_parent(), {"type": "Text", "text": "-", "fontSize": 24, "bold": True,
                                                      "wrap": False}])


def fill_parent():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def row(k, name, caption, value_id, controls):
    y = TOP - ROW_HEIGHT * k
    kids = [text("Caption", caption, (0, 0.5), (0, 0), (300, 40), font=26, align="left", pivot=(0, 0.5))]
    if len(controls) == 1:
        _, op, key = controls[0]
        kids.append(button("Change", None, (1, 0.5), (0, 0), (230, 40), [call(PANEL, op)], key, color=BLUE,
                           pivot=(1, 0.5), children=[value_label(value_id)]))
    else:
        (down_caption, down_op, down_key), (up_caption, up_op, up_key) = controls
        # Wide enough that the key hint in the corner stays clear of the sign.
        kids.append(button("Down", down_caption, (1, 0.5), (-160, 0), (70, 40), [call(PANEL, down_op)], down_key,
                           color=BLUE, font=26, pivot=(1, 0.5)))
        kids.append(obj("Shown", comps=[ui.rect((1, 0.5), (-70, 0), (90, 40), (1, 0.5))],
                        children=[value_label(value_id)]))
        kids.append(button("Up", up_caption, (1, 0.5), (0, 0), (70, 40), [call(PANEL, up_op)], up_key,
                           color=BLUE, font=26, pivot=(1, 0.5)))
    return obj(name, comps=[ui.rect((0.5, 1), (0, y), (540, 42), (0.5, 1))], children=kids)


def display_panel():
    body = [text("Title", "Display", (0.5, 1), (0, -18), (500, 52), font=38, bold=True, pivot=(0.5, 1))]
    body += [row(k, *r) for k, r in enumerate(ROWS)]
    # Beside Close: which scale some screens keep on this window when the chosen one would not fit.
    body.append(text("UiScaleNote", "", (0, 0), (16, 16), (180, 52), font=17, align="left", pivot=(0, 0),
                     oid="uiscalenote"))
    body.append(button("Close", "Close", (0.5, 0), (0, 16), (200, 52), switch(PANEL, False), "escape", "b", GREY,
                       pivot=(0.5, 0)))
    refs = {value_id: ref(value_id) for _, _, value_id, _ in ROWS + [(None, None, "uiscalenote", None)]}
    return panel_canvas("DisplayPanel", PANEL, ORDER,
                        [backdrop(), window("Window", CENTRE, (0, 0), (600, 520), body, pivot=CENTRE)],
                        extra=[dict({"type": "displaysettings"}, **refs)] + ui.switch_comps())


def open_button():
    """The settings window's button that opens the Display panel."""
    return button("Display", "Display", (0, 1), (20, -24), (150, 50), switch(PANEL, True), "d", "y", BLUE, font=26,
                  pivot=(0, 1))
