#!/usr/bin/env bash
# The one place that installs what Sugarplum needs: Debian 12's packages and
# the browser tests' driver from npm. Only what is missing is installed, so on
# a ready machine it changes nothing. The other scripts call it.
#   tools/setup.sh            all of it: what tools/test.sh needs
#   tools/setup.sh PART...    the desktop build (what tools/run.sh needs) and
#                             the parts named:
#     --web      the browser build: Emscripten, pngquant, brotli
#     --browser  the browser tests: Chromium, Node.js with npm, the driver
#     --fuzz     the fuzz targets: clang with libFuzzer
set -euo pipefail
cd "$(dirname "$0")/.."

# NAME is wanted when dpkg has not installed it; NAME:COMMAND only when
# COMMAND is not found, wherever it came from. Node.js from outside Debian
# brings its own npm, which Debian's npm package conflicts with.
desktop=(
  build-essential cmake ninja-build pkg-config python3
  libsdl2-dev libsdl2-mixer-dev nlohmann-json3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin fonts-dejavu-core fonts-comfortaa
)
web=(nodejs:node emscripten:emcc pngquant:pngquant brotli:brotli)
# The browser the tests start (tests/web/page.mjs).
browser=(nodejs:node npm:npm "chromium:${CHROMIUM:-/usr/bin/chromium}")
fuzz=(clang libclang-rt-14-dev)

parts=("$@")
((${#parts[@]})) || parts=(--web --browser --fuzz)
wanted=("${desktop[@]}")
driver=
for part in "${parts[@]}"; do
  case $part in
    --desktop) ;;
    --web) wanted+=("${web[@]}") ;;
    --browser) wanted+=("${browser[@]}") driver=1 ;;
    --fuzz) wanted+=("${fuzz[@]}") ;;
    *) echo "usage: tools/setup.sh [--desktop] [--web] [--browser] [--fuzz]" >&2; exit 2 ;;
  esac
done

missing=()
for entry in "${wanted[@]}"; do
  name=${entry%%:*}
  if [[ $entry == *:* ]]; then
    command -v "${entry#*:}" >/dev/null && continue
  else
    [[ $(dpkg-query -W -f='${Status}' "$name" 2>/dev/null) == "install ok installed" ]] && continue
  fi
  [[ " ${missing[*]} " == *" $name "* ]] || missing+=("$name")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# puppeteer-core as the lock file pins it: it drives the machine's Chromium
# and downloads no browser of its own. npm leaves its own copy of the lock in
# node_modules, newer than the lock file until that changes.
if [[ $driver && ! tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ]]; then
  echo "Installing the browser tests' driver (npm ci in tests/web)"
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
