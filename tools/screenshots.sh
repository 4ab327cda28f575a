#!/usr/bin/env bash
# Renews the pictures in docs/screenshots from the playthroughs' own
# `screenshot` lines, and the contact sheet of every scene.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --desktop
tools/build.sh build
./build/sugarplum --headless --play tests/playthroughs/*.play
./build/sugarplum --headless --contact-sheet docs/screenshots/contact-sheet.png --after 4.5
