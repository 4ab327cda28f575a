#!/usr/bin/env bash
# Kills a process that is saving unlocks (tests/kill/store_writer.cpp) at
# random moments, N times (default 1000), and checks after each kill that
# the store parses, that every unlock reported stored is on disk, and that
# opening the store again leaves no temporary file behind. Needs the build
# tree (tools/build.sh build).
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
writer=${STORE_WRITER:-build/store_writer}
[ -x "$writer" ] || { tools/setup.sh --desktop && tools/build.sh build; }
python3 - "$writer" "$kills" <<'EOF'
import glob, json, os, random, signal, subprocess, sys, tempfile, time

writer, kills = sys.argv[1], int(sys.argv[2])
folder = tempfile.mkdtemp(prefix="sugarplum-kill-")
store = os.path.join(folder, "prefs.json")
rng = random.Random(1)
reported = {}  # key -> highest value reported stored
cut_short = 0  # kills that left a temporary file for the next open

def fail(what):
    print(f"kill test: FAILED after {done} kills: {what} (store in {folder})")
    sys.exit(1)

done = 0
for done in range(1, kills + 1):
    out = os.path.join(folder, "out")
    with open(out, "w") as f:
        p = subprocess.Popen([writer, folder, str(done)], stdout=f)
        time.sleep(rng.uniform(0.0, 0.03))
        p.send_signal(signal.SIGKILL)
        p.wait()
    with open(out) as f:
        for line in f:
            words = line.split()
            if len(words) == 3 and words[0] == "stored":
                reported[words[1]] = max(reported.get(words[1], 0), int(words[2]))
    if reported:
        try:
            with open(store) as f:
                disk = json.load(f)
        except (OSError, ValueError) as e:
            fail(f"the store does not parse: {e}")
        if not isinstance(disk, dict) or not all(type(v) is int for v in disk.values()):
            fail("the store is not an object of integers")
        for key, value in reported.items():
            if disk.get(key, 0) < value:
                fail(f"{key} was reported stored as {value}, the disk has {disk.get(key)}")
    if glob.glob(store + ".tmp-*"):
        cut_short += 1
    if subprocess.run([writer, folder, "--open"]).returncode != 0:
        fail("the store did not open cleanly")
    if glob.glob(store + ".tmp-*"):
        fail("a temporary file is left after opening")
    if glob.glob(store + ".corrupt-*"):
        fail("the store was set aside as corrupt")

saves = sum(reported.values())
print(f"kill test: {kills} kills, {saves} unlock saves reported, none lost, no torn file; "
      f"{cut_short} kills cut a write short and its temporary file went on the next open")
subprocess.run(["rm", "-rf", folder])
EOF
