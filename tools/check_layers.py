#!/usr/bin/env python3
"""Checks every #include under src/ against the layer order of docs/architecture.md.

A file may include headers of its own layer and of layers below it, never above. Engine
modules (src/platform/<module>/) are ordered among themselves; game layers sit above the whole
engine and include only its public headers (never a `detail/` folder); SDL, OpenGL, Bullet and
SQLite headers appear only in engine .cpp files and `detail/` headers.

  tools/check_layers.py [SRC_DIR]   prints each edge against the order, exits 1 if any
  tools/check_layers.py --self-test checks that a planted back-edge is caught
"""
import os
import re
import sys
import tempfile

# Bottom first. Modules on one line form one tier and may include each other.
ENGINE_ORDER = [
    ["services"],
    ["store"],
    ["core", "content"],
    ["input"],
    ["window"],
    ["render"],
    ["audio"],
    ["physics"],
    ["paths"],
    ["animation"],
    ["ui"],
]
GAME_ORDER = ["progress", "combat", "level", "playcontrol", "autoplay", "frontend", "app"]
BACKEND_HEADERS = re.compile(r"^(SDL|SDL2/|epoxy/|GL/|btBullet|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|sqlite3\.h)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def rank_of(layer):
    """(tier, name) of a layer key: ("platform", module) or ("game", layer)."""
    kind, name = layer
    if kind == "platform":
        for i, tier in enumerate(ENGINE_ORDER):
            if name in tier:
                return i
        return None
    if name in GAME_ORDER:
        return len(ENGINE_ORDER) + GAME_ORDER.index(name)
    return None


def layer_of(rel):
    """The layer of a path relative to src/ ("platform/core/x.h" -> ("platform", "core"))."""
    parts = rel.split("/")
    if parts[0] == "platform":
        return ("platform", parts[1]) if len(parts) > 2 else None
    return ("game", parts[0]) if len(parts) > 1 else None


def check(src):
    problems = []
    for root, _, files in os.walk(src):
        for f in sorted(files):
            if not f.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, f)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            here = layer_of(rel)
            if here is None:
                continue
            here_rank = rank_of(here)
            if here_rank is None:
                problems.append(f"{rel}: folder '{here[1]}' has no place in the layer order")
                continue
            private = "/detail/" in rel
            with open(path, encoding="utf-8", errors="replace") as fh:
                for n, line in enumerate(fh, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    bracket, target = m.groups()
                    where = f"{rel}:{n}"
                    if bracket == "<":
                        if here[0] == "game" and BACKEND_HEADERS.match(target):
                            problems.append(f"{where}: game code includes the backend header <{target}>")
                        elif here[0] == "platform" and rel.endswith(".h") and not private and BACKEND_HEADERS.match(target):
                            problems.append(f"{where}: public engine header includes the backend header <{target}>")
                        continue
                    there = layer_of(target)
                    if there is None:
                        continue
                    there_rank = rank_of(there)
                    if there_rank is None:
                        problems.append(f"{where}: includes '{target}' from a folder with no place in the layer order")
                    elif here[0] == "game" and "/detail/" in target:
                        problems.append(f"{where}: game code includes the engine-private '{target}'")
                    elif there_rank > here_rank:
                        problems.append(f"{where}: {here[1]} includes '{target}' from the higher layer {there[1]}")
    return problems


def self_test():
    with tempfile.TemporaryDirectory() as d:
        def put(rel, text):
            os.makedirs(os.path.dirname(os.path.join(d, rel)), exist_ok=True)
            with open(os.path.join(d, rel), "w") as fh:
                fh.write(text)
        put("platform/core/a.h", '#include "platform/services/log.h"\n#include "platform/content/registry.h"\n')
        put("level/b.cpp", '#include "combat/c.h"\n#include "platform/core/a.h"\n')
        assert check(d) == [], check(d)
        planted = {
            "platform/core/back.h": '#include "platform/ui/text.h"\n',
            "combat/back.cpp": '#include "level/levelmanager.h"\n',
            "level/private.cpp": '#include "platform/physics/detail/world.h"\n',
            "platform/render/sdl.h": "#include <SDL.h>\n",
            "frontend/gl.cpp": "#include <epoxy/gl.h>\n",
            "playcontrol/bot.cpp": '#include "autoplay/Autoplay.h"\n',
        }
        for rel, text in planted.items():
            put(rel, text)
        found = check(d)
        missed = [rel for rel in planted if not any(p.startswith(rel) for p in found)]
        if missed:
            print("check_layers self-test: not caught: " + ", ".join(missed))
            return 1
    print("check_layers self-test: every planted edge caught")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    src = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    problems = check(src)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the layer order (docs/architecture.md)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
