#!/usr/bin/env bash
# `make web`: the game for the browser, in OUT (build-web/):
#   OUT/index.html, cratestack.js/.wasm/.data, sw.js, manifest, icon: the site;
#   OUT/prefix/   the libraries, built once (web/build-libs.sh);
#   OUT/game/     the packed data files (web/pack-data.sh);
#   OUT/cmake/    the game's own build.
# The pictures and sounds come from the desktop build in NATIVE_BUILD, whose
# generator makes them.
#
# usage: web/build.sh OUT NATIVE_BUILD [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."

OUT=$(realpath -m "$1")
NATIVE=$2
JOBS=${3:-4}
# Emscripten's linker runs JavaScript tools that need Debian's node modules.
export NODE_PATH=/usr/share/nodejs

bash web/deps.sh
bash web/build-libs.sh "$OUT" "$JOBS"

echo "==> generating pictures and sounds"
cmake -S . -B "$NATIVE" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$NATIVE" -j "$JOBS" --target game_assets
bash web/pack-data.sh "$NATIVE/assets" data "$OUT/game"

echo "==> building the game for the web"
emcmake cmake -S . -B "$OUT/cmake" -DCMAKE_BUILD_TYPE=Release \
	-DCS_WEB_PREFIX="$OUT/prefix" -DCS_WEB_GAME_FILES="$OUT/game" >/dev/null
cmake --build "$OUT/cmake" -j "$JOBS" --target cratestack_web cratestack_node

for f in cratestack.js cratestack.wasm cratestack.data; do
	cp "$OUT/cmake/$f" "$OUT/$f"
done
cp web/page/index.html web/page/manifest.webmanifest web/page/icon.svg "$OUT/"
# The service worker's cache is named after this build's files.
version=$(cat "$OUT"/cratestack.{js,wasm,data} web/page/* | sha1sum | cut -c1-12)
sed "s/@CRATESTACK_VERSION@/$version/" web/page/sw.js >"$OUT/sw.js"
echo "web build ready in $OUT (open it with: make web-serve)"
