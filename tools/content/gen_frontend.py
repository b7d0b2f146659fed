#!/usr/bin/env python3
"""Writes content/scenes/splash.json and content/scenes/mainmenu.json: the
splash with the game's title, a robot on a turntable and the consent panel,
and the main menu with its panels, the character shop's showroom, the mode
and level selection and the menu music.

Run from anywhere:  python3 tools/content/gen_frontend.py [--check]
--check compares with the committed files instead of writing them (exit 1,
naming each file that differs). The output depends only on this code and on
content/promotion.json (the promoted games' links).
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gameplay_panels as panels  # noqa: E402
import frontend_menu as menu  # noqa: E402
import frontend_showroom as showroom  # noqa: E402
from frontend_ui import (CENTRE, GREEN, GREY, button, call, text, window, backdrop, panel_canvas)  # noqa: E402
from scene_kit import obj, ref, publish, count, has_type  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCENES = os.path.join(ROOT, "content", "scenes")
PROMOTION = os.path.join(ROOT, "content", "promotion.json")
PRIVACY_URL = "https://ironshift.example.com/privacy"

# What the game does with its data: the store and the play-event log are files on this
# computer, and nothing is sent anywhere (the adverts are our own titles, drawn from content).
CONSENT_TEXT = ("We keep your coins, levels and settings on this computer.\n"
                "The game notes anonymous play events (levels started, won\n"
                "and lost) in a file on this computer and never sends them.\n"
                "With a network it shows adverts for our other games.")


def promoted_titles():
    with open(PROMOTION, encoding="utf-8") as f:
        return json.load(f)["titles"]


# ---------------------------------------------------------------- splash

def consent_panel():
    body = [
        text("Title", "Your privacy", (0.5, 1), (0, -26), (700, 56), font=42, bold=True, pivot=(0.5, 1)),
        text("Body", CONSENT_TEXT, (0.5, 1), (0, -92), (720, 140), font=24, align="left",
             color=(0.88, 0.9, 0.96, 1), pivot=(0.5, 1)),
        button("Privacy", "Privacy policy", (0.5, 0), (-150, 30), (260, 66), [call("splash", "PrivacyPolicy")],
               "p", "y", GREY, pivot=(0.5, 0), font=26),
        button("Continue", "Continue", (0.5, 0), (150, 30), (260, 66), [call("splash", "MainMenu")],
               "return", "a", GREEN, pivot=(0.5, 0), font=28),
    ]
    # Up when the splash opens; the splash hides it at once once consent was given.
    return panel_canvas("ConsentPanel", "consent", 5,
                        [backdrop(0.45), window("Window", CENTRE, (-120, -100), (800, 340), body, pivot=CENTRE)],
                        active=True)


def title_canvas():
    return panel_canvas("Title", "title", 0, [
        text("Title", panels.TITLE_TEXT, (0, 1), (56, -60), (700, 140), font=128, bold=True, align="left",
             pivot=(0, 1)),
        text("Tagline", "<color=%s>Robot. Tiger. Car. Flying car.</color>" % panels.TITLE_SHIFT, (0, 1),
             (64, -200), (700, 44), font=32, align="left", pivot=(0, 1)),
        text("Loading", "Loading...", (0, 0), (64, 40), (400, 40), font=28, align="left",
             color=(0.8, 0.85, 1, 0.9), pivot=(0, 0)),
    ], active=True)


def splash():
    stage = showroom.turntable([showroom.character(0, "splash_", True, "splash_char0")])
    objects = [obj("Materials", comps=[showroom.materials_component()])] + showroom.stage_set() + [
        stage, showroom.camera(),
        obj("Splash", oid="splash", comps=[{"type": "LoadSplash", "consent": ref("consent"),
                                             "privacyUrl": PRIVACY_URL}]),
        obj("UI", children=[title_canvas(), consent_panel()]),
    ]
    return {"scene": "splash", "objects": objects}


# ---------------------------------------------------------------- main menu

def mainmenu():
    titles = promoted_titles()
    characters = [showroom.character(k, "shop%d_" % k, k == 0, "char%d" % k) for k in range(3)]
    objects = [obj("Materials", comps=[showroom.materials_component()])] + showroom.stage_set() + [
        showroom.turntable(characters), showroom.camera(),
        menu.menu_object(), menu.audio_settings(), menu.music(),
        menu.ui_root(titles),
    ]
    return {"scene": "mainmenu", "objects": objects}


def summary(doc):
    objs = doc["objects"]
    return "%s: %d objects, %d buttons, %d renderers" % (
        doc["scene"], count(objs, lambda n: True), count(objs, lambda n: has_type(n, "Button")),
        count(objs, lambda n: has_type(n, "MeshRenderer")))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="fail if a committed scene differs from the generated one")
    args = ap.parse_args()
    docs = [splash(), mainmenu()]
    status = publish([(os.path.join(SCENES, doc["scene"] + ".json"), doc) for doc in docs], ROOT,
                     "python3 tools/content/gen_frontend.py", check=args.check)
    if not args.check:
        for doc in docs:
            print(summary(doc))
    return status


if __name__ == "__main__":
    sys.exit(main())
