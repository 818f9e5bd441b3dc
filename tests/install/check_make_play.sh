#!/bin/bash
# `make play` on a fresh clone: it must build the game and start it, and build
# nothing of the tests or the benchmarks. CI runs it first thing in its clean
# clone (the build that `make test` then completes); by hand:
#   git clone . /tmp/fresh && bash tests/install/check_make_play.sh /tmp/fresh
# The game runs headless for a few frames, so no display is needed.
set -euo pipefail
tree=$(cd "$1" && pwd)
jobs=${2:-$(nproc 2>/dev/null || echo 2)}

fail() { echo "make play check: $*" >&2; exit 1; }

[ -f "$tree/Makefile" ] || fail "$tree has no Makefile"
[ ! -e "$tree/build" ] || fail "$tree/build exists: this check wants a fresh clone"
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT

cd "$tree"
log=$save/make-play.log
if ! make play JOBS="$jobs" PLAY_ARGS="--headless --frames 3 --data-dir $save/data" >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    fail "make play failed"
fi
[ -x build/cratestack ] || fail "make play left no build/cratestack"
for extra in cratestack_tests save_check bench_table cratestack_bench; do
    if find build -name "$extra" -type f | grep -q .; then
        fail "make play built $extra, which the game does not need"
    fi
done
grep -q 'Linking CXX executable cratestack$' "$log" || fail "the log does not show the game being linked"
echo "make play check: good"
