#!/usr/bin/env python3
"""How long a child must wait: for each `wait` of a playthrough, the least it
can be while the script still passes.

  tools/pace.py [--game build/sugarplum] [--step 0.1] [--fail-over S] SCRIPT...

The waits are shortened in the order they come, each to the least that
still lets the whole script pass (found by halving, to --step seconds), with
the ones before it already at their least: what is left is the time the game
itself makes the child wait between a finished step and the next possible
one. Prints a table per script, then the longest wait and the total. With
--fail-over S it exits 1 when any least wait is over S seconds.

The scripts run headless, each try in a fresh process; screenshot lines are
left out of the tries (they take no game time).
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def passes(game, lines, workdir):
    with tempfile.NamedTemporaryFile("w", suffix=".play", dir=workdir, delete=False) as f:
        f.write("\n".join(lines) + "\n")
        path = f.name
    try:
        r = subprocess.run([game, "--headless", "--play", path], cwd=ROOT, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=600)
        return r.returncode == 0
    finally:
        os.unlink(path)


def wait_of(line):
    words = line.split()
    if len(words) == 2 and words[0] == "wait":
        try:
            return float(words[1])
        except ValueError:
            return None
    return None


def pace(game, script, step):
    """Returns [(line number, scene, wait as written, least wait)] or raises."""
    with open(script) as f:
        lines = [l.rstrip("\n") for l in f]
    lines = [l if not l.split()[:1] == ["screenshot"] else "" for l in lines]
    with tempfile.TemporaryDirectory(prefix="sugarplum-pace-") as workdir:
        if not passes(game, lines, workdir):
            raise RuntimeError(f"{script} does not pass as written")
        rows, scene = [], None
        for i, line in enumerate(lines):
            words = line.split()
            if words[:2] == ["expect", "scene"] and len(words) == 3:
                scene = words[2]
            if words[:1] == ["start"]:
                scene = words[1] if len(words) > 1 else "0"
            written = wait_of(line)
            if written is None:
                continue
            # The least passing wait lies in (lo, hi]: hi always passes.
            lo, hi = -step, written
            if passes(game, lines[:i] + [""] + lines[i + 1:], workdir):
                hi = 0.0
            while hi - lo > step + 1e-9:
                mid = round((lo + hi) / 2 / step) * step
                if mid <= lo or mid >= hi:
                    mid = lo + step
                if passes(game, lines[:i] + [f"wait {mid:g}"] + lines[i + 1:], workdir):
                    hi = mid
                else:
                    lo = mid
            lines[i] = f"wait {hi:g}" if hi > 0 else ""
            rows.append((i + 1, scene, written, hi))
        return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("scripts", nargs="+")
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "sugarplum"))
    ap.add_argument("--step", type=float, default=0.1, help="resolution in seconds (default 0.1)")
    ap.add_argument("--fail-over", type=float, default=None, metavar="S",
                    help="exit 1 when a least wait is longer than S seconds")
    args = ap.parse_args()
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(args.scripts)) as pool:
        jobs = {s: pool.submit(pace, args.game, s, args.step) for s in args.scripts}
    status = 0
    for script, job in jobs.items():
        try:
            rows = job.result()
        except RuntimeError as e:
            print(f"pace: {e}", file=sys.stderr)
            status = 1
            continue
        print(f"\n{os.path.relpath(script, ROOT)}")
        print(f"{'line':>5} {'scene':>5} {'written':>8} {'least':>6}")
        for line, scene, written, least in rows:
            mark = " <-- over" if args.fail_over is not None and least > args.fail_over + 1e-9 else ""
            print(f"{line:>5} {scene or '-':>5} {written:>8.2f} {least:>6.2f}{mark}")
        longest = max((r[3] for r in rows), default=0.0)
        total = sum(r[3] for r in rows)
        print(f"longest wait {longest:.2f} s, all waits {total:.2f} s, {len(rows)} waits")
        if args.fail_over is not None and longest > args.fail_over + 1e-9:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
