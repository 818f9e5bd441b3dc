#!/usr/bin/env bash
# Installs what the web build and its browser test need, all from Debian:
# emscripten (the compiler), chromium and python3-websocket (the browser test),
# tcl (SQLite's configure makes its one-file amalgamation with it) and dpkg-dev
# (`apt-get source` unpacks with dpkg-source), and what makes the download
# small: vorbis-tools (Ogg Vorbis sounds), python3-fonttools (fonts cut down to
# the letters the game shows), optipng and zopfli (smaller pictures, same
# pixels) and python3-brotli (the compressed copies a host sends).
# The library sources come from the Debian archive too, so a deb-src line for
# bookworm is added once.
# Run as root it installs what is missing; otherwise it prints the command.
set -euo pipefail

PACKAGES="emscripten chromium python3-websocket tcl dpkg-dev cmake make gzip vorbis-tools python3-fonttools optipng zopfli python3-brotli"
SRC_LIST=/etc/apt/sources.list.d/cratestack-web-src.list

missing=""
for p in $PACKAGES; do
	dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done

# Any deb-src line for bookworm will do; ours is added only when none exists.
has_src() {
	grep -qrhsE '^\s*(deb-src\s.*bookworm|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ >/dev/null
}

if [ -z "$missing" ] && has_src; then
	exit 0
fi

if [ "$(id -u)" != "0" ]; then
	echo "The web build needs root once to set up. Run:"
	has_src || echo "  echo 'deb-src http://deb.debian.org/debian bookworm main' | sudo tee $SRC_LIST"
	echo "  sudo apt-get update${missing:+ && sudo apt-get install -y$missing}"
	exit 1
fi

has_src || echo 'deb-src http://deb.debian.org/debian bookworm main' > "$SRC_LIST"
apt-get update
if [ -n "$missing" ]; then
	echo "Installing:$missing"
	DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
fi
