#!/bin/bash
# Installs the build in $1 under a scratch DESTDIR with prefix /usr, as a
# package would, then checks what landed there and runs the installed game
# from elsewhere to see that it finds its own data and pictures.
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT

DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
root=$dest/usr

fail() { echo "install check: $*" >&2; exit 1; }

for f in bin/cratestack share/cratestack/data/templates.json share/cratestack/data/scenes/Level1.json \
         share/cratestack/assets/crate_default.png share/cratestack/assets/music.wav \
         share/applications/cratestack.desktop share/metainfo/io.github.cratestack.CrateStack.metainfo.xml \
         share/icons/hicolor/256x256/apps/cratestack.png; do
    [ -s "$root/$f" ] || fail "$f is missing from the installed tree"
done
[ -x "$root/bin/cratestack" ] || fail "bin/cratestack is not executable"
[ ! -e "$root/share/cratestack/assets/.stamp" ] || fail "the build's stamp file was installed"

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate not found (Debian package desktop-file-utils)"
desktop-file-validate "$root/share/applications/cratestack.desktop" || fail "the desktop entry does not validate"

# --strict: a warning or a hint fails too; --no-net: no URL is fetched.
command -v appstreamcli >/dev/null || fail "appstreamcli not found (Debian package appstream)"
appstreamcli validate --no-net --strict "$root/share/metainfo/io.github.cratestack.CrateStack.metainfo.xml" ||
    fail "the AppStream metainfo does not validate"

# From another folder, with nothing pointing at the source tree, the game
# must pick the installed data and assets over the build's.
cd /
unset CRATESTACK_DATA CRATESTACK_ASSETS
out=$("$root/bin/cratestack" --check-data)
[ "$out" = "data in $root/share/cratestack/data is good" ] || fail "--check-data said: $out"
save=$dest/save
log=$("$root/bin/cratestack" --headless --scene Level1 --frames 5 --data-dir "$save" --verbose 2>&1 >/dev/null)
echo "$log" | grep -qxF "assets from $root/share/cratestack/assets" || fail "the game did not use the installed assets: $log"
echo "install check: good"
