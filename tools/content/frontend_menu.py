"""The main menu's panels: the main panel with the coin balance, the quit
confirmation, the settings (volumes, rating stars, promotion icons), the
character shop, the mode chooser and the level grid, and the two loading
panels. Buttons call the menu's behaviours by name; `MainMenu` sits on the
object "menu".
"""

from scene_kit import obj, ref
import gameplay_panels as panels
import frontend_ui as ui
import frontend_display as display
from frontend_ui import (BLUE, ORANGE, RED, GREEN, PURPLE, GREY, GOLD, CENTRE, FULL, button, call, text, image,
                         window, backdrop, slider_row, panel_canvas, switch)

LEVELS = 40
MODES = [("Downtown", "Levels 1-10"), ("Harbour", "Levels 11-20"), ("Foundry", "Levels 21-30"),
         ("Skyline", "Levels 31-40")]
# One keyboard row per mode: the grid is laid out like the keys.
LEVEL_KEYS = ["1234567890", "qwertyuiop", "asdfghjkl;", "zxcvbnm,./"]
PRICES = [0, 5000, 12000]
ORDER = {"main": 1, "shop": 2, "levels": 2, "topbar": 4, "settings": 5, "controls": 6, "quit": 7}
# The Controls panel's rows: one per action of the game's table (src/progress/control_actions.cpp),
# in two columns.
CONTROL_ROWS = 25
CONTROL_COLUMN_ROWS = 13
MENU = "menu"
# One icon shape per promoted game.
ICONS = ["rounded", "circle", "ring", "arrow", "white"]


def coin_balance():
    """Top-right coin counter, over every panel but the loading screens."""
    box = image("Coins", (1, 1), (-24, -20), (250, 64), [0, 0, 0, 0.55], children=[
        image("CoinIcon", (0, 0.5), (14, 0), (40, 40), GOLD, sprite="circle", pivot=(0, 0.5)),
        obj("CashText", oid="cashtext", comps=[
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
             "anchoredPosition": [66, 0], "sizeDelta": [-80, 0]},
            {"type": "Text", "text": "0", "fontSize": 32, "alignment": "left", "bold": True,
             "color": [1, 0.9, 0.4, 1]}]),
    ])
    return panel_canvas("TopBar", "topbar", ORDER["topbar"], [box], active=True)


# ---------------------------------------------------------------- main panel

def main_panel():
    entries = [("Play", "Play", "Play", "return", "a", GREEN),
               ("Settings", "Settings", "Settings", "s", "y", BLUE),
               ("Rate", "Rate us", "Rateus", "r", "x", ORANGE),
               ("MoreGames", "More games", "MoreApps", "m", "leftshoulder", PURPLE),
               ("Privacy", "Privacy", "Privacy", "p", "back", GREY),
               ("Quit", "Quit", "Quit", "escape", "b", RED)]
    buttons = [button(name, caption, (0, 1), (60, -236 - 74 * k), (320, 62), [call(MENU, op)], key, pad, color,
                      pivot=(0, 1))
               for k, (name, caption, op, key, pad, color) in enumerate(entries)]
    title = text("Title", panels.TITLE_TEXT, (0, 1), (56, -40), (600, 110), font=96, bold=True, align="left",
                 pivot=(0, 1))
    tagline = text("Tagline", "<color=%s>Robot. Tiger. Car. Flying car.</color>" % panels.TITLE_SHIFT, (0, 1),
                   (62, -150), (600, 40), font=28, align="left", pivot=(0, 1))
    bar = image("UpgradeBar", (0.5, 0), (120, 24), (640, 64), [0.1, 0.12, 0.2, 0.88], oid="upgradebar",
                pivot=(0.5, 0), children=[
                    text("Note", "New liveries in the shop: press Play to look.", (0, 0.5), (20, 0), (440, 50),
                         font=24, align="left", pivot=(0, 0.5)),
                    button("GotIt", "Got it", (1, 0.5), (-10, 0), (150, 48), [call(MENU, "upgrade")], "u",
                           "rightshoulder", GREY, font=24, pivot=(1, 0.5))])
    return panel_canvas("MainPanel", "mainpanel", ORDER["main"], [title, tagline] + buttons + [bar],
                        extra=ui.switch_comps())


def quit_panel():
    body = [
        text("Title", "Quit Ironshift?", (0.5, 1), (0, -30), (560, 60), font=44, bold=True, pivot=(0.5, 1)),
        text("Hint", "Your coins and levels are saved.", CENTRE, (0, 10), (560, 50), font=28,
             color=(0.85, 0.88, 0.95, 1)),
        button("Yes", "Yes, quit", CENTRE, (-140, -90), (230, 70), [call(MENU, "Yes")], "y", "x", RED,
               pivot=CENTRE),
        button("No", "No", CENTRE, (140, -90), (230, 70), [call(MENU, "No")], "n", "b", GREEN, pivot=CENTRE,
               children=[obj("AltKey", comps=[
                   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [0, 0]},
                   {"type": "Button", "hotkey": "escape", "showHint": False, "onClick": [call(MENU, "No")]}])]),
    ]
    return panel_canvas("QuitPanel", "quitpanel", ORDER["quit"],
                        [backdrop(), window("Window", CENTRE, (0, 0), (640, 320), body, pivot=CENTRE)])


# ---------------------------------------------------------------- settings

def star(k):
    """Star k (from 1): a dim disc, the lit disc the rating turns on, its number."""
    lit = image("Lit", (0.5, 0.5), (0, 0), (58, 58), GOLD, sprite="circle", oid="star%d_lit" % k, pivot=CENTRE)
    binds = [call("rating", "starfeedback", k)]
    if k >= 4:
        binds.append(call("rating", "OpenStore"))  # a good rating goes on to the store page
    return obj("Star%d" % k, comps=[
        ui.rect((0.5, 1), (-210 + 85 * (k - 1), -50), (70, 70), (0.5, 1)),
        {"type": "Image", "color": [0.3, 0.32, 0.4, 1], "sprite": "circle", "raycastTarget": True},
        {"type": "Button", "hotkey": str(k), "showHint": True, "onClick": binds},
    ], children=[lit, ui.label(str(k), 26)])


def rating_group():
    ok = button("OK", "OK", (0.5, 1), (245, -56), (110, 58), [call(MENU, "OnView")] + switch("rating", False),
                "o", "a", GREEN, oid="rating_ok", active=False, pivot=(0.5, 1), font=26)
    return obj("Rating", oid="rating", comps=[
        ui.rect((0.5, 1), (0, -206), (640, 140), (0.5, 1)),
        {"type": "feedback", "stars": [ref("star%d_lit" % k) for k in range(1, 6)], "ok": ref("rating_ok"),
         "storeurl": "https://play.google.com/store/apps/details?id=com.ironshift.game"},
    ] + ui.switch_comps(), children=[
        text("Caption", "Enjoying Ironshift? Rate it:", (0.5, 1), (0, 0), (600, 40), font=26, pivot=(0.5, 1)),
    ] + [star(k) for k in range(1, 6)] + [ok])


def promo_controller():
    """The two icons pop in whenever a new pair is shown."""
    keys = [[0, 0.6, 0.6, 1], [0.18, 1.1, 1.1, 1], [0.3, 1, 1, 1]]
    return {"name": "crosspromo", "parameters": [],
            "clips": [{"name": "crosspromo", "length": 0.3, "loop": False,
                       "tracks": [{"part": p, "property": "scale", "keys": keys} for p in ("Slot0", "Slot1")]}],
            "states": [{"name": "crosspromo", "clip": "crosspromo"}]}


def promo_slot(s):
    """Promotion slot s: the icon (its shape set by the cross-promotion), its caption under it."""
    return obj("Slot%d" % s, oid="promo_slot%d" % s, comps=[
        ui.rect((0.5, 1), (-110 + 220 * s, -44), (130, 100), (0.5, 1)),
        {"type": "Image", "color": [[0.35, 0.75, 0.95, 1], [0.98, 0.7, 0.3, 1]][s], "sprite": "rounded",
         "raycastTarget": True},
        {"type": "Button", "hotkey": "gh"[s], "showHint": True,
         "onClick": [call("promo", "iconpres%d" % (s + 1))]},
    ], children=[text("Caption", "Free game", (0.5, 0), (0, -4), (200, 28), font=20, bold=True,
                      color=(0.85, 0.88, 0.95, 1), pivot=(0.5, 1))])


def promo_group(titles):
    # Laid out so its captions end above the Close button at the window's foot.
    return obj("Promotion", oid="promo", comps=[
        ui.rect((0.5, 1), (0, -340), (640, 180), (0.5, 1)),
        # The animator comes first so it is ready when the first pair is shown.
        {"type": "Animator", "controller": promo_controller()},
        {"type": "crosspromoz", "icons": ICONS[:len(titles)], "placeholder": [ref("promo_slot0"), ref("promo_slot1")],
         "current": 0, "gameurls": [t["url"] for t in titles]},
    ], children=[text("Caption", "More games from us", (0.5, 1), (0, 0), (600, 40), font=26, pivot=(0.5, 1))]
        + [promo_slot(s) for s in range(2)])


def settings_panel(titles):
    body = [
        text("Title", "Settings", (0.5, 1), (0, -22), (600, 56), font=42, bold=True, pivot=(0.5, 1)),
        slider_row("Music", "Music", -96, "musicslider", "audiosettings", "MusicSelector", width=380),
        slider_row("Sound", "Sound", -156, "soundslider", "audiosettings", "volumeSelector", width=380),
        rating_group(),
        promo_group(titles),
        display.open_button(),
    ]
    if ui.switchable():
        body.append(button("Close", "Close", (0.5, 0), (0, 20), (220, 60),
                           [call(MENU, "SettingBack")] + switch("settings", False), "escape", "b", GREY,
                           pivot=(0.5, 0)))
        body.append(button("Controls", "Controls", (0, 0), (24, 20), (190, 60), switch("controls", True), "k", "x",
                           BLUE, pivot=(0, 0), font=26))
    win = window("Window", (1, 0.5), (-28, -34), (660, 620), body, pivot=(1, 0.5))
    return panel_canvas("SettingsPanel", "settings", ORDER["settings"], [win], extra=ui.switch_comps())


def control_row(k):
    """Row k of the Controls panel: the action's name, its key cell and its pad cell (texts
    filled in by the panel's controlsscreen from the input system's table)."""
    col, line = divmod(k, CONTROL_COLUMN_ROWS)
    cell = lambda name, x, op, oid: obj(name, comps=[
        ui.rect((0, 0.5), (x, 0), (160, 31), (0, 0.5)),
        {"type": "Image", "color": [0.2, 0.24, 0.34, 1], "sprite": "rounded", "raycastTarget": True},
        {"type": "Button", "hotkey": "", "showHint": False, "sound": "click", "onClick": [call("controls", op, k)]},
    ], children=[obj("Text", oid=oid, comps=[FULL, {"type": "Text", "text": "-", "fontSize": 19}])])
    return obj("Row%d" % k, oid="ctl_row%d" % k, comps=[
        ui.rect((0, 1), (36 + 590 * col, -100 - 36 * line), (570, 34), (0, 1))], children=[
        text("Action", "", (0, 0.5), (0, 0), (238, 34), font=20, align="left", pivot=(0, 0.5), oid="ctl_label%d" % k),
        cell("Key", 244, "RebindKey", "ctl_key%d" % k),
        cell("Pad", 410, "RebindPad", "ctl_pad%d" % k),
    ])


def controls_panel():
    """Every action with its key and pad button; a cell pressed waits for the new one."""
    heads = []
    for col in range(2):
        x = 36 + 590 * col
        heads += [text("ActionHead%d" % col, "Action", (0, 1), (x, -66), (238, 30), font=20, align="left",
                       color=(0.7, 0.75, 0.85, 1), pivot=(0, 1)),
                  text("KeyHead%d" % col, "Key", (0, 1), (x + 244, -66), (160, 30), font=20, color=(0.7, 0.75, 0.85, 1),
                       pivot=(0, 1)),
                  text("PadHead%d" % col, "Pad", (0, 1), (x + 410, -66), (160, 30), font=20,
                       color=(0.7, 0.75, 0.85, 1), pivot=(0, 1))]
    toggles = [
        button("MouseLook", "", (0, 0), (36, 22), (250, 56), [call("controls", "ToggleMouseLook")], "m", "leftshoulder",
               PURPLE, pivot=(0, 0), children=[obj("Caption", comps=[FULL, {"type": "Text", "text": "Mouse look: off",
                                                                               "fontSize": 24, "bold": True}],
                                                   oid="ctl_mouselook")]),
        button("Rumble", "", (0, 0), (302, 22), (210, 56), [call("controls", "ToggleRumble")], "u", "rightshoulder",
               PURPLE, pivot=(0, 0), children=[obj("Caption", comps=[FULL, {"type": "Text", "text": "Rumble: on",
                                                                               "fontSize": 24, "bold": True}],
                                                   oid="ctl_rumble")]),
        button("Reset", "Reset to defaults", (1, 0), (-264, 22), (260, 56), [call("controls", "ResetDefaults")],
               "delete", "y", ORANGE, pivot=(1, 0), font=24),
        button("Back", "Back", (1, 0), (-28, 22), (200, 56),
               [call("controls", "Close")] + switch("controls", False), "escape", "b", GREY, pivot=(1, 0), font=26),
    ]
    body = [
        text("Title", "Controls", (0, 1), (36, -14), (400, 50), font=40, bold=True, align="left", pivot=(0, 1)),
        text("Status", "", (0, 0), (36, 84), (1140, 30), font=21, align="left", color=(1, 0.9, 0.55, 1),
             pivot=(0, 0), oid="ctl_status"),
    ] + heads + [control_row(k) for k in range(CONTROL_ROWS)] + toggles
    win = window("Window", CENTRE, (0, 0), (1216, 700), body, pivot=CENTRE)
    screen = {"type": "controlsscreen",
              "rows": [ref("ctl_row%d" % k) for k in range(CONTROL_ROWS)],
              "labeltexts": [ref("ctl_label%d" % k) for k in range(CONTROL_ROWS)],
              "keytexts": [ref("ctl_key%d" % k) for k in range(CONTROL_ROWS)],
              "padtexts": [ref("ctl_pad%d" % k) for k in range(CONTROL_ROWS)],
              "status": ref("ctl_status"), "mouselooktext": ref("ctl_mouselook"), "rumbletext": ref("ctl_rumble")}
    node = panel_canvas("ControlsPanel", "controls", ORDER["controls"], [backdrop(), win], extra=ui.switch_comps())
    node["components"].append(screen)
    return node


def audio_settings():
    """Applies the saved volumes when the menu starts; the sliders save new ones."""
    return obj("AudioSettings", oid="audiosettings", comps=[{
        "type": "settingscript", "Musicslider": ref("musicslider"), "Soundslider": ref("soundslider"),
        "Sound": ref(MENU), "Music": [ref("music")]}])


# ---------------------------------------------------------------- character shop

SHOP_NAMES = ["Striker", "Bulwark", "Falcon"]


def shop_panel():
    # The notice stays left of the "<" button (its left edge at x 395).
    notice = window("NoCash", (0, 0), (40, 130), (340, 190), [
        text("Title", "Not enough coins", (0.5, 1), (0, -20), (320, 50), font=32, bold=True,
             color=(1, 0.55, 0.4, 1), pivot=(0.5, 1)),
        text("Hint", "Win levels to earn more.", CENTRE, (0, -6), (320, 40), font=24),
    ] + ([button("OK", "OK", (0.5, 0), (0, 16), (160, 54), switch("nocash", False), "o", "y", GREY,
                 pivot=(0.5, 0), font=26)] if ui.switchable() else []),
        oid="nocash", active=False, pivot=(0, 0), extra=ui.switch_comps())
    items = [
        text("Title", "Choose your robot", (0.5, 1), (0, -24), (800, 60), font=48, bold=True, pivot=(0.5, 1)),
        text("Names", "  -  ".join(SHOP_NAMES), (0.5, 1), (0, -84), (800, 36), font=24,
             color=(0.8, 0.85, 0.95, 1), pivot=(0.5, 1), oid="shop_names"),
        button("Left", "<", CENTRE, (-200, -10), (90, 110), [call("shop", "left")], "left", "dpleft", BLUE, font=44,
               pivot=CENTRE),
        button("Right", ">", CENTRE, (440, -10), (90, 110), [call("shop", "right")], "right", "dpright", BLUE,
               font=44, pivot=CENTRE),
        image("PriceBox", (0.5, 0), (240, 118), (260, 60), [0, 0, 0, 0.5], pivot=(0.5, 0), children=[
            image("CoinIcon", (0, 0.5), (14, 0), (34, 34), GOLD, sprite="circle", pivot=(0, 0.5), oid="shop_coinicon"),
            text("Price", "", (0, 0), (0, 0), (0, 0), font=32, bold=True, color=(1, 0.9, 0.4, 1), oid="shop_price"),
            owned_caption()]),
        button("Buy", "Buy", (0.5, 0), (240, 36), (220, 70), [call("shop", "buygun")], "b", "x", ORANGE,
               oid="shop_buy", active=False, pivot=(0.5, 0)),
        button("Next", "Next", (1, 0), (-40, 36), (240, 74), [call(MENU, "Next")], "return", "a", GREEN,
               pivot=(1, 0)),
        notice,
    ]
    # The price text fills its box right of the coin.
    price = items[4]["children"][1]
    price["components"][0] = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
                              "anchoredPosition": [56, 0], "sizeDelta": [-70, 0]}
    if ui.switchable():
        items.append(button("Back", "Back", (0, 0), (40, 36), (200, 74),
                            [call(MENU, "Back")] + switch("shop", False) + switch("mainpanel", True),
                            "escape", "b", GREY, pivot=(0, 0)))
    shop = {"type": "gunselection", "Guns": [ref("char%d" % k) for k in range(3)], "cost": PRICES,
            "guncost": ref("shop_price"), "buybutton": ref("shop_buy"), "nocash": ref("nocash"),
            "buttonSound": "click", **ownership_refs(),
            "DroidMaterial": "DroidMaterial", "RobotMaterial": "RobotMaterial", "CarMaterial": "CarMaterial"}
    for mat in ("Droid", "Robot", "Car"):
        for k in range(3):
            shop["%sTexture%d" % (mat, k + 1)] = "character%d" % k
    return panel_canvas("CharacterShop", "shop", ORDER["shop"], items,
                        extra=[shop, {"type": "AudioSource", "volume": 0.9}] + ui.switch_comps())


def owned_caption():
    """Shown in the price box instead of a price while an owned robot is shown."""
    return obj("Owned", oid="shop_owned", active=False, comps=[
        FULL, {"type": "Text", "text": "Owned", "fontSize": 30, "bold": True, "color": [0.45, 1, 0.55, 1]}])


def ownership_refs():
    """The shop's price-box coin, its "Owned" caption and the names line it marks."""
    return {"priceicon": ref("shop_coinicon"), "owned": ref("shop_owned"), "names": ref("shop_names"),
            "gunnames": SHOP_NAMES}


# ---------------------------------------------------------------- modes and levels

def fill(name, color, grow=0, sprite="rounded", oid=None, active=None, children=None):
    """An element covering its parent (grown by `grow` pixels all round)."""
    return obj(name, oid=oid, active=active, comps=[
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [2 * grow, 2 * grow]},
        {"type": "Image", "color": list(color), "sprite": sprite}], children=children)


def padlock(size=22, anchor=(0, 1), pos=(6, -6)):
    """A small padlock drawn from a ring and a block (top-left corner by default, clear of the key hint)."""
    return obj("Padlock", comps=[ui.rect(anchor, pos, (size, size * 1.2), anchor)], children=[
        image("Shackle", (0.5, 1), (0, 0), (size * 0.8, size * 0.8), GOLD, sprite="ring", pivot=(0.5, 1)),
        image("Block", (0.5, 0), (0, 0), (size, size * 0.7), GOLD, pivot=(0.5, 0)),
    ])


def level_button(n):
    row, col = divmod(n - 1, 10)
    # The number sits in the upper part; the bottom strip holds the padlock of a locked level
    # or the stars of a won one, so neither covers the number.
    lock = fill("Lock", [0.02, 0.03, 0.06, 0.6], children=[padlock(16, (0.5, 0), (0, 5))])
    # The highest level open: a gold underline and corner chip.
    marker = obj("Marker", active=False, comps=[FULL], children=[
        obj("Bar", comps=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                           "anchoredPosition": [0, -4], "sizeDelta": [0, 8]},
                          {"type": "Image", "color": GOLD, "sprite": "rounded"}]),
        image("Chip", (0, 1), (-6, 6), (22, 22), GOLD, sprite="circle", pivot=(0, 1))])
    number = obj("Label", comps=[
        {"type": "RectTransform", "anchorMin": [0, 0.34], "anchorMax": [1, 0.9], "sizeDelta": [0, 0]},
        {"type": "Text", "text": str(n), "fontSize": 30, "bold": True}])
    return obj("Level%02d" % n, oid="level%02d" % n, comps=[
        ui.rect((0.5, 1), (-400 + 92 * col, -150 - 96 * row), (84, 76), (0.5, 1)),
        {"type": "Image", "color": [0.16, 0.4, 0.78, 0.95], "sprite": "rounded", "raycastTarget": True},
        {"type": "Button", "interactable": False, "hotkey": LEVEL_KEYS[row][col], "showHint": True,
         "onClick": [call("levelsel", "selected_level", n)]},
        {"type": "ScaleTween", "minScale": 1.0, "maxScale": 1.12, "period": 0.9, "enabled": False},
    ], children=[lock, number, marker, level_stars(n)])


def level_stars(n):
    """A won level's stars along the bottom of its button: dim stars, each with the gold one
    the level selection lights over it."""
    stars = [obj("Star%d" % k, comps=[ui.rect((0.5, 0.5), ((k - 2) * 19, 0), (18, 18), CENTRE),
                                      {"type": "Image", "color": [0.05, 0.08, 0.18, 0.7], "sprite": "star"}],
                 children=[obj("Lit", active=False, comps=[FULL, {"type": "Image", "color": GOLD, "sprite": "star"}])])
             for k in range(1, 4)]
    return obj("Stars", oid="level%02d_stars" % n, active=False,
               comps=[ui.rect((0.5, 0), (0, 4), (60, 18), (0.5, 0))], children=stars)


def level_grid():
    rows = [text("Row%d" % m, "%s" % MODES[m][0], (0.5, 1), (-540, -172 - 96 * m), (170, 36), font=24,
                 align="right", color=(0.8, 0.85, 0.95, 1), pivot=(0.5, 1)) for m in range(4)]
    items = [
        text("Title", "Choose a level", (0.5, 1), (0, -28), (800, 60), font=46, bold=True, pivot=(0.5, 1)),
        text("Hint", "Keys by row: 1-0, Q-P, A-;, Z-/", (0.5, 1), (0, -86), (800, 34), font=22,
             color=(0.75, 0.8, 0.9, 1), pivot=(0.5, 1)),
    ] + rows + [level_button(n) for n in range(1, LEVELS + 1)] + [
        button("Start", "Start", (0.5, 0), (0, 40), (280, 80), [call(MENU, "startmission")], "return", "a", GREEN,
               pivot=(0.5, 0), font=32),
    ]
    if ui.switchable():
        items.append(button("Back", "Back", (0, 0), (40, 40), (200, 74),
                            [call(MENU, "Back")] + switch("lvlgrid", False) + switch("seasons", True),
                            "escape", "b", GREY, pivot=(0, 0)))
    # Without a panel switch the grid always lies under the mode chooser, which a mode button lifts.
    return obj("LevelGrid", oid="lvlgrid", active=True if not ui.switchable() else False,
               comps=[FULL] + ui.switch_comps(), children=items)


def mode_button(m):
    name, levels = MODES[m]
    marker = text("Current", "<color=#ffd24a>CURRENT</color>", (0.5, 0), (0, 12), (200, 30), font=22, bold=True,
                  pivot=(0.5, 0), active=False)
    lock = fill("Lock", [0.02, 0.03, 0.06, 0.72], oid="modelock%d" % m, children=[
        padlock(40, CENTRE, (0, 10)), text("Locked", "Locked", CENTRE, (0, -50), (200, 34), font=26,
                                            color=(1, 0.85, 0.4, 1))])
    binds = [call("levelsel", "modeselected"), call(MENU, "ModeSelectionBtnAds")] + switch("lvlgrid", True)
    return obj("Mode%d" % m, oid="mode%d" % m, comps=[
        ui.rect(CENTRE, (-420 + 280 * m, 10), (250, 260), CENTRE),
        {"type": "Image", "color": [[0.2, 0.5, 0.9, 1], [0.15, 0.6, 0.6, 1], [0.75, 0.4, 0.15, 1],
                                    [0.5, 0.3, 0.8, 1]][m], "sprite": "rounded", "raycastTarget": True},
        {"type": "Button", "interactable": False, "hotkey": str(m + 1), "showHint": True, "onClick": binds},
        {"type": "ScaleTween", "minScale": 1.0, "maxScale": 1.06, "period": 1.2, "enabled": False},
    ], children=[
        obj("Label", comps=[ui.rect(CENTRE, (0, 40), (240, 100), CENTRE),
                            {"type": "Text", "text": "%s\n<size=22>%s</size>" % (name, levels), "fontSize": 34,
                             "bold": True}]),
        marker,
        lock,
    ])


def mode_chooser():
    items = [
        obj("Cover", comps=[FULL, {"type": "Image", "color": [0.05, 0.07, 0.12, 1], "raycastTarget": True}]),
        text("Title", "Choose a mode", (0.5, 1), (0, -40), (800, 60), font=48, bold=True, pivot=(0.5, 1)),
        text("Hint", "Modes open as you win their levels", (0.5, 1), (0, -100), (800, 34), font=24,
             color=(0.75, 0.8, 0.9, 1), pivot=(0.5, 1)),
    ] + [mode_button(m) for m in range(4)]
    if ui.switchable():
        items.append(button("Back", "Back", (0, 0), (40, 40), (200, 74),
                            [call(MENU, "Back")] + switch("levelsel", False) + switch("shop", True),
                            "escape", "b", GREY, pivot=(0, 0)))
    return obj("ModeChooser", oid="seasons", active=False, comps=[FULL] + ui.switch_comps(), children=items)


def level_selection():
    sel = {"type": "levelselection", "levels": [ref("level%02d" % n) for n in range(1, LEVELS + 1)],
           "buttonSound": "click", "lvlselection": ref("lvlgrid"), "seasonselection": ref("seasons"),
           "modes": [ref("mode%d" % m) for m in range(4)], "modelocks": [ref("modelock%d" % m) for m in range(4)],
           "levelstars": [ref("level%02d_stars" % n) for n in range(1, LEVELS + 1)]}
    return panel_canvas("LevelSelection", "levelsel", ORDER["levels"],
                        [obj("Backdrop", comps=[FULL, {"type": "Image", "color": [0.03, 0.05, 0.1, 0.82],
                                                       "raycastTarget": True}]),
                         level_grid(), mode_chooser()],
                        extra=[sel, {"type": "AudioSource", "volume": 0.9}] + ui.switch_comps())


def ads_panel():
    return panels.ads_pacing_panel()


def menu_object():
    return obj("Menu", oid=MENU, comps=[{
        "type": "MainMenu", "dummyAds_Loading": ref("dummyads"), "settingp": ref("settings"),
        "quitp": ref("quitpanel"), "mainmenu": ref("mainpanel"), "gunselectionPanel": ref("shop"),
        "levelselection": ref("levelsel"), "selectionbar": ref("upgradebar"), "loadingpanel": ref("loading"),
        "buttonSound": "click", "cashtext": ref("cashtext"),
    }, {"type": "AudioSource", "volume": 0.9}] + ui.switch_comps())


def music():
    return obj("Music", oid="music", comps=[
        {"type": "AudioSource", "clip": "music", "loop": True, "music": True, "playOnAwake": True, "volume": 0.6}])


def ui_root(titles):
    return obj("UI", children=[main_panel(), coin_balance(), settings_panel(titles), controls_panel(), quit_panel(),
                               shop_panel(),
                               level_selection(), ads_panel(), panels.loading_panel(),
                               display.display_panel()])
