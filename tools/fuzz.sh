#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer under the address and undefined-
# behaviour sanitizers) into build-fuzz/ and runs each for SECONDS (default
# 60), all at once, seeded from the shipped scene files, data files and
# playthroughs. Prints the executions of each target. Exits non-zero when a
# target found a crash, a leak or a sanitizer report; the input that caused
# it is kept as build-fuzz/crash-* (replay: build-fuzz/fuzz/fuzz_NAME FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
tools/setup.sh --fuzz
# The targets read the generated sprite and sound catalogues of build/.
[ -f build/assets/sprites.json ] || tools/build.sh build
out=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUGARPLUM_FUZZ=ON -DSUGARPLUM_SANITIZE=ON -DSUGARPLUM_WINDOW=OFF -DSUGARPLUM_BENCH=OFF \
  -DSUGARPLUM_GENERATE_ASSETS=OFF -DSUGARPLUM_ASSET_DIR="$PWD/build/assets" >/dev/null
targets=(kv_store playthrough scene_data)
cmake --build "$out" --target "${targets[@]/#/fuzz_}"

# Seeds: the scene input is a file selector byte, a scene index byte, then
# the file's bytes (see fuzz/scene_data_fuzz.cpp).
seeds=$out/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{kv_store,playthrough,scene_data}
cp tests/playthroughs/*.play tests/playthroughs/*/*.play "$seeds/playthrough/" 2>/dev/null || true
for i in $(seq 0 16); do
  f=$(printf 'assets/scenes/scene%02d.json' "$i")
  { printf "\\x03\\x$(printf '%02x' "$i")"; cat "$f"; } >"$seeds/scene_data/scene$i"
done
{ printf '\x00\x00'; cat assets/scenes/catalogue.json; } >"$seeds/scene_data/catalogue"
{ printf '\x01\x08'; cat assets/scenes/library.json; } >"$seeds/scene_data/library"
{ printf '\x02\x08'; cat assets/particles.json; } >"$seeds/scene_data/particles"
{ printf '\x04\x08'; cat build/assets/sprites.json; } >"$seeds/scene_data/sprites"
{ printf '\x05\x00'; cat build/assets/sounds.json; } >"$seeds/scene_data/sounds"
{ printf '\x06\x00'; cat assets/config.json; } >"$seeds/scene_data/config"
# A few small pictures (every sprite is drawn with the input's) and a sound.
for f in fx-sugar fx-dot butter-piece ad-progress; do
  { printf '\x07\x08'; cat "build/assets/art/$f.png"; } >"$seeds/scene_data/art-$f"
done
{ printf '\x08\x00'; cat build/assets/sounds/click.wav; } >"$seeds/scene_data/sound-click"
# Inputs that once found a fault are replayed with the seeds on every run.
for t in "${targets[@]}"; do
  if [ -d "fuzz/regressions/$t" ]; then cp fuzz/regressions/"$t"/* "$seeds/$t/"; fi
done
printf '{"Icon1": 2, "IconTOFi3": 2}\n' >"$seeds/kv_store/store"
printf '{}' >"$seeds/kv_store/empty"
printf '{"a": -2147483648, "b": 2147483647, "\\u00e9": 0}' >"$seeds/kv_store/edges"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  (cd "$out" && exec "fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$PWD/crash-$t-" "corpus/$t" "seeds/$t" >"fuzz-$t.log" 2>&1) &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result=clean; else result="FAILED (see $out/fuzz-$t.log)"; status=1; fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/fuzz-$t.log" | tail -1)
  echo "fuzz $t: ${execs:-?} executions in ${seconds} s, $result"
done
exit $status
