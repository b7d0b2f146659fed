#!/usr/bin/env python3
"""Runs the autoplay bot on levels headless, one game per level in parallel, and
prints a table: level, won or lost, time used of the limit, coins, kills, hit
points left, and whether the level fell to its targets (beacons reached, things destroyed)
or to its coin goal. With --out it also writes the table as Markdown.

  tools/prove_levels.py --binary build/ironshift [--levels 1-40] [--jobs N]
                        [--dt 0.05] [--out docs/levels-proof.md]

Exit 1 when any level is not won within its limit. Each game gets its own data
folder and trace under a temporary folder; the bot never writes the player's
store anyway.
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "gameplay.json")


def level_figures():
    """Each level's time limit in seconds (the scene's TimeController) and coin goal (its
    level controller)."""
    with open(SCENE, encoding="utf-8") as fh:
        doc = json.load(fh)
    found = {}
    stack = list(doc["objects"])
    while stack:
        n = stack.pop()
        for c in n.get("components", []):
            if c["type"] == "TimeController":
                found["limits"] = c["timeToCompleteLevels"]
            if c["type"] == "levelmanager":
                found["goals"] = c["targetcoins"]
        stack.extend(n.get("children", []))
    if len(found) < 2:
        raise SystemExit("prove_levels: no TimeController and levelmanager in " + SCENE)
    return found["limits"], found["goals"]


def parse_levels(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out += list(range(int(a), int(b) + 1))
        elif part:
            out.append(int(part))
    return out


def read_trace(path):
    lines = []
    with open(path, encoding="utf-8") as fh:
        for s in fh:
            s = s.strip()
            if s:
                lines.append(json.loads(s))
    return lines


def run_level(binary, level, limit, goal, dt, workdir, seed):
    data = os.path.join(workdir, "data%02d" % level)
    trace = os.path.join(workdir, "trace%02d.jsonl" % level)
    os.makedirs(data, exist_ok=True)
    # The briefing, the level, the dance and the panel, with room to spare.
    frames = int((limit + 40) / dt)
    cmd = [binary, "--headless", "--scene", "gameplay", "--level", str(level), "--autoplay-once",
           "--data-dir", data, "--network", "none", "--dt", str(dt), "--frames", str(frames), "--trace", trace,
           "--seed", str(seed + level)]
    proc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    row = {"level": level, "limit": limit, "won": False, "used": None, "coins": 0, "kills": 0, "hp": None,
           "note": "", "by": "-"}
    if proc.returncode != 0:
        row["note"] = "exit %d: %s" % (proc.returncode, proc.stderr.strip().splitlines()[-1:] or "")
    try:
        lines = read_trace(trace)
    except OSError as e:
        row["note"] = str(e)
        return row
    success = "GP_Sucess_M_"
    for j in lines:
        if j["kind"] == "autoplay" and j.get("event") == "outcome":
            row["used"] = round(limit - j["time_left"], 1)
            row["coins"] = j.get("coins", 0)
            row["hp"] = j.get("hit_points")
            row["outcome_won"] = j.get("won")
        if j["kind"] == "analytics" and j["event"].startswith(success) and j["event"].endswith("_L_%d" % level):
            row["won"] = True
        if j["kind"] == "analytics" and (j["event"].startswith("GP_Fail_M_") or j["event"].startswith("GP_TimeUp_M_")):
            row["note"] = row["note"] or j["event"].split("_M_")[0][3:].lower()
        if j["kind"] == "combat" and j.get("event") == "dead" and j.get("tag") != "Player":
            row["kills"] += 1
    if row["won"] and row["used"] is not None and row["used"] > limit:
        row["won"] = False
        row["note"] = "over the limit"
    if row["won"]:
        row["by"] = "coin goal" if row["coins"] >= goal else "targets"
    if not row["won"] and not row["note"]:
        row["note"] = "no outcome"
    return row


def table(rows):
    head = "| level | result | won by | time used / limit | coins | kills | hit points | note |"
    out = [head, "|---|---|---|---|---|---|---|---|"]
    for r in rows:
        used = "%.1f s" % r["used"] if r["used"] is not None else "-"
        out.append("| %d | %s | %s | %s / %d s | %d | %d | %s | %s |" % (
            r["level"], "won" if r["won"] else "LOST", r["by"], used, r["limit"], r["coins"], r["kills"],
            "-" if r["hp"] is None else r["hp"], r["note"]))
    return "\n".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "ironshift"))
    ap.add_argument("--levels", default="1-40")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--dt", type=float, default=0.05)
    ap.add_argument("--out", default="")
    ap.add_argument("--keep", default="", help="keep the traces in this folder")
    ap.add_argument("--seed", type=int, default=0, help="level n plays with the game's random numbers seeded SEED + n")
    args = ap.parse_args()
    lim, goals = level_figures()
    levels = parse_levels(args.levels)
    workdir = args.keep or tempfile.mkdtemp(prefix="ironshift-prove-")
    os.makedirs(workdir, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        rows = list(pool.map(lambda n: run_level(args.binary, n, lim[n - 1], goals[n - 1], args.dt, workdir, args.seed), levels))
    text = table(rows)
    print(text)
    won = sum(1 for r in rows if r["won"])
    print("\n%d of %d levels won within their limits" % (won, len(rows)))
    if args.out:
        with open(args.out, "w", encoding="utf-8") as fh:
            fh.write("# The bot's proof of the levels\n\nWritten by `scripts/prove-levels` (the autoplay bot, headless, "
                     "`--dt %s`): each level played from its briefing through the player's own controls.\n\n" % args.dt)
            fh.write(text + "\n\n%d of %d levels won within their limits.\n" % (won, len(rows)))
    if not args.keep:
        import shutil
        shutil.rmtree(workdir, ignore_errors=True)
    return 0 if won == len(rows) else 1


if __name__ == "__main__":
    sys.exit(main())
