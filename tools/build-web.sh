#!/usr/bin/env bash
# Builds the browser version into build-web/site/: index.html and all it
# loads, each with precompressed .br and .gz copies beside it. Also builds
# build-web/cmake/sugarplum_node.js, the same core run under Node for the
# playthrough scripts. Has tools/setup.sh install what it needs and builds
# the desktop build's generated assets first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
tools/setup.sh --web
# Debian's emscripten finds its JavaScript tools (acorn) only there.
export NODE_PATH=/usr/share/nodejs
# The machines are shared: four compilers at a time unless told otherwise.
jobs=${SUGARPLUM_JOBS:-4}
export EMCC_CORES=$jobs

# The desktop build's art and sounds: the Node runs read them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target sugarplum_assets

out=build-web
stage=$out/stage
rm -rf "$stage"
mkdir -p "$stage/assets" "$stage/gen/art"
# Scene data and the sound parameters; sounds are made in the page.
cp -r assets/scenes assets/config.json assets/particles.json "$stage/assets/"
mkdir -p "$stage/assets/sounds" && cp assets/sounds/sounds.json "$stage/assets/sounds/"

# Art: the SVG sources, drawn by the page (web/art.js) at the desktop's size.
# Sprites with text ship as the desktop's pictures, quantised: a phone has
# not the font. pngquant refuses (exit 98/99) when it cannot keep the
# quality; that picture then ships as it is.
# Those the menu does not show at once come after its first frame, in one
# file of their own.
python3 tools/art/web_art.py build/assets "$out/art.json" "$out/text-art.txt" "$out/text-art-later.txt" \
  "$out/pixel-art.txt"
# The sounds' catalogue too: the page synthesises the sounds after its first
# frame, and the game needs their lengths from the start.
cp build/assets/sprites.json build/assets/sounds.json "$stage/gen/"
rm -rf "$out/later" && mkdir -p "$out/later/art"
cat "$out/text-art.txt" "$out/text-art-later.txt" "$out/pixel-art.txt" | xargs -P"$jobs" -I{} sh -c 'pngquant --quality 70-95 --speed 3 \
    --strip --force --output "$1/{}" "$2/{}" 2>/dev/null || cp "$2/{}" "$1/{}"' _ "$out/later" build/assets
(cd "$out/later" && xargs -I{} cp {} "$root/$stage/gen/{}") <"$out/text-art.txt"

emcmake cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSUGARPLUM_WEB_STAGE="$root/$stage" -DSUGARPLUM_ASSET_DIR="$root/build/assets" >/dev/null
cmake --build "$out/cmake" -j"$jobs" --target sugarplum_node sugarplum_web
# The sound worker and its synthesiser, started by the page after its first frame.
cmake --build "$out/cmake" -j"$jobs" --target sugarplum_soundworker

site=$out/site
rm -rf "$site"
mkdir -p "$site"
cp "$out/cmake"/sugarplum.{js,wasm,data} "$site/"
cp web/index.html web/art.js web/boot.js web/manifest.webmanifest "$out/art.json" "$site/"
cp web/sound-worker.js "$out/cmake"/synth.{js,wasm} "$site/"
python3 tools/art/web_art.py --pack "$out/later" "$out/text-art-later.txt" "$site/pictures.bin"
# The big pictures, quantised like the text ones, in packs in scene order
# (named in art.json); a worker of the page's decodes them.
python3 tools/art/web_art.py --pixel-packs "$out/later" "$out/pixel-art.txt" "$site/art.json" "$site"
rsvg-convert -w 192 -h 192 web/icon.svg -o "$site/icon-192.png"
rsvg-convert -w 512 -h 512 web/icon.svg -o "$site/icon-512.png"
# The service worker keeps exactly this build: it knows each file's hash,
# and its cache is named after them.
node tools/web-worker.mjs web/sw.js "$site"
for f in "$site"/*; do
  case "$f" in *.png | *.bin) continue ;; esac
  gzip -9 -k -n "$f"
  brotli -q 11 -k "$f"
done
# What a first visit downloads before the menu shows, and after it (the
# packs of pictures, the sound worker, the offline copy's worker, icons).
first=0 later=0
for f in "$site"/*; do
  case "$f" in *.gz | *.br) continue ;; esac
  if [[ -f "$f.br" ]]; then s=$(stat -c %s "$f.br"); else s=$(stat -c %s "$f"); fi
  case "${f##*/}" in
    index.html | art.js | boot.js | art.json | sugarplum.*) first=$((first + s)) ;;
    *) later=$((later + s)) ;;
  esac
done
echo "Built $site: $((first / 1024)) KiB with brotli before the menu, $((later / 1024)) KiB after it"
