#!/usr/bin/env python3
"""Writes content/scenes/mainmenu.json: the bare main menu until the front end
lands: a camera on the sky, the game's title and one Play button that loads
the level scene again through the play-state controller's restart (which
shows the loading panel and runs the held-activation load of "gameplay").

Run from anywhere:  python3 tools/content/gen_mainmenu.py [--check]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gameplay_panels as panels  # noqa: E402
from gameplay_hud import rect, label, canvas, GREEN  # noqa: E402
from scene_kit import obj, ref, dump  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "scenes", "mainmenu.json")


def build():
    camera = obj("MenuCamera", tag="MainCamera", pos=(0, 2, -10), comps=[
        {"type": "Camera", "fieldOfView": 60}, {"type": "AudioListener"}])
    sky = obj("Sky", comps=[{"type": "Environment", "skyTop": [0.04, 0.06, 0.14], "skyHorizon": [0.22, 0.3, 0.48]}])
    manager = obj("Manager", oid="manager", tag="manager", comps=[
        {"type": "mygamemanager", "loading": ref("loading"), "buttonSound": "click"},
        {"type": "AudioSource", "volume": 0.9},
    ])
    play = obj("Play", comps=[
        rect((0.5, 0.5), (0, -110), (300, 90), (0.5, 0.5)),
        {"type": "Image", "color": GREEN, "sprite": "rounded", "raycastTarget": True},
        {"type": "Button", "hotkey": "return", "padButton": "a", "showHint": True,
         "onClick": [{"target": ref("manager"), "op": "Restart"}]},
    ], children=[label("Play", 36)])
    title = obj("Title", comps=[rect((0.5, 0.5), (0, 90), (1000, 160), (0.5, 0.5)),
                                {"type": "Text", "fontSize": 120, "bold": True,
                                 "text": "<color=%s>Iron</color><color=%s>shift</color>" % (panels.TITLE_IRON, panels.TITLE_SHIFT)}])
    tagline = obj("Tagline", comps=[rect((0.5, 0.5), (0, 0), (900, 40), (0.5, 0.5)),
                                    {"type": "Text", "text": "<color=%s>Robot. Tiger. Car. Flying car.</color>" % panels.TITLE_SHIFT,
                                     "fontSize": 28}])
    menu = canvas("Menu", "menucanvas", [title, tagline, play], order=0, active=True)
    return {"scene": "mainmenu", "objects": [sky, camera, manager, obj("UI", children=[menu, panels.loading_panel()])]}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="fail if the committed scene differs from the generated one")
    args = ap.parse_args()
    text = dump(build())
    if args.check:
        with open(OUT, encoding="utf-8") as f:
            same = f.read() == text
        print("up to date" if same else "differs: run tools/content/gen_mainmenu.py")
        return 0 if same else 1
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote", os.path.relpath(OUT, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
