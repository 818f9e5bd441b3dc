#!/usr/bin/env bash
# One game per data folder: while a first game plays Level1 on a folder, a
# second one on the same folder must exit 1 with one line naming the folder
# and leave the save alone; a third on another folder runs side by side. In
# the end the save holds exactly the coins of the game that ran.
#
# usage: two_games.sh GAME_BINARY SAVE_CHECK_BINARY
set -uo pipefail

game=${1:?usage: two_games.sh GAME_BINARY SAVE_CHECK_BINARY}
check=${2:?usage: two_games.sh GAME_BINARY SAVE_CHECK_BINARY}
work=$(mktemp -d "${TMPDIR:-/tmp}/cratestack-two-XXXXXX")
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
mkdir -p "$work/data" "$work/other"
fail() { echo "two_games: $*" >&2; exit 1; }

# The first game plays all its frames (about 2 s), so that it is still running below.
"$game" --headless --scene Level1 --autoplay --frames 300000 --data-dir "$work/data" --report >"$work/first.out" 2>&1 &
first=$!
for ((i = 0; i < 200; i++)); do  # until it holds the folder (flock from util-linux)
    [[ -e $work/data/settings.lock ]] && ! flock -n "$work/data/settings.lock" true && break
    sleep 0.02
done
kill -0 "$first" 2>/dev/null || fail "the first game ended before the second could start"

"$game" --headless --scene Level1 --autoplay --data-dir "$work/data" --report >"$work/second.out" 2>"$work/second.err"
second=$?
"$game" --headless --scene Level1 --autoplay --data-dir "$work/other" --report >/dev/null 2>&1
elsewhere=$?
wait "$first"
firstStatus=$?

((second == 1)) || fail "the second game on the folder exited with $second, not 1"
[[ $(wc -l <"$work/second.err") -eq 1 ]] || fail "the second game wrote more than one line: $(cat "$work/second.err")"
grep -qF "'$work/data'" "$work/second.err" || fail "the second game's line does not name the folder: $(cat "$work/second.err")"
[[ -s $work/second.out ]] && fail "the second game reported a run: $(cat "$work/second.out")"
((elsewhere == 0)) || fail "a game on another folder exited with $elsewhere"
((firstStatus == 0)) || fail "the first game exited with $firstStatus"
coins=$(sed -n 's/.*"coins":\([0-9]*\),.*/\1/p' "$work/first.out")
stored=$(sed -n 's/^.* coins=\([0-9-]*\)$/\1/p' <<<"$("$check" "$work/data/settings.db")")
((coins > 0)) || fail "the first game earned nothing: $(cat "$work/first.out")"
((stored == coins)) || fail "the first game earned $coins coins and the save holds $stored"
echo "two games: the second exited 1 naming the folder; the save holds the first game's $coins coins"
