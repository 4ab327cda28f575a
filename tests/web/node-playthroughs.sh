#!/usr/bin/env bash
# Runs every shipped playthrough on the web build's core under Node, one
# Node process per script, and the persistence pair and the album's three
# runs each on one data folder.
# Needs tools/build-web.sh to have run.
set -uo pipefail
cd "$(dirname "$0")/../.."
js=build-web/cmake/sugarplum_node.js
[[ -f $js ]] || { echo "no $js: run tools/build-web.sh first" >&2; exit 2; }
# Emscripten 3.1.6's output trips over Node 20's built-in fetch.
node=(node --no-experimental-fetch "$js")
passed=0 failed=0
run() {
  if "$@" >/tmp/sugarplum-web-play.$$ 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL ${*: -1}"
    sed 's/^/    /' /tmp/sugarplum-web-play.$$
  fi
}
for script in tests/playthroughs/*.play; do run "${node[@]}" "$script"; done
data=$(mktemp -d)
run "${node[@]}" --data-dir "$data" tests/playthroughs/persistence/persistence-unlock.play \
  tests/playthroughs/persistence/persistence-restart.play
rm -rf "$data" && data=$(mktemp -d)
run "${node[@]}" --data-dir "$data" tests/playthroughs/persistence/album-first.play \
  tests/playthroughs/persistence/album-second.play tests/playthroughs/persistence/album-kept.play
rm -rf "$data" /tmp/sugarplum-web-play.$$
echo "playthroughs-node: $passed passed, $failed failed"
((failed == 0))
