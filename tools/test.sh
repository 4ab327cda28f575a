#!/usr/bin/env bash
# Installs the dependencies, builds, and runs every test: unit tests,
# playthroughs and asset checks; the browser version's tests; the unit tests
# once more under the address and undefined-behaviour sanitizers; then the
# robustness tools, briefly: the fuzz targets, a monkey soak and the store's
# kill test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc)
tools/build.sh build
ctest --test-dir build -j"$jobs" --output-on-failure
# How long each wait of the three recipes must be at the least; none may
# be over two seconds.
python3 tools/pace.py --fail-over 2 tests/playthroughs/recipe-{candy,donut,gummy}.play
# The browser version: the playthroughs under Node and the touch test in Chromium.
tools/test-web.sh
# The sanitizer build reuses the art and sounds generated above.
tools/build.sh build-sanitize -DSUGARPLUM_SANITIZE=ON -DSUGARPLUM_BENCH=OFF \
  -DSUGARPLUM_GENERATE_ASSETS=OFF -DSUGARPLUM_ASSET_DIR="$PWD/build/assets"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-sanitize -j"$jobs" --output-on-failure -E '^(art|synth|tools)\.'

# --- robustness tools, briefly (see the README for long runs) ---------------
# Monkey soak under the sanitizers: 2 seeds x 2000 frames on every scene.
for seed in 1 2; do
  build-sanitize/sugarplum --headless --monkey "$seed" --frames 2000
done
tools/kill-test.sh 50
tools/fuzz.sh 20
