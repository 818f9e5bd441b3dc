#!/usr/bin/env bash
# Builds the game's libraries for WebAssembly, once, into build-web/prefix.
#
# Every source is Debian's own: `apt-get source --download-only` fetches the
# upstream (.orig) tarballs from the Debian archive, and each library is built
# static with Debian's emscripten. Emscripten's "ports" are not used: they
# download from elsewhere. A library is built again only when its stamp file
# in the prefix is missing, so a second `make web` goes straight to the game.
#
# usage: web/build-libs.sh BUILD_DIR [JOBS]
set -euo pipefail

BUILD=$(realpath -m "${1:-build-web}")
JOBS=${2:-4}
SRC="$BUILD/src"
WORK="$BUILD/libs"
PREFIX="$BUILD/prefix"
# Emscripten's linker runs JavaScript tools that need Debian's node modules.
export NODE_PATH=/usr/share/nodejs

mkdir -p "$SRC" "$WORK" "$PREFIX"

# Common settings for every CMake-built library: static, optimised, no
# programs, tests or documents, installed into our prefix, which is also
# where each later library looks for the earlier ones.
# MinSizeRel (-Os): half the download is code, and these libraries are not
# where a frame spends its time.
CMAKE_COMMON=(
	-DCMAKE_BUILD_TYPE=MinSizeRel
	-DBUILD_SHARED_LIBS=OFF
	-DCMAKE_INSTALL_PREFIX="$PREFIX"
	-DCMAKE_PREFIX_PATH="$PREFIX"
	-DCMAKE_FIND_ROOT_PATH="$PREFIX"
)

# unpack DEBIAN_SOURCE TARBALL_GLOB: fetches the Debian source package once
# and unpacks its .orig tarball; prints the folder it made.
unpack() {
	local package=$1 glob=$2
	local tarball
	tarball=$(ls "$SRC"/$glob 2>/dev/null | head -n1 || true)
	if [ -z "$tarball" ]; then
		(cd "$SRC" && apt-get source --download-only "$package" >&2)
		tarball=$(ls "$SRC"/$glob | head -n1)
	fi
	local top
	top=$(tar tf "$tarball" | head -n1 | cut -d/ -f1)
	if [ ! -d "$WORK/$top" ]; then
		tar xf "$tarball" -C "$WORK"
	fi
	echo "$WORK/$top"
}

# built NAME: whether NAME is already in the prefix, built by this very
# script (a stamp holds the script's digest, so a changed flag rebuilds).
SCRIPT_DIGEST=$(sha1sum "$0" | cut -d' ' -f1)
built() { [ "$(cat "$PREFIX/.built-$1" 2>/dev/null)" = "$SCRIPT_DIGEST" ]; }
stamp() { echo "$SCRIPT_DIGEST" >"$PREFIX/.built-$1"; }

# cmake_library NAME SOURCE_DIR [CMAKE FLAGS...]: configure, build, install.
cmake_library() {
	local name=$1 dir=$2
	shift 2
	echo "==> building $name for the web"
	rm -rf "$WORK/build-$name"
	emcmake cmake -S "$dir" -B "$WORK/build-$name" "${CMAKE_COMMON[@]}" "$@" >"$WORK/$name.log" 2>&1 ||
		{ tail -n 30 "$WORK/$name.log"; exit 1; }
	cmake --build "$WORK/build-$name" -j "$JOBS" >>"$WORK/$name.log" 2>&1 ||
		{ tail -n 30 "$WORK/$name.log"; exit 1; }
	cmake --install "$WORK/build-$name" >>"$WORK/$name.log" 2>&1 ||
		{ tail -n 30 "$WORK/$name.log"; exit 1; }
}

started=$SECONDS

if ! built sdl2; then
	dir=$(unpack libsdl2 'libsdl2_*.orig.tar.*')
	# No threads: a threaded page needs SharedArrayBuffer, which browsers give
	# only to pages served with cross-origin isolation headers. The joystick
	# system stays: gamepads come through the browser's Gamepad API. Left
	# out, as the game uses none of them: rumble, raw USB pads (HIDAPI),
	# sensors, battery, locale and URL opening. SDL's own text conversion
	# (UTF-8, UTF-16, UCS-4, Latin-1), not the C library's iconv(), whose
	# tables for every Asian character set are 0.1 MB of the download.
	cmake_library sdl2 "$dir" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_THREADS=OFF -DSDL_TEST=OFF \
		-DSDL_JOYSTICK=ON -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
		-DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_SYSTEM_ICONV=OFF
	stamp sdl2
fi

if ! built box2d; then
	dir=$(unpack box2d 'box2d_*.orig.tar.*')
	# No fused multiply-add: a replay recorded here must step the same as on
	# the desktop, whose Box2D has none either (see web/cmake/Libraries.cmake).
	cmake_library box2d "$dir" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF \
		-DCMAKE_CXX_FLAGS=-ffp-contract=off
	stamp box2d
fi

if ! built freetype; then
	dir=$(unpack freetype 'freetype_*.orig.tar.xz')
	# Our fonts are plain TrueType: none of freetype's optional helpers, and
	# of its modules only the TrueType reader and the smooth rasteriser (the
	# fonts the web build ships carry no hinting, see web/pack-data.sh). The
	# module list is freetype's own way to choose them.
	cat >"$dir/include/freetype/config/ftmodule.h" <<-'MODULES'
		FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
		FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
		FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
	MODULES
	# Nor what only other kinds of font file need: compressed or Mac fonts,
	# glyph names, bitmaps, colour and SVG glyphs, variable fonts and the
	# rarer character maps (ours have format 4; 12 stays for letters beyond
	# it). The glyphs our fonts draw come out the same.
	for option in FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_POSTSCRIPT_NAMES \
		FT_CONFIG_OPTION_ADOBE_GLYPH_LIST FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK \
		FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_EMBEDDED_BITMAPS \
		TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_POSTSCRIPT_NAMES TT_CONFIG_OPTION_GX_VAR_SUPPORT \
		TT_CONFIG_OPTION_BDF TT_CONFIG_CMAP_FORMAT_0 TT_CONFIG_CMAP_FORMAT_2 TT_CONFIG_CMAP_FORMAT_6 \
		TT_CONFIG_CMAP_FORMAT_8 TT_CONFIG_CMAP_FORMAT_10 TT_CONFIG_CMAP_FORMAT_13 TT_CONFIG_CMAP_FORMAT_14; do
		sed -i "s|^#define $option\\b.*|/* #undef $option */|" "$dir/include/freetype/config/ftoption.h"
	done
	cmake_library freetype "$dir" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
		-DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
	stamp freetype
fi

if ! built sdl2_ttf; then
	dir=$(unpack libsdl2-ttf 'libsdl2-ttf_*.orig.tar.*')
	# VENDORED=OFF: the freetype built above, not a copy from the tarball.
	cmake_library sdl2_ttf "$dir" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF
	stamp sdl2_ttf
fi

if ! built sdl2_image; then
	dir=$(unpack libsdl2-image 'libsdl2-image_*.orig.tar.*')
	# The game's pictures are all PNG; stb_image reads them without libpng or zlib.
	cmake_library sdl2_image "$dir" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
		-DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
		-DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
		-DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
		-DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
	# Its installed CMake file still asks for libpng, which the stb build never uses.
	sed -i '/find_dependency(PNG)/d' "$PREFIX"/lib/cmake/SDL2_image/SDL2_imageConfig.cmake
	stamp sdl2_image
fi

if ! built sdl2_mixer; then
	dir=$(unpack libsdl2-mixer 'libsdl2-mixer_*.orig.tar.*')
	# Sound effects are WAV; the music is Ogg Vorbis, which SDL_mixer decodes
	# with its own bundled stb_vorbis (no libvorbis needed).
	cmake_library sdl2_mixer "$dir" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
		-DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
		-DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF
	stamp sdl2_mixer
fi

if ! built sqlite3; then
	echo "==> building sqlite3 for the web"
	dir=$(unpack sqlite3 'sqlite3_*.orig.tar.xz')
	# THREADSAFE=0: the page has one thread. No loadable extensions: there is
	# no dlopen in the browser. Then SQLite's own recommended options for a
	# smaller, quicker library, and the SQL the store never speaks (it keeps
	# one table of integers: see platform/store and platform/recovery). Kept:
	# WAL, UPSERT, transactions, integrity_check, table-valued pragmas and
	# ATTACH and VACUUM, which the rest of SQLite needs. None of these changes
	# the file format.
	options=(-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -DSQLITE_DEFAULT_MEMSTATUS=0
		-DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_MAX_EXPR_DEPTH=0 -DSQLITE_OMIT_DECLTYPE
		-DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_SHARED_CACHE
		-DSQLITE_USE_ALLOCA -DSQLITE_OMIT_JSON -DSQLITE_UNTESTABLE
		-DSQLITE_OMIT_ALTERTABLE -DSQLITE_OMIT_ANALYZE -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_AUTOMATIC_INDEX
		-DSQLITE_OMIT_BLOB_LITERAL -DSQLITE_OMIT_CHECK -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_COMPOUND_SELECT
		-DSQLITE_OMIT_CTE -DSQLITE_OMIT_DATETIME_FUNCS -DSQLITE_OMIT_DESERIALIZE -DSQLITE_OMIT_EXPLAIN
		-DSQLITE_OMIT_FLAG_PRAGMAS -DSQLITE_OMIT_FOREIGN_KEY -DSQLITE_OMIT_GENERATED_COLUMNS
		-DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_INCRBLOB -DSQLITE_OMIT_LOCALTIME -DSQLITE_OMIT_REINDEX
		-DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_TRIGGER -DSQLITE_OMIT_UTF16
		-DSQLITE_OMIT_VIEW -DSQLITE_OMIT_WINDOWFUNC -DSQLITE_OMIT_XFER_OPT)
	# The one-file amalgamation is made by the native configure (it needs
	# tclsh), with the same options: some of them change its SQL grammar.
	rm -rf "$WORK/sqlite3-build"
	mkdir -p "$WORK/sqlite3-build"
	(cd "$WORK/sqlite3-build" && "$dir/configure" >"$WORK/sqlite3.log" 2>&1 &&
		make -j "$JOBS" OPTS="${options[*]}" sqlite3.c >>"$WORK/sqlite3.log" 2>&1) ||
		{ tail -n 30 "$WORK/sqlite3.log"; exit 1; }
	mkdir -p "$PREFIX/include" "$PREFIX/lib"
	emcc -Os "${options[@]}" -c "$WORK/sqlite3-build/sqlite3.c" -o "$WORK/sqlite3.o"
	rm -f "$PREFIX/lib/libsqlite3.a"
	emar rcs "$PREFIX/lib/libsqlite3.a" "$WORK/sqlite3.o"
	cp "$WORK/sqlite3-build/sqlite3.h" "$WORK/sqlite3-build/sqlite3ext.h" "$PREFIX/include/"
	stamp sqlite3
fi

if ! built headers; then
	# nlohmann/json and CLI11 are header-only: Debian's installed copies and
	# their CMake files are copied in, since emscripten's CMake looks only in
	# the prefix.
	mkdir -p "$PREFIX/include" "$PREFIX/share/cmake" "$PREFIX/lib/cmake"
	cp -r /usr/include/nlohmann /usr/include/CLI "$PREFIX/include/"
	for cfg in /usr/share/cmake/nlohmann_json /usr/lib/cmake/nlohmann_json /usr/share/cmake/CLI11 /usr/lib/cmake/CLI11 \
		/usr/lib/x86_64-linux-gnu/cmake/nlohmann_json /usr/lib/x86_64-linux-gnu/cmake/CLI11; do
		if [ -d "$cfg" ]; then cp -r "$cfg" "$PREFIX/share/cmake/"; fi
	done
	stamp headers
fi

echo "web libraries ready in $PREFIX ($((SECONDS - started)) s)"
