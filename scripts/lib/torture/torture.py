#!/usr/bin/env python3
"""Saved progress under torture: headless games that write the store are killed with SIGKILL
at random instants and inside the store's own write sequence, then each store is checked.

A store passes when SQLite's integrity check is clean, when it holds every write the game's
trace recorded as landed (the newest landed value of each key; at most the one write in flight
at the kill may have landed untraced, and it must be the write the game makes next), and when
the game starts on it again without setting it aside.

Run by scripts/torture-store, which builds the game and the kill shim first.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from pathlib import Path

HERE = Path(__file__).resolve().parent

# What the store file holds, as the game lays it out (the checker writes seeds in this shape).
SCHEMA = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID"
KIND_INT, KIND_FLOAT = 0, 1


@dataclass
class Workload:
    name: str
    script: str
    frames: int
    scene: str = ""                            # empty: the game's first scene (the splash)
    seed: dict = field(default_factory=dict)   # int keys written into the store before the run


WORKLOADS = [
    Workload("fresh-install", "fresh_install.txt", 3000),
    Workload("rich-shop", "rich_shop.txt", 1500, "mainmenu",
             {"Cash": 20000, "Consent": 1, "unlockedlevels": 5}),
    Workload("level-browsing", "level_browsing.txt", 1500, "mainmenu",
             {"Cash": 777, "Consent": 1, "unlockedlevels": 40}),
]


# ---- store values, as read from the file and from the trace ----

def as_float32(v):
    """The float the game holds for v (None for NaN, kept by SQLite as NULL)."""
    if v is None or v != v:
        return None
    return struct.unpack("f", struct.pack("f", v))[0]


def read_store(path):
    """{key: (type, value)} from a store file, after its integrity check ("ok" or the problem)."""
    db = sqlite3.connect(str(path), timeout=10)
    try:
        check = db.execute("PRAGMA integrity_check").fetchall()
        verdict = "ok" if check == [("ok",)] else "; ".join(str(r[0]) for r in check[:3])
        try:
            rows = db.execute("SELECT key, kind, value FROM prefs").fetchall()
        except sqlite3.OperationalError:  # killed before the table was made
            rows = []
    finally:
        db.close()
    state = {}
    for key, kind, value in rows:
        if kind == KIND_INT:
            state[key] = ("int", int(value))
        elif kind == KIND_FLOAT:
            state[key] = ("float", as_float32(None if value is None else float(value)))
        else:
            state[key] = ("unknown", value)
    return verdict, state


def traced_writes(trace_path):
    """(every write the game made, the ones that landed), each as (key, type, value), in order."""
    made, landed = [], []
    try:
        text = Path(trace_path).read_text(errors="replace")
    except FileNotFoundError:
        return made, landed
    for line in text.splitlines():
        try:
            j = json.loads(line)
        except ValueError:  # the line being written at the kill
            continue
        if j.get("kind") not in ("store_write", "store_retry"):
            continue
        value = j.get("value")
        if j["type"] == "float":
            value = as_float32(value)
        w = (j["key"], j["type"], value)
        if j["kind"] == "store_write":
            made.append(w)
        if j.get("ok", True):
            landed.append(w)
    return made, landed


def apply(state, writes):
    state = dict(state)
    for key, kind, value in writes:
        if kind == "deleted":
            state.pop(key, None)
        else:
            state[key] = (kind, value)
    return state


def seed_state(workload):
    return {k: ("int", v) for k, v in workload.seed.items()}


# ---- running the game ----

class Runner:
    def __init__(self, binary, shim, work):
        self.binary, self.shim, self.work = binary, shim, work

    def prepare(self, workload, folder):
        data = folder / "data"
        data.mkdir(parents=True)
        if workload.seed:
            db = sqlite3.connect(str(data / "progress.db"))
            db.execute(SCHEMA)
            db.executemany("INSERT INTO prefs VALUES(?, ?, ?)", [(k, KIND_INT, v) for k, v in workload.seed.items()])
            db.commit()
            db.close()
        return data

    def command(self, workload, data, trace, frames=None, scene=None, script=True):
        cmd = [str(self.binary), "--headless", "--frames", str(frames or workload.frames), "--seed", "7",
               "--network", "none", "--no-ads", "--data-dir", str(data), "--trace", str(trace)]
        if script:
            cmd += ["--input-script", str(HERE / workload.script)]
        scene = workload.scene if scene is None else scene
        if scene:
            cmd += ["--scene", scene]
        return cmd

    def env(self, **extra):
        env = dict(os.environ)
        env["LD_PRELOAD"] = str(self.shim)
        # The shim comes before the sanitizer runtime in a sanitized build; leaks are not the question.
        env["ASAN_OPTIONS"] = "verify_asan_link_order=0:detect_leaks=0:abort_on_error=1"
        env.update({k: str(v) for k, v in extra.items()})
        return env


@dataclass
class Reference:
    workload: Workload
    writes: list      # every write of an unkilled run
    calls: int        # write and sync calls on the store's files
    seconds: float    # wall time of the run


def reference_run(runner, workload):
    folder = Path(tempfile.mkdtemp(prefix="ref-", dir=runner.work))
    data = runner.prepare(workload, folder)
    count = folder / "calls.txt"
    started = time.monotonic()
    proc = subprocess.run(runner.command(workload, data, folder / "trace.jsonl"), env=runner.env(IRONSHIFT_COUNT_FILE=count),
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)
    seconds = time.monotonic() - started
    if proc.returncode != 0:
        sys.exit(f"torture-store: the {workload.name} workload failed unkilled (exit {proc.returncode}):\n"
                 + proc.stderr.decode(errors="replace")[-2000:])
    made, landed = traced_writes(folder / "trace.jsonl")
    verdict, state = read_store(data / "progress.db")
    if verdict != "ok" or state != apply(seed_state(workload), landed) or made != landed:
        sys.exit(f"torture-store: the {workload.name} workload's unkilled store does not match its trace; "
                 "the check itself is wrong")
    calls = int(count.read_text().strip() or 0)
    shutil.rmtree(folder, ignore_errors=True)
    return Reference(workload, made, calls, seconds)


def compare(ref, state, made, landed):
    """Whether the store holds what the trace says landed: (the in-flight write had landed,
    keys whose landed value is missing, the run left the unkilled run's sequence)."""
    expected = apply(seed_state(ref.workload), landed)
    if state == expected:
        return False, 0, False
    # The write in flight at the kill may have landed before it was traced: it is the next
    # one the game makes, as the unkilled run shows.
    follows = made == ref.writes[:len(made)]
    nxt = ref.writes[len(made)] if follows and len(made) < len(ref.writes) else None
    if nxt is not None and state == apply(expected, [nxt]):
        return True, 0, False
    skip = {nxt[0]} if nxt is not None else set()
    keys = (set(state) | set(expected)) - skip
    return False, sum(1 for k in keys if state.get(k) != expected.get(k)), not follows


def check_the_check(ref):
    """The comparison must see a landed write that is missing, or no figure it gives means anything."""
    writes = ref.writes
    seed = seed_state(ref.workload)
    for i in range(len(writes) - 1, -1, -1):
        without = apply(apply(seed, writes[:i]), writes[i + 1:])
        if without != apply(seed, writes):
            _, lost, _ = compare(ref, without, writes, writes)
            if lost < 1:
                sys.exit(f"torture-store: the check misses a lost write ({writes[i]} in {ref.workload.name})")
            return
    sys.exit(f"torture-store: the {ref.workload.name} workload changes nothing in the store")


@dataclass
class Trial:
    workload: str
    mode: str                 # "instant" or "write"
    killed: bool = False
    problem: str = ""         # empty: passed
    lost: int = 0             # landed writes missing from the store
    landed: int = 0           # landed writes the trace recorded
    in_flight: bool = False   # the write in flight at the kill had landed untraced


def run_trial(runner, ref, rng_seed):
    rng = random.Random(rng_seed)
    w = ref.workload
    folder = Path(tempfile.mkdtemp(prefix="kill-", dir=runner.work))
    data = runner.prepare(w, folder)
    trace = folder / "trace.jsonl"
    trial = Trial(w.name, "write" if rng.random() < 0.5 and ref.calls > 0 else "instant")
    extra = {}
    if trial.mode == "write":
        extra = {"IRONSHIFT_KILL_AT": rng.randint(1, ref.calls), "IRONSHIFT_KILL_AFTER": rng.randint(0, 1)}
    proc = subprocess.Popen(runner.command(w, data, trace), env=runner.env(**extra),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        if trial.mode == "instant":
            try:
                proc.wait(timeout=rng.uniform(0.05, max(0.1, ref.seconds * 0.95)))
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGKILL)
        _, err = proc.communicate(timeout=600)
    except subprocess.TimeoutExpired:
        proc.kill()
        _, err = proc.communicate()
    trial.killed = proc.returncode == -signal.SIGKILL
    if not trial.killed:
        if proc.returncode != 0:
            trial.problem = f"exit {proc.returncode}: " + err.decode(errors="replace").strip()[-500:]
        shutil.rmtree(folder, ignore_errors=True)
        return trial

    made, landed = traced_writes(trace)
    trial.landed = len(landed)
    verdict, state = read_store(data / "progress.db")
    if verdict != "ok":
        trial.problem = "integrity check: " + verdict
    else:
        trial.in_flight, trial.lost, diverged = compare(ref, state, made, landed)
        if trial.lost:
            trial.problem = f"store differs from the trace in {trial.lost} key(s)"
            if diverged:
                trial.problem += " (the run diverged from the unkilled one)"
    if not trial.problem:
        # The game itself takes the killed store back: not set aside, not blocked by a lock.
        again = subprocess.run(runner.command(w, data, folder / "again.jsonl", frames=30, scene="mainmenu", script=False),
                               env=runner.env(), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)
        said = again.stderr.decode(errors="replace")
        if again.returncode != 0:
            trial.problem = f"the next start exited {again.returncode}: {said.strip()[-300:]}"
        elif "could not be read" in said or "damaged" in said:
            trial.problem = "the next start set the store aside: " + said.strip()[-300:]
    if trial.problem:
        kept = runner.work / "failed" / folder.name
        kept.parent.mkdir(exist_ok=True)
        shutil.move(str(folder), str(kept))
        trial.problem += f" (kept in {kept})"
    else:
        shutil.rmtree(folder, ignore_errors=True)
    return trial


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True, type=Path)
    parser.add_argument("--shim", required=True, type=Path)
    parser.add_argument("--kills", type=int, default=30)
    parser.add_argument("--jobs", type=int, default=max(1, min(8, os.cpu_count() or 1)))
    parser.add_argument("--seed", type=int, default=None, help="random seed (default: from the clock)")
    args = parser.parse_args()

    seed = args.seed if args.seed is not None else int(time.time())
    rng = random.Random(seed)
    work = Path(tempfile.mkdtemp(prefix="ironshift-torture-"))
    runner = Runner(args.binary.resolve(), args.shim.resolve(), work)
    started = time.monotonic()
    refs = [reference_run(runner, w) for w in WORKLOADS]
    for ref in refs:
        check_the_check(ref)
    print(f"torture-store: seed {seed}; workloads " +
          ", ".join(f"{r.workload.name} ({len(r.writes)} writes, {r.calls} store I/O calls)" for r in refs), flush=True)

    trials, failures = [], []
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        while sum(t.killed for t in trials) < args.kills:
            wanted = args.kills - sum(t.killed for t in trials)
            batch = [pool.submit(run_trial, runner, rng.choice(refs), rng.getrandbits(64)) for _ in range(wanted)]
            for f in batch:
                t = f.result()
                trials.append(t)
                done = sum(x.killed for x in trials)
                if t.killed and args.kills >= 200 and done % 100 == 0:
                    print(f"  {done} kills, {len(failures)} failures so far", flush=True)
                if t.problem:
                    failures.append(t)
                    print(f"  FAIL {t.workload}, killed {'in a store write' if t.mode == 'write' else 'at an instant'}: "
                          f"{t.problem}", flush=True)
            if len(trials) > 20 * args.kills + 100:
                sys.exit("torture-store: the runs keep finishing before the kill")

    killed = [t for t in trials if t.killed]
    by_mode = {m: sum(1 for t in killed if t.mode == m) for m in ("instant", "write")}
    lost = sum(t.lost for t in trials)
    print(f"torture-store: {len(killed)} kills ({by_mode['instant']} at random instants, {by_mode['write']} inside "
          f"the store's write sequence), {len(failures)} failures, {lost} writes lost; "
          f"{sum(t.landed for t in killed)} landed writes checked, {sum(t.in_flight for t in killed)} in-flight "
          f"writes found landed; {time.monotonic() - started:.0f} s")
    if not failures:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"torture-store: failed runs kept under {work / 'failed'}")
    return 1 if failures or lost else 0


if __name__ == "__main__":
    sys.exit(main())
