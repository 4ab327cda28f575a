#!/usr/bin/env bash
# Renews the pictures in docs/screenshots from the playthroughs' own
# `screenshot` lines, and the contact sheet of every scene. The scripts
# write into a folder of this run; the pictures docs/screenshots keeps are
# copied from there, the rest (the idle hints' pictures) stay in it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --desktop
tools/build.sh build
shots=$(mktemp -d "${TMPDIR:-/tmp}/sugarplum-screenshots-XXXXXX")
SUGARPLUM_SCREENSHOT_DIR=$shots ./build/sugarplum --headless --play tests/playthroughs/*.play
for kept in docs/screenshots/*.png; do
  if [[ -f $shots/${kept##*/} ]]; then cp "$shots/${kept##*/}" "$kept"; fi
done
./build/sugarplum --headless --contact-sheet docs/screenshots/contact-sheet.png --after 4.5
echo "Every picture of this run: $shots"
