#!/usr/bin/env bash
# Makes the files the browser build packs into cratestack.data, as small as
# they can be without changing what the player sees or hears:
#   data/    the scenes and templates, without their indentation;
#   assets/  the generated pictures (zopflipng: the same pixels, a tenth fewer
#            bytes than optipng; colours under clear pixels kept, as the
#            game's smoothing blends them at the edges) and
#            sounds as Ogg Vorbis (the 29-second music loop is 2.5 MB as WAV,
#            about 0.13 MB as Ogg); SDL_mixer reads clip.ogg for clip.wav;
#   menu-assets/, late-assets/, music-assets/  the same assets in three:
#            what the menu shows and plays (cratestack.data, which the menu
#            waits for), the levels' art and sounds (cratestack-late.data,
#            which the page brings once the menu shows, and a level waits
#            for) and the music (cratestack-music.data, brought last: a scene
#            starts without it, and its loop starts once it is in);
#   fonts/   DejaVu Sans and Sans Bold cut down to the letters the game can
#            show (printable ASCII and whatever else its data and code hold).
# Each file is remade only when its source is newer. OUT/.stamp changes only
# when something in OUT did, so the game is relinked only then.
#
# usage: web/pack-data.sh ASSETS_DIR DATA_DIR OUT [JOBS]
set -euo pipefail

ASSETS=$(realpath "$1")
DATA=$(realpath "$2")
OUT=$(realpath -m "$3")
JOBS=${4:-4}
REPO=$(cd "$(dirname "$0")/.." && pwd)
FONT_DIR=/usr/share/fonts/truetype/dejavu
mkdir -p "$OUT/data" "$OUT/assets" "$OUT/fonts"

# newer SRC DST: whether DST is missing or older than SRC.
newer() { [ ! -e "$2" ] || [ "$1" -nt "$2" ]; }

# The data folder, mirrored (files gone from the source go here too), its
# JSON without the indentation: half the bytes to unpack and parse at start.
rm -rf "$OUT/data.new"
cp -r "$DATA" "$OUT/data.new"
/usr/bin/python3 - "$OUT/data.new" <<'PYTHON'
import json, pathlib, sys
for path in pathlib.Path(sys.argv[1]).rglob("*.json"):
    value = json.loads(path.read_text(encoding="utf-8"))
    path.write_text(json.dumps(value, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")
PYTHON
if ! diff -rq "$OUT/data.new" "$OUT/data" >/dev/null 2>&1; then
	rm -rf "$OUT/data"
	mv "$OUT/data.new" "$OUT/data"
else
	rm -rf "$OUT/data.new"
fi

# Zopfli takes a few seconds a picture: JOBS at a time. Pictures an
# earlier build packed another way are packed again.
if [ "$(cat "$OUT/.pictures" 2>/dev/null)" != zopflipng ]; then
	rm -f "$OUT"/assets/*.png
	echo zopflipng >"$OUT/.pictures"
fi
for png in "$ASSETS"/*.png; do
	if newer "$png" "$OUT/assets/$(basename "$png")"; then printf '%s\0' "$png"; fi
done | xargs -0 -r -P "$JOBS" -I{} sh -c 'out="$1/$(basename "$2")"; rm -f "$out" &&
	zopflipng -y "$2" "$out.new" >/dev/null && mv "$out.new" "$out"' sh "$OUT/assets" {}

for wav in "$ASSETS"/*.wav; do
	name=$(basename "$wav" .wav)
	out="$OUT/assets/$name.ogg"
	# Quality 0 (about 35 kbit/s) is plenty for the soft music loop; the short
	# effects have sharp starts that sound better at quality 2, and weigh
	# little either way.
	quality=2
	[ "$name" = music ] && quality=0
	if newer "$wav" "$out"; then
		oggenc --quiet -q "$quality" -o "$out" "$wav"
	fi
done

# Anything else the generator makes goes as it is; what it no longer makes goes.
for file in "$ASSETS"/*; do
	case "$file" in *.png | *.wav | */.stamp) continue ;; esac
	out="$OUT/assets/$(basename "$file")"
	if newer "$file" "$out"; then cp "$file" "$out"; fi
done
for out in "$OUT"/assets/*; do
	name=$(basename "$out")
	[ -e "$ASSETS/$name" ] || [ -e "$ASSETS/${name%.ogg}.wav" ] || rm -f "$out"
done

# The menu's pictures and sounds are those its scene names, but for its
# music (a looping sound), which starts when it comes. The music is every
# scene's looping sounds.
/usr/bin/python3 - "$DATA/scenes" "$OUT/menu-files.txt" "$OUT/music-files.txt" <<'PYTHON'
import json, pathlib, sys
def names(value, looping=False):
    """(name, whether a looping sound names it) for every string in a scene."""
    if isinstance(value, str):
        yield value, looping
    elif isinstance(value, dict):
        looping = looping or (value.get("kind") == "SoundSource" and bool(value.get("loop")))
        for v in value.values():
            yield from names(v, looping)
    elif isinstance(value, list):
        for v in value:
            yield from names(v, looping)
def packed(files):
    files = {n for n in files if n.endswith((".png", ".wav"))}
    return "".join(f"{n[:-4] + '.ogg' if n.endswith('.wav') else n}\n" for n in sorted(files))
scenes = pathlib.Path(sys.argv[1])
read = lambda path: json.loads(path.read_text(encoding="utf-8"))
menu = {n for n, looping in names(read(scenes / "Mainmenu.json")) if not looping}
music = {n for path in scenes.glob("*.json") for n, looping in names(read(path)) if looping} - menu
pathlib.Path(sys.argv[2]).write_text(packed(menu), encoding="utf-8")
pathlib.Path(sys.argv[3]).write_text(packed(music), encoding="utf-8")
PYTHON
for part in menu late music; do
	rm -rf "$OUT/$part-assets.new"
	mkdir -p "$OUT/$part-assets.new"
done
for file in "$OUT"/assets/*; do
	part=late
	if grep -qxF "$(basename "$file")" "$OUT/menu-files.txt"; then
		part=menu
	elif grep -qxF "$(basename "$file")" "$OUT/music-files.txt"; then
		part=music
	fi
	cp -p "$file" "$OUT/$part-assets.new/"
done
for part in menu late music; do
	if diff -rq "$OUT/$part-assets.new" "$OUT/$part-assets" >/dev/null 2>&1; then
		rm -rf "$OUT/$part-assets.new"
	else
		rm -rf "$OUT/$part-assets"
		mv "$OUT/$part-assets.new" "$OUT/$part-assets"
	fi
done

# The letters to keep: printable ASCII, and every other character in the
# game's data (its strings, "\u25b6" escapes read as the letter) and in its
# code's string literals, so a name or symbol added later is kept too.
letters="$OUT/letters.txt"
/usr/bin/python3 - "$DATA" "$REPO" >"$letters.new" <<'PYTHON'
import json, pathlib, re, sys
data, repo = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
keep = {chr(c) for c in range(0x20, 0x7f)}
def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)
for path in data.rglob("*.json"):
    for text in strings(json.loads(path.read_text(encoding="utf-8"))):
        keep.update(text)
# Every folder of the game's code, new ones too; not the tests, tools and builds.
outside = {"tests", "bench", "tools", "fuzz"}
for folder in sorted(p for p in repo.iterdir() if p.is_dir() and not p.name.startswith((".", "build"))):
    if folder.name in outside:
        continue
    for path in folder.rglob("*.cpp"):
        for literal in re.findall(r'"(?:[^"\\\n]|\\.)*"', path.read_text(encoding="utf-8")):
            keep.update(re.sub(r"\\u([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), literal))
print("".join(sorted(keep - set("\n\r\t"))))
PYTHON
for font in DejaVuSans DejaVuSans-Bold; do
	out="$OUT/fonts/$font.ttf"
	if newer "$FONT_DIR/$font.ttf" "$out" || ! cmp -s "$letters.new" "$letters"; then
		# No hinting: the game draws its text large and smoothed.
		/usr/bin/python3 -m fontTools.subset "$FONT_DIR/$font.ttf" --text-file="$letters.new" \
			--no-hinting --desubroutinize --layout-features=kern --drop-tables+=FFTM --output-file="$out"
	fi
done
mv "$letters.new" "$letters"

# The stamp holds a digest of everything packed.
digest=$(cd "$OUT" && find data menu-assets late-assets music-assets fonts -type f -print0 | sort -z | xargs -0 sha1sum | sha1sum)
if [ "$(cat "$OUT/.stamp" 2>/dev/null)" != "$digest" ]; then
	echo "$digest" >"$OUT/.stamp"
fi
