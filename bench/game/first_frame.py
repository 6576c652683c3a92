#!/usr/bin/env python3
"""The whole process to its first presented frame, timed from just before it
is started to the swap of its first frame (pipdash --time-start prints the
steady clock's reading at that swap).

  xvfb-run -a -s "-screen 0 1080x1920x24" bench/game/first_frame.py [-n RUNS] [--cache warm|empty] \
      [--level N] EXECUTABLE [--vs BASELINE_EXECUTABLE]

Runs alternate (A B A B ...) when a baseline is given, so both see the same
machine. "warm": Mesa's shader cache is a folder of its own, filled by one
run that is not counted; "empty": every run gets a new, empty one. Prints
min / median / max in milliseconds, and the medians of the steps the game
names (window, renderer, game, first frame). --level N starts each run at
level N, as a player who has come that far does (the first frame's logic
builds that level's longer track)."""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LINE = re.compile(r"start: first frame presented.*\((?P<steps>.*)\); steady clock (?P<clock>[0-9.]+) s")
STEP = re.compile(r"(?P<name>[a-z][a-z -]*?) (?P<ms>[0-9.]+) ms")


def run_once(executable, cache_dir, data_dir):
    env = dict(os.environ)
    env["MESA_SHADER_CACHE_DIR"] = cache_dir
    env.pop("MESA_SHADER_CACHE_DISABLE", None)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    command = [executable, "--frames", "1", "--time-start", "--seed", "7", "--data-dir", data_dir]
    started = time.clock_gettime(time.CLOCK_MONOTONIC)
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=60)
    for line in done.stdout.splitlines():
        m = LINE.search(line)
        if m:
            steps = {s.group("name").strip(): float(s.group("ms")) for s in STEP.finditer(m.group("steps"))}
            return (float(m.group("clock")) - started) * 1000.0, steps
    sys.exit(f"{executable}: no start line (status {done.returncode}):\n{done.stdout}{done.stderr}")


def summary(label, figures):
    total = [f[0] for f in figures]
    line = f"{label}: min {min(total):.1f}  median {statistics.median(total):.1f}  max {max(total):.1f} ms"
    # A step only some runs take (a warm-up started when the cache is cold) counts as 0 in the others.
    names = list(dict.fromkeys(n for f in figures for n in f[1]))
    steps = ", ".join(f"{n} {statistics.median(f[1].get(n, 0) for f in figures):.1f}" for n in names)
    return f"{line}  (medians of the steps: {steps})"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("executable")
    parser.add_argument("--vs", help="a baseline executable, run in turn with the first")
    parser.add_argument("-n", "--runs", type=int, default=9)
    parser.add_argument("--cache", choices=["warm", "empty"], default="warm")
    parser.add_argument("--level", type=int, help="the level every run starts at (the stored Last_Level)")
    args = parser.parse_args()
    programs = [args.executable] + ([args.vs] if args.vs else [])
    work = tempfile.mkdtemp(prefix="pipdash-start-")
    try:
        figures = {p: [] for p in programs}
        caches = {p: os.path.join(work, f"cache{i}") for i, p in enumerate(programs)}
        def data_dir(i):
            # The folder is kept from run to run, as it was; --level puts the stored level back before
            # each run (a run that finishes nothing leaves it, but the game may store other keys).
            path = os.path.join(work, f"data{i}")
            os.makedirs(path, exist_ok=True)
            if args.level:
                prefs_path = os.path.join(path, "prefs.json")
                prefs = {}
                if os.path.exists(prefs_path):
                    with open(prefs_path) as f:
                        prefs = json.load(f)
                prefs["Last_Level"] = args.level
                with open(prefs_path, "w") as f:
                    json.dump(prefs, f)
            return path

        for i, p in enumerate(programs):
            run_once(p, caches[p], data_dir(i))  # fills the cache, loads the files into memory
        for r in range(args.runs):
            for i, p in enumerate(programs):
                cache = caches[p]
                if args.cache == "empty":
                    cache = os.path.join(work, f"empty{i}-{r}")
                figures[p].append(run_once(p, cache, data_dir(i)))
                if args.cache == "empty":
                    shutil.rmtree(cache, ignore_errors=True)
        for i, p in enumerate(programs):
            print(summary("A" if i == 0 else "B", figures[p]) + f"  [{p}]")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
