#!/usr/bin/env bash
# `make web`: the game for the browser, in OUT (build-web/):
#   OUT/index.html, cratestack.js/.wasm/.data, cratestack-late.js/.data (the
#     levels' art and sounds, brought once the menu shows),
#     cratestack-music.js/.data (the music, brought after them), sw.js,
#     manifest, icons: the site,
#     each text file with .br and .gz copies beside it (web/compress.py);
#   OUT/prefix/   the libraries, built once (web/build-libs.sh);
#   OUT/game/     the packed data files (web/pack-data.sh);
#   OUT/cmake/    the game's own build.
# The pictures and sounds come from the desktop build in NATIVE_BUILD, whose
# generator makes them; the desktop game takes the manifest's screenshots.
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
cmake --build "$NATIVE" -j "$JOBS" --target game_assets cratestack
bash web/pack-data.sh "$NATIVE/assets" data "$OUT/game" "$JOBS"

echo "==> building the game for the web"
emcmake cmake -S . -B "$OUT/cmake" -DCMAKE_BUILD_TYPE=Release \
	-DCS_WEB_PREFIX="$OUT/prefix" -DCS_WEB_GAME_FILES="$OUT/game" >/dev/null
cmake --build "$OUT/cmake" -j "$JOBS" --target cratestack_web cratestack_node

# install_if_changed NEW DST: NEW becomes DST only when they differ, so that
# an unchanged file keeps its time and its compressed copies stay valid.
install_if_changed() {
	if cmp -s "$1" "$2"; then rm -f "$1"; else mv "$1" "$2"; fi
}
for f in cratestack.wasm cratestack.data; do
	cp "$OUT/cmake/$f" "$OUT/$f.new"
	install_if_changed "$OUT/$f.new" "$OUT/$f"
done
# Emscripten's file packager writes a random package_uuid into the script on
# every link: named after the data instead, an unchanged rebuild is the same
# site to the byte, and its players download nothing new.
data_digest=$(sha1sum "$OUT/cratestack.data" | cut -c1-36)
sed -E "s/\"package_uuid\": *\"[^\"]*\"/\"package_uuid\": \"$data_digest\"/" \
	"$OUT/cmake/cratestack.js" >"$OUT/cratestack.js.new"
install_if_changed "$OUT/cratestack.js.new" "$OUT/cratestack.js"
# The later packages, by emscripten's own packager: the levels' art and
# sounds (cratestack-late) and the music (cratestack-music). Each loader puts
# its files beside the first package's (through the same sound decoder)
# whenever the page runs it.
for part in late music; do
	(cd "$OUT/cmake" && /usr/bin/python3 "$(em-config EMSCRIPTEN_ROOT)/tools/file_packager.py" "cratestack-$part.data" \
		--preload "$OUT/game/$part-assets@/game/assets" --js-output="cratestack-$part.js" --use-preload-plugins --no-node \
		2>/dev/null)
	cp "$OUT/cmake/cratestack-$part.data" "$OUT/cratestack-$part.data.new"
	install_if_changed "$OUT/cratestack-$part.data.new" "$OUT/cratestack-$part.data"
	part_digest=$(sha1sum "$OUT/cratestack-$part.data" | cut -c1-36)
	sed -E "s/\"package_uuid\": *\"[^\"]*\"/\"package_uuid\": \"$part_digest\"/" \
		"$OUT/cmake/cratestack-$part.js" >"$OUT/cratestack-$part.js.new"
	install_if_changed "$OUT/cratestack-$part.js.new" "$OUT/cratestack-$part.js"
done

echo "==> the page, its icons and the service worker"
"$NATIVE/assetgen" --web-icons "$OUT/icons" >/dev/null
for png in "$OUT"/icons/*.png; do
	out="$OUT/$(basename "$png")"
	rm -f "$out.new"
	optipng -quiet -o2 -out "$out.new" "$png"
	install_if_changed "$out.new" "$out"
done
# The install dialog's pictures (the manifest's screenshots), taken by the
# desktop build headless: the menu, and Endless a while into the bot's play.
shots="$OUT/icons/shots"
mkdir -p "$shots"
take() {  # take NAME ARGS...: the last of the run's frames
	local name=$1
	shift
	rm -rf "$shots/save"
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$NATIVE/cratestack" --headless --data-dir "$shots/save" \
		--seed 1 "$@" --screenshot "$shots/$name" >/dev/null
	rm -f "$OUT/$name.new"
	optipng -quiet -o2 -out "$OUT/$name.new" "$shots/$name"
	install_if_changed "$OUT/$name.new" "$OUT/$name"
}
take screenshot-menu.png --scene Mainmenu --frames 60
take screenshot-level.png --scene Endless --autoplay --frames 900
for f in manifest.webmanifest icon.svg; do
	cp "web/page/$f" "$OUT/$f.new"
	install_if_changed "$OUT/$f.new" "$OUT/$f"
done
# The version is a digest of the site's contents; the page also learns the
# sizes of the code and the data as the game reads them (uncompressed), for
# a true progress bar behind a compressing server.
version=$(cat "$OUT"/cratestack.{js,wasm,data} "$OUT"/cratestack-{late,music}.{js,data} "$OUT"/*.png web/page/* | sha1sum | cut -c1-12)
sed -e "s/@CRATESTACK_VERSION@/$version/" \
	-e "s/@WASM_BYTES@/$(stat -c %s "$OUT/cratestack.wasm")/" \
	-e "s/@DATA_BYTES@/$(stat -c %s "$OUT/cratestack.data")/" \
	-e "s/@LATE_BYTES@/$(stat -c %s "$OUT/cratestack-late.data")/" \
	-e "s/@MUSIC_BYTES@/$(stat -c %s "$OUT/cratestack-music.data")/" web/page/index.html >"$OUT/index.html.new"
install_if_changed "$OUT/index.html.new" "$OUT/index.html"
sed "s/@CRATESTACK_VERSION@/$version/" web/page/sw.js >"$OUT/sw.js.new"
install_if_changed "$OUT/sw.js.new" "$OUT/sw.js"

echo "==> compressed copies (brotli and gzip) for web/serve.py or any static host"
/usr/bin/python3 web/compress.py "$OUT" index.html cratestack.js cratestack.wasm cratestack.data \
	cratestack-late.js cratestack-late.data cratestack-music.js cratestack-music.data sw.js \
	manifest.webmanifest icon.svg
echo "web build $version ready in $OUT (open it with: make web-serve)"
