#!/usr/bin/env python3
"""Writes a copy of the content folder whose gameplay scene has shooting targets in it, for
looking at the fighting before the levels bring their enemies (screenshots, trying weapons).
The committed scene is never touched; the targets are built by gameplay_combat.unit_damage,
the way level content builds its units.

    python3 tools/content/combat_fixture.py OUT_DIR [--target X,Y,Z,HP] ... [--no-target]
                                                 [--camera FORM,DISTANCE,HEIGHT]
    build/ironshift --content OUT_DIR --scene gameplay --level 1

Without --target: one unit 14 m ahead of level 1's start (the robot at 3, 0, 30 facing +z).
--camera pulls a form's chase camera back and up ("car,26,14"), to see more of the city.
"""

import argparse
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gameplay_combat as combat  # noqa: E402
from scene_kit import obj, mesh, box_collider  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def target(n, x, y, z, hp):
    """A squat armoured box on a rigid body, with the unit kit's hit points, bar and burning."""
    oid = "target%d" % n
    component, parts = combat.unit_damage(oid, hp=hp, height=3.0, burn_at=(0, 1.0, 0))
    body = [obj("Hull", scale=(2.4, 1.4, 3.0), comps=[mesh("box", "rack")]),
            obj("Turret", pos=(0, 0.95, -0.2), scale=(1.3, 0.5, 1.3), comps=[mesh("cylinder", "gun-metal")]),
            obj("Barrel", pos=(0, 1.0, 1.0), rot=(90, 0, 0), scale=(0.2, 1.2, 0.2), comps=[mesh("cylinder", "gun-metal")])]
    return obj("Target%d" % n, tag="Enemy", pos=(x, y, z), rot=(0, 180, 0),
               comps=[{"type": "Rigidbody", "mass": 3000}, box_collider((2.4, 1.4, 3.0)), component],
               children=body + parts)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out", help="folder to write the content copy into (replaced)")
    ap.add_argument("--target", action="append", default=[], help="X,Y,Z,HP of a unit (repeatable)")
    ap.add_argument("--no-target", action="store_true", help="no unit at all")
    ap.add_argument("--camera", help="FORM,DISTANCE,HEIGHT of a form's chase camera")
    args = ap.parse_args()
    placements = [tuple(float(v) for v in t.split(",")) for t in args.target] or [(3.0, 0.7, 44.0, 1000.0)]
    if args.no_target:
        placements = []
    if os.path.exists(args.out):
        shutil.rmtree(args.out)
    shutil.copytree(os.path.join(ROOT, "content"), args.out)
    path = os.path.join(args.out, "scenes", "gameplay.json")
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    doc["objects"] += [target(n, x, y, z, int(hp)) for n, (x, y, z, hp) in enumerate(placements)]
    if args.camera:
        form, distance, height = args.camera.split(",")
        for rig in next(o for o in doc["objects"] if o["name"] == "CameraRigs")["children"]:
            for c in rig.get("components", []):
                if c["type"] == "ChaseCamera" and c["target"] == "#" + form:
                    c["distance"], c["height"] = float(distance), float(height)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f)
    print("wrote", path, "with", len(placements), "target%s" % ("" if len(placements) == 1 else "s"))


if __name__ == "__main__":
    main()
