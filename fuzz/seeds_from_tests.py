#!/usr/bin/env python3
"""Cuts the fuzz targets' seed inputs out of the tests: the inline scenes, rich-text labels,
input scripts, command lines, links and promotion lists the tests already use, one file
each under fuzz/seeds/<target>/. Run from the repository root after tests change:

    python3 fuzz/seeds_from_tests.py

scripts/fuzz adds the shipped content (small scenes, the promotion list) at run time.
"""
import hashlib
import json
import os
import re
import shutil


def save(target, items):
    folder = os.path.join("fuzz", "seeds", target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    seen = set()
    for item in items:
        data = item.encode()
        if not data or data in seen:
            continue
        seen.add(data)
        with open(os.path.join(folder, "test-" + hashlib.sha1(data).hexdigest()[:12]), "wb") as f:
            f.write(data)
    print("%-15s %d seeds" % (target, len(seen)))


def read(path):
    with open(path) as f:
        return f.read()


def raw_strings(path):
    return re.findall(r'R"\((.*?)\)"', read(path), re.S)


def unescape(literal):
    return bytes(literal, "utf-8").decode("unicode_escape")


def c_strings(path):
    return [unescape(m) for m in re.findall(r'"((?:[^"\\\n]|\\.)*)"', read(path))]


def scenes():
    out = []
    for path in ["tests/platform/content/content_test.cpp", "tests/platform/core/lifecycle_test.cpp",
                 "tests/platform/core/teardown_test.cpp", "tests/platform/ui/ui_system_test.cpp",
                 "tests/platform/ui/hold_button_test.cpp", "tests/platform/ui/ad_overlay_test.cpp",
                 "tests/platform/physics/physics_world_test.cpp", "tests/platform/animation/animator_test.cpp"]:
        if not os.path.exists(path):
            continue
        for text in raw_strings(path):
            text = text.strip()
            if text.startswith('{"objects"') or text.startswith('{"templates"'):
                try:
                    json.loads(text)
                except ValueError:
                    continue
                out.append(text)
    return out


def scripts():
    out = []
    for path in ["tests/platform/input/input_system_test.cpp", "tests/game/e2e/level_loop_test.cpp",
                 "tests/game/e2e/frontend_loop_test.cpp", "tests/game/e2e/gameplay_forms_test.cpp",
                 "tests/platform/ui/ui_demo_scene_test.cpp"]:
        # Adjacent literals (comments between them allowed) are one script.
        for m in re.finditer(r'((?:"(?:[^"\\\n]|\\.)*"\s*(?://[^\n]*\n\s*)?)+)', read(path)):
            text = "".join(unescape(p) for p in re.findall(r'"((?:[^"\\\n]|\\.)*)"', m.group(1)))
            if re.search(r"^\s*\d[\d.]*\s+(axis|key|button|click|quit)", text, re.M):
                out.append(text)
    return out


def command_lines():
    out = []
    for m in re.finditer(r'\{("[^{}]*")\}', read("tests/app/command_line_test.cpp")):
        args = [unescape(a) for a in re.findall(r'"((?:[^"\\\n]|\\.)*)"', m.group(1))]
        if any(a.startswith("--") for a in args):
            out.append("\0".join(a for a in args if a != "ironshift"))
    return out


def main():
    save("content_loader", scenes())
    save("rich_text", [s for s in c_strings("tests/platform/ui/rich_text_test.cpp") if "<" in s or len(s) > 3])
    save("input_script", scripts())
    save("command_line", command_lines())
    save("url_check", [s for s in c_strings("tests/platform/services/url_test.cpp")
                       if "://" in s or s.startswith("-") or "http" in s])
    save("promotion", [s for s in c_strings("tests/platform/ui/ad_overlay_test.cpp") if s.startswith("{")])


if __name__ == "__main__":
    main()
