"""The play-state panels of the gameplay scene (mission briefing, pause,
success, failure, time-up, loading, advert loading), the HUD's timer, health
bar, pause button and pickup indicators, and the game music.

Every panel is its own canvas above the HUD and the controls, with a dim
backdrop that takes the touches, a title and labelled buttons with hotkeys,
pad buttons and key hints. The buttons call the play-state controller on the
manager object, which plays the click itself.
"""

from scene_kit import obj, ref
from gameplay_hud import rect, label, canvas, BLUE, ORANGE, RED, GREEN, PURPLE, HUD_LEFT, HUD_PANEL_WIDTH

# The title colours: steel "IRON", hot orange "SHIFT" on night blue.
TITLE_IRON = "#d8e4ff"
TITLE_SHIFT = "#ff8c1a"
TITLE_NIGHT = [0.04, 0.06, 0.12, 1.0]
TITLE_TEXT = "<color=%s>IRON</color><color=%s>SHIFT</color>" % (TITLE_IRON, TITLE_SHIFT)

CENTRE = (0.5, 0.5)
FULL = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
# Panels draw over the HUD (0) and the control sets (1); loading covers everything.
ORDER = {"mission": 5, "pause": 6, "success": 7, "fail": 7, "timeup": 7, "ads": 15, "loading": 20}


def text(name, value, anchor, pos, size, font=28, color=(1, 1, 1, 1), align="center", bold=False, oid=None, pivot=None):
    t = {"type": "Text", "text": value, "fontSize": font, "color": list(color), "alignment": align}
    if bold:
        t["bold"] = True
    return obj(name, oid=oid, comps=[rect(anchor, pos, size, pivot), t])


def panel_button(name, caption, pos, op, hotkey, pad, color, size=(220, 74), extra_key=None, action=None):
    """A panel button calling `op` on the manager; an extra hotkey goes on a hidden child button."""
    children = [label(caption, 28)]
    if extra_key:
        children.append(obj("AltKey", comps=[
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [0, 0]},
            {"type": "Button", "hotkey": extra_key, "showHint": False, "onClick": [{"target": ref("manager"), "op": op}]}]))
    return obj(name, comps=[
        rect(CENTRE, pos, size, CENTRE),
        {"type": "Image", "color": color, "sprite": "rounded", "raycastTarget": True},
        dict({"type": "Button", "hotkey": hotkey, "padButton": pad, "showHint": True,
              "onClick": [{"target": ref("manager"), "op": op}]}, **({"action": action} if action else {})),
    ], children=children)


def backdrop(alpha=0.62):
    return obj("Backdrop", comps=[FULL, {"type": "Image", "color": [0, 0, 0, alpha], "raycastTarget": True}])


def window(size, children, color=(0.08, 0.1, 0.16, 0.92)):
    return obj("Window", comps=[rect(CENTRE, (0, 0), size, CENTRE),
                                {"type": "Image", "color": list(color), "sprite": "rounded"}], children=children)


def panel(name, oid, order, title, title_color, body, buttons, window_size=(640, 420), extra_comps=None, active=False):
    """A panel canvas: backdrop, window with its title and body, buttons along the bottom."""
    h = window_size[1]
    inside = [text("Title", title, (0.5, 1), (0, -28), (window_size[0] - 40, 60), font=44, color=title_color,
                   bold=True, pivot=(0.5, 1))] + body
    node = canvas(name, oid, [backdrop(), window(window_size, inside)] + buttons, order=order, active=active)
    if extra_comps:
        node["components"] += extra_comps
    return node


def sound_silencer(clip=None):
    """`panelsound`: the panel quiets the game music when it opens and plays its own jingle."""
    comps = [{"type": "panelsound", "gamesound": ref("gamemusic")}]
    if clip:
        comps.append({"type": "AudioSource", "clip": clip, "volume": 0.9, "playOnAwake": True, "enabled": False})
    return comps


def bottom_row(h):
    """Height of the button row inside a window h tall."""
    return -h / 2 + 62


def row(n, y, gap=240):
    """x positions of n buttons centred in a row at height y."""
    return [((k - (n - 1) / 2) * gap, y) for k in range(n)]


def mission_panel():
    # Room for four lines of briefing (the goal, the beacons, the starting form) under the title.
    h = 420
    body = [
        text("Briefing", "", (0.5, 0.5), (0, 20), (720, 170), font=30, align="left", oid="missiontext"),
    ]
    start = panel_button("Start", "Start", (0, bottom_row(h) + 4), "Startmission", "return", "a", GREEN, size=(260, 80))
    # The level opens on its briefing: this panel is up when the scene starts.
    return panel("MissionPanel", "missionpanel", ORDER["mission"], "Mission", [1, 0.82, 0.3, 1], body,
                 [start, briefing_skip(h)], window_size=(800, h), active=True)


def briefing_skip(h):
    """A key that finishes the briefing's typing at once (`skipstartstatement` of the briefing)."""
    return panel_button("Skip", "Skip", (300, bottom_row(h) + 4), "skipstartstatement", "space", "x", BLUE,
                        size=(140, 60), action="SkipBriefing")


def pause_panel():
    xs = row(3, bottom_row(300))
    buttons = [
        panel_button("Resume", "Resume", xs[0], "Resume", "p", "start", GREEN, extra_key="escape", action="Pause"),
        panel_button("Restart", "Restart", xs[1], "Restart", "r", "x", ORANGE),
        panel_button("Home", "Home", xs[2], "Home", "h", "b", PURPLE),
    ]
    body = [text("Hint", "Game paused", (0.5, 0.5), (0, 20), (560, 60), font=30, color=(0.85, 0.88, 0.95, 1))]
    return panel("PausePanel", "pausedpanel", ORDER["pause"], "Paused", [0.85, 0.9, 1, 1], body, buttons,
                 window_size=(800, 300))


def success_panel():
    h = 420
    xs = row(4, bottom_row(h), gap=190)
    buttons = [
        panel_button("Restart", "Restart", xs[0], "Restart", "r", "x", ORANGE, size=(170, 74)),
        panel_button("Next", "Next level", xs[1], "Next1", "return", "a", GREEN, size=(170, 74)),
        # Back to the menu's level selection, with the next level open.
        panel_button("Levels", "Levels", xs[2], "Next", "l", "y", BLUE, size=(170, 74)),
        panel_button("Home", "Home", xs[3], "Home", "h", "b", PURPLE, size=(170, 74)),
    ]
    return panel("SuccessPanel", "successpanel", ORDER["success"], "Level complete", [0.45, 1, 0.55, 1],
                 success_result(), buttons, window_size=(800, h), extra_comps=sound_silencer("pickup"))


STAR_GOLD = [1.0, 0.82, 0.15, 1.0]
STAR_DIM = [0.28, 0.3, 0.38, 1.0]


def result_star(k, size=64, gap=84, y=-5):
    """Star k (from 1) of the success panel: a dim star, and the gold one the win lights over it."""
    lit = obj("Lit", oid="success_star%d" % k, active=False,
              comps=[FULL, {"type": "Image", "color": STAR_GOLD, "sprite": "star"}])
    return obj("Star%d" % k, comps=[rect(CENTRE, ((k - 2) * gap, y), (size, size), CENTRE),
                                    {"type": "Image", "color": STAR_DIM, "sprite": "star"}], children=[lit])


def success_result():
    """The win's result: time and best time, coins and kills (filled in by the play-state
    controller), the stars the time earned, and the reward."""
    return [
        text("Result", "", CENTRE, (0, 75), (720, 80), font=28, oid="successtext", pivot=CENTRE),
    ] + [result_star(k) for k in range(1, 4)] + [
        text("Reward", "Reward: <color=#ffd24a>+1000 coins</color>", CENTRE, (0, -62), (600, 40), font=28,
             pivot=CENTRE),
    ]


def result_refs():
    """The play-state controller's references to the result lines and the lit stars."""
    return {"failreasontext": ref("failreason"), "successtext": ref("successtext"),
            "successstars": [ref("success_star%d" % k) for k in range(1, 4)]}


def fail_panel():
    xs = row(2, bottom_row(300), gap=280)
    buttons = [
        panel_button("Restart", "Restart", xs[0], "Restart", "r", "x", ORANGE),
        panel_button("Home", "Home", xs[1], "Home", "h", "b", PURPLE),
    ]
    return panel("FailPanel", "failpanel", ORDER["fail"], "Level failed", [1, 0.4, 0.35, 1], fail_reason(), buttons,
                 window_size=(760, 300), extra_comps=sound_silencer("warning"))


def fail_reason():
    """Why the level was lost; the play-state controller writes it when the panel opens."""
    return [text("Hint", "Mission failed. Back on your feet and try again?", (0.5, 0.5), (0, 22), (700, 80), font=28,
                 color=(0.95, 0.85, 0.85, 1), oid="failreason")]


def timeup_panel():
    xs = row(2, bottom_row(300), gap=280)
    buttons = [
        panel_button("Restart", "Restart", xs[0], "Restart", "r", "x", ORANGE),
        panel_button("Home", "Home", xs[1], "Home", "h", "b", PURPLE),
    ]
    body = [text("Hint", "The clock beat you this time.", (0.5, 0.5), (0, 20), (600, 60), font=30,
                 color=(0.95, 0.9, 0.8, 1))]
    return panel("TimeUpPanel", "timeuppanel", ORDER["timeup"], "Time's up", [1, 0.7, 0.25, 1], body, buttons,
                 window_size=(720, 300), extra_comps=sound_silencer("warning"))


def loading_panel():
    """Full screen, the game's title over night blue, while the level loads again."""
    return canvas("LoadingPanel", "loading", [
        obj("Background", comps=[FULL, {"type": "Image", "color": TITLE_NIGHT, "raycastTarget": True}]),
        text("Title", TITLE_TEXT, CENTRE, (0, 60), (900, 120), font=96, bold=True, pivot=CENTRE),
        text("Loading", "Loading...", CENTRE, (0, -60), (600, 60), font=36, color=(0.85, 0.89, 1, 1), pivot=CENTRE),
    ], order=ORDER["loading"])


def ads_loading_panel():
    """The advert-loading panel: a short wait with a progress bar before an interstitial."""
    bar = obj("Progress", comps=[rect(CENTRE, (0, -40), (520, 28), CENTRE),
                                 {"type": "Image", "color": [0.2, 0.22, 0.28, 1], "sprite": "rounded"}], children=[
        obj("Fill", oid="ads_progress", comps=[FULL, {"type": "Image", "color": [1, 0.55, 0.1, 1], "sprite": "rounded",
                                                      "fillAmount": 0.0}]),
    ])
    return canvas("AdsLoadingPanel", "dummyads", [
        backdrop(0.75),
        text("Title", "Advertisement loading", CENTRE, (0, 40), (700, 60), font=36, bold=True, pivot=CENTRE),
        bar,
    ], order=ORDER["ads"])


def ads_pacing_panel():
    """The advert-loading panel with its pacing: the bar fills over two seconds of real time,
    an interstitial is asked for half a second in, and the panel closes when full. The menu
    and the gameplay scene each hold one."""
    node = ads_loading_panel()
    node["components"].append({"type": "panelDelay", "canvas": ref("dummyads"), "Bar": ref("ads_progress"),
                               "TimeDelay": 2.0})
    return node


def panels():
    return [mission_panel(), pause_panel(), success_panel(), fail_panel(), timeup_panel(), ads_pacing_panel(),
            loading_panel()]


# ---------------------------------------------------------------- HUD additions

def hud_extras():
    """Timer (top centre), health bar under the coins, pause button, pickup indicators."""
    timer = obj("TimerPanel", comps=[rect((0.5, 1), (0, -20), (200, 64), (0.5, 1)),
                                     {"type": "Image", "color": [0, 0, 0, 0.5], "sprite": "rounded"}], children=[
        obj("TimeText", oid="timetext", comps=[FULL, {"type": "Text", "text": "--:--", "fontSize": 38, "bold": True,
                                                      "color": [1, 1, 1, 1]}]),
    ])
    health = obj("HealthPanel", comps=[rect((0, 1), (HUD_LEFT, -92), (HUD_PANEL_WIDTH, 40)),
                                       {"type": "Image", "color": [0, 0, 0, 0.5], "sprite": "rounded"}], children=[
        obj("Cross", comps=[rect((0, 0.5), (14, 0), (26, 26), (0, 0.5)),
                            {"type": "Image", "color": [0.25, 0.95, 0.4, 1], "sprite": "rounded"}]),
        obj("HealthBar", oid="healthbar", comps=[
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
             "anchoredPosition": [50, 0], "sizeDelta": [-64, -12]},
            {"type": "Slider", "value": 1.0, "interactable": False, "fillColor": [0.25, 0.9, 0.35, 1],
             "handleColor": [0, 0, 0, 0], "backgroundColor": [0.3, 0.08, 0.08, 0.9]}]),
    ])
    pause = obj("PauseButton", oid="pausebutton", comps=[
        rect((1, 1), (-274, -20), (110, 64), (1, 1)),
        {"type": "Image", "color": [0.12, 0.45, 0.9, 0.85], "sprite": "rounded", "raycastTarget": True},
        {"type": "Button", "hotkey": "p", "padButton": "start", "action": "Pause", "showHint": True,
         "onClick": [{"target": ref("manager"), "op": "Paused"}]},
    ], children=[label("Pause", 24), obj("AltKey", comps=[
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [0, 0]},
        {"type": "Button", "hotkey": "escape", "showHint": False, "onClick": [{"target": ref("manager"), "op": "Paused"}]}])])
    # The pickup flashes under the health bar, clear of the banner and the timer.
    coin_flash = text("CoinPicked", "<color=#ffd24a>+100</color>", (0, 1), (HUD_LEFT + 6, -140), (120, 44), font=32,
                      bold=True, oid="coinimg", align="left")
    coin_flash["active"] = False
    health_flash = text("HealthPicked", "<color=#40f060>+300 HP</color>", (0, 1), (HUD_LEFT + 6, -186), (160, 40),
                        font=28, bold=True, oid="healthimg", align="left")
    health_flash["active"] = False
    return [timer, health, pause, coin_flash, health_flash]


def game_music():
    return obj("GameMusic", oid="gamemusic", comps=[
        # At the player's saved music volume (the settings slider), like the menu's music.
        {"type": "AudioSource", "clip": "music", "loop": True, "music": True, "playOnAwake": True, "volume": 1.0,
         "volumeKey": "music"}])
