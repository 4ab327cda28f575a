#!/usr/bin/env bash
# Installs the dependencies, builds, and starts the game (in a window, or the
# headless demo when there is no display). Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh build
exec ./build/sugarplum "$@"
