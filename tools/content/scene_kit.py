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


# How wide a line of generated JSON may grow before its value is broken up.
WIDTH = 200

# Lists that always put each element on its own line, however short: the scene's
# objects and templates and every object's children, so that one object is one line.
ONE_PER_LINE = ("objects", "templates", "children")


def dump(doc):
    """The text of a generated file, laid out for small diffs.

    A value that fits in WIDTH columns where it starts is written on one line. A
    dictionary that does not fit packs as many of its entries on a line as fit; a
    list of plain values packs its values the same way; any other list puts one
    element on a line. The objects, templates and children lists always go one
    element per line, so every scene object (without its children) is a line of
    its own and its children follow, one level deeper. Keys keep the order the
    generator built them in."""
    out = _Lines()
    _value(out, doc, one_per_line=False)
    text = out.text()
    # The layout only places line breaks and indentation between tokens.
    if json.loads(text) != doc:
        raise ValueError("the layout changed the document")
    return text


class _Lines:
    """The text being laid out: finished lines and the one being filled."""

    def __init__(self):
        self.done = []
        self.line = ""
        self.level = 0

    def room(self, text):
        """Whether text still fits on the current line (with a comma after it)."""
        return len(self.line) + len(text) < WIDTH

    def fresh(self):
        return not self.line.strip()

    def newline(self, level):
        self.done.append(self.line)
        self.line = " " * level
        self.level = level

    def text(self):
        return "\n".join(self.done + [self.line]) + "\n"


def _flat(v):
    return json.dumps(v, ensure_ascii=False)


def _plain(v):
    return not isinstance(v, (dict, list))


def _forced(v, one_per_line):
    """Whether v must be broken whatever its length: a one-per-line list or map, or an object holding one."""
    if not isinstance(v, (dict, list)) or not v:
        return False
    if one_per_line:
        return True
    return isinstance(v, dict) and any(k in ONE_PER_LINE and _forced(x, True) for k, x in v.items())


def _value(out, v, one_per_line):
    flat = _flat(v)
    if not _forced(v, one_per_line) and out.room(flat):
        out.line += flat
    elif isinstance(v, dict) and v:
        (_one_per_line if one_per_line else _dict)(out, v)
    elif isinstance(v, list) and v:
        (_one_per_line if one_per_line or not all(_plain(x) for x in v) else _packed)(out, v)
    else:
        out.line += flat


def _dict(out, d):
    """A dictionary's entries packed on as few lines as fit."""
    base = out.level
    out.line += "{"
    for n, (k, v) in enumerate(d.items()):
        head = _flat(k) + ": "
        entry = head + _flat(v)
        if n:
            out.line += ","
            # Stay on this line when the whole entry fits, or when the value is broken into
            # lines of its own anyway and its opening fits. A long list of plain values wraps
            # like text, so it starts on a line of its own.
            forced = _forced(v, k in ONE_PER_LINE)
            wraps = isinstance(v, list) and all(_plain(x) for x in v)
            breaks = forced or (not wraps and len(" " * (base + 1) + entry) >= WIDTH)
            if (forced or not out.room(" " + entry)) and not (breaks and out.room(" " + head + "[")):
                out.newline(base + 1)
            if not out.fresh():
                out.line += " "
        out.line += head
        _value(out, v, one_per_line=k in ONE_PER_LINE)
    out.line += "}"


def _packed(out, items):
    """A list of plain values packed on as few lines as fit."""
    base = out.level
    out.line += "["
    for n, x in enumerate(items):
        flat = _flat(x)
        if n:
            out.line += ","
            if out.room(" " + flat):
                out.line += " "
            else:
                out.newline(base + 1)
        out.line += flat
    out.line += "]"


def _one_per_line(out, items):
    """A list's elements, or a map's entries, each on a line of its own one level deeper."""
    base = out.level
    is_map = isinstance(items, dict)
    out.line += "{" if is_map else "["
    for n, x in enumerate(items.items() if is_map else items):
        if n:
            out.line += ","
        out.newline(base + 1)
        if is_map:
            out.line += _flat(x[0]) + ": "
            x = x[1]
        _value(out, x, one_per_line=False)
    out.newline(base)
    out.line += "}" if is_map else "]"


def publish(outputs, root, command, check=False):
    """Writes every (path, document) in outputs with dump() (a document that is already text,
    such as a Markdown table, as it is), or with check=True only tells which committed file
    no longer matches its generator (one line each, on stderr). command is how to regenerate
    them, for that message. Returns the exit status."""
    stale = 0
    for path, doc in outputs:
        text = doc if isinstance(doc, str) else dump(doc)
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
