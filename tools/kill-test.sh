#!/usr/bin/env bash
# Kills a process that is saving unlocks and album photos
# (tests/kill/store_writer.cpp) at random moments, N times (default 1000),
# and checks after each kill that the store and the album's index parse,
# that every unlock reported stored is on disk, that the newest photo
# reported kept is in the album and every photo it names is a whole picture,
# and that opening them again leaves no temporary file behind. Needs the build
# tree (tools/build.sh build).
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
writer=${STORE_WRITER:-build/store_writer}
[ -x "$writer" ] || { tools/setup.sh --desktop && tools/build.sh build; }
python3 - "$writer" "$kills" <<'EOF'
import glob, json, os, random, signal, struct, subprocess, sys, tempfile, time

writer, kills = sys.argv[1], int(sys.argv[2])
folder = tempfile.mkdtemp(prefix="sugarplum-kill-")
store = os.path.join(folder, "prefs.json")
rng = random.Random(1)
album = os.path.join(folder, "album.json")
reported = {}  # key -> highest value reported stored
newest_photo = 0  # the last photo reported kept
cut_short = 0  # kills that left a temporary file for the next open

def fail(what):
    print(f"kill test: FAILED after {done} kills: {what} (store in {folder})")
    sys.exit(1)

done = 0
for done in range(1, kills + 1):
    out = os.path.join(folder, "out")
    with open(out, "w") as f:
        p = subprocess.Popen([writer, folder, str(done)], stdout=f)
        # A photo takes longer than an unlock: one kill in five comes later.
        time.sleep(rng.uniform(0.0, 0.5 if done % 5 == 0 else 0.03))
        p.send_signal(signal.SIGKILL)
        p.wait()
    with open(out) as f:
        for line in f:
            words = line.split()
            if len(words) == 3 and words[0] == "stored":
                reported[words[1]] = max(reported.get(words[1], 0), int(words[2]))
            if len(words) == 2 and words[0] == "photo":
                newest_photo = max(newest_photo, int(words[1]))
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
    if newest_photo:
        try:
            with open(album) as f:
                photos = json.load(f)["photos"]
        except (OSError, ValueError, KeyError, TypeError) as e:
            fail(f"the album's index does not parse: {e}")
        ids = [p["id"] for p in photos]
        if len(ids) > 24:
            fail(f"the album holds {len(ids)} photos")
        if newest_photo not in ids:
            fail(f"photo {newest_photo} was reported kept, the album has {ids[-3:]}")
        for i in ids:
            try:
                with open(os.path.join(folder, f"photo-{i}.png"), "rb") as f:
                    data = f.read()
            except OSError as e:
                fail(f"photo {i} is in the album but not on disk: {e}")
            # A whole PNG: its signature, a 256 x 256 header and its end.
            if data[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", data[16:24]) != (256, 256) \
                    or data[-12:-8] != b"\0\0\0\0" or data[-8:-4] != b"IEND":
                fail(f"photo {i} is torn ({len(data)} bytes)")
    if glob.glob(store + ".tmp-*") or glob.glob(os.path.join(folder, "*.tmp-*")):
        cut_short += 1
    if subprocess.run([writer, folder, "--open"]).returncode != 0:
        fail("the store did not open cleanly")
    if glob.glob(os.path.join(folder, "*.tmp-*")):
        fail("a temporary file is left after opening")
    if glob.glob(os.path.join(folder, "*.corrupt-*")):
        fail("the store or the album was set aside as corrupt")

saves = sum(reported.values())
print(f"kill test: {kills} kills, {saves} unlock saves and photos up to {newest_photo} reported, none lost, "
      f"no torn file; "
      f"{cut_short} kills cut a write short and its temporary file went on the next open")
subprocess.run(["rm", "-rf", folder])
EOF
