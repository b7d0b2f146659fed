"""Small helpers for writing scene JSON: objects, components, rounding, and the
one writer every generated content file goes through (dump, publish).

Everything here is deterministic: no clocks, no hash ordering, floats rounded
so the committed output only changes when the authoring changes.
"""

import json
import os
import sys


def r(v, nd=3):
    """Rounds a number (or every number in a list) for stable output."""
    if isinstance(v, (list, tuple)):
        return [r(x, nd) for x in v]
    if isinstance(v, float):
        out = round(v, nd)
        return 0.0 if out == 0 else out
    return v


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None,
        oid=None, tag=None, active=None, layer=None):
    """One scene object node; empty parts are left out."""
    node = {"name": name}
    if oid is not None:
        node["id"] = oid
    if tag is not None:
        node["tag"] = tag
    if layer is not None:
        node["layer"] = layer
    if active is not None:
        node["active"] = active
    if pos is not None and any(abs(x) > 1e-9 for x in pos):
        node["position"] = r(list(pos))
    if rot is not None and any(abs(x) > 1e-9 for x in rot):
        node["rotation"] = r(list(rot))
    if scale is not None and any(abs(x - 1.0) > 1e-9 for x in scale):
        node["scale"] = r(list(scale))
    if comps:
        node["components"] = comps
    if children:
        node["children"] = children
    return node


def mesh(kind, material, shadows=True):
    """A MeshRenderer drawing a primitive with a shared material."""
    c = {"type": "MeshRenderer", "mesh": kind, "material": material}
    if not shadows:
        c["castShadows"] = False
    return c


def box_collider(size=(1, 1, 1), center=None, trigger=False):
    c = {"type": "BoxCollider", "size": r(list(size))}
    if center is not None:
        c["center"] = r(list(center))
    if trigger:
        c["isTrigger"] = True
    return c


def ref(oid):
    """An object or component reference by id."""
    return "#" + oid


def count(nodes, pred):
    """Counts nodes (recursively, through children) for which pred(node) holds."""
    n = 0
    stack = list(nodes)
    while stack:
        node = stack.pop()
        if pred(node):
            n += 1
        stack.extend(node.get("children", []))
    return n


def has_type(node, type_name):
    return any(c.get("type") == type_name for c in node.get("components", []))


def dump(doc):
    """The scene text: one object per line at depth, readable in diffs."""
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def publish(outputs, root, command, check=False):
    """Writes every (path, document) in outputs with dump(), or with check=True only tells
    which committed file no longer matches its generator (one line each, on stderr).
    command is how to regenerate them, for that message. Returns the exit status."""
    stale = 0
    for path, doc in outputs:
        text = dump(doc)
        shown = os.path.relpath(path, root)
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print("wrote", shown)
            continue
        try:
            with open(path, encoding="utf-8") as f:
                problem = None if f.read() == text else "is stale"
        except FileNotFoundError:
            problem = "is missing"
        if problem:
            stale += 1
            print("%s %s: regenerate it with %s" % (shown, problem, command), file=sys.stderr)
    if check and not stale:
        print("%s: %d generated file%s up to date" % (command, len(outputs), "" if len(outputs) == 1 else "s"))
    return 1 if stale else 0
