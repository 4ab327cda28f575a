#!/usr/bin/env bash
# Installs the dependencies, builds, and runs every test: unit tests,
# playthroughs and asset checks; then the unit tests once more under the
# address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc)
tools/build.sh build
ctest --test-dir build -j"$jobs" --output-on-failure
# The sanitizer build reuses the art and sounds generated above.
tools/build.sh build-sanitize -DSUGARPLUM_SANITIZE=ON -DSUGARPLUM_BENCH=OFF \
  -DSUGARPLUM_GENERATE_ASSETS=OFF -DSUGARPLUM_ASSET_DIR="$PWD/build/assets"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-sanitize -j"$jobs" --output-on-failure -E '^(art|synth)\.'
