#!/usr/bin/env bash
# Installs what the desktop game needs, builds, and starts it (in a window, or the
# headless demo when there is no display). Arguments go to the game.
#   tools/run.sh --web [PORT]   builds the browser version and serves it on
#                               127.0.0.1 (default port 8080), printing the URL
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == --web ]]; then
  tools/build-web.sh
  exec node tools/serve-web.mjs build-web/site "${2:-8080}"
fi
tools/setup.sh --desktop
tools/build.sh build
exec ./build/sugarplum "$@"
