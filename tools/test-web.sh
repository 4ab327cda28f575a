#!/usr/bin/env bash
# The web build's tests: has tools/setup.sh install what they need (Chromium,
# the browser driver from npm), builds the site and the desktop game, then runs
# every playthrough under Node on the web build's core and the browser tests
# in headless Chromium by touch, the three recipes from the menu to the last
# bite among them; last, it prints the figures of a first visit on a slow
# phone (tests/web/measure.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --web --browser
tools/build-web.sh
jobs=${SUGARPLUM_JOBS:-4}
# The still-frame comparison needs the desktop renderer.
cmake --build build -j"$jobs" --target sugarplum
status=0
tests/web/node-playthroughs.sh || status=1
node --test tests/web/art.test.mjs tests/web/serve.test.mjs tests/web/first-visit.test.mjs tests/web/browser.test.mjs \
  tests/web/downloads.test.mjs tests/web/recipes.test.mjs tests/web/pixel-art.test.mjs || status=1
node --test tests/web/sounds.test.mjs || status=1
# The figures of a first visit on a slow phone, kept in the log as a report:
# they depend on the machine, so they pass or fail nothing.
echo "--- first visit, as measured here (build-web/measure.txt) ---"
node tests/web/measure.mjs || echo "the first visit could not be measured"
exit $status
