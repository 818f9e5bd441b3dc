#!/bin/sh
# Writes the reference outcomes of the pinned drop sequences
# (bench/fairness/DropSequences.h) in plain Box2D: bench/fairness/reference.txt
# with every tap's gravity re-roll, as the game plays, and
# bench/fairness/reference_steady_gravity.txt without it. Runs SHARDS
# processes side by side (default 8; each file takes about 400 CPU seconds).
#
#   tools/fairness_reference.sh [BUILD_DIR] [SHARDS]
#
# BUILD_DIR holds bench_fairness_reference (default build-bench, where
# `make bench` builds it). Commit the files with any change of the sequences.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-bench}
shards=${2:-8}
program=$build/bench_fairness_reference
[ -x "$program" ] || { echo "fairness_reference.sh: no $program; build it: cmake --build $build --target bench_fairness_reference" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# write OUT_FILE DESCRIPTION [--steady-gravity]
write() {
    out=$1
    what=$2
    shift 2
    i=0
    while [ "$i" -lt "$shards" ]; do
        "$program" "$@" "$i" "$shards" > "$scratch/$i" &
        i=$((i + 1))
    done
    wait
    {
        echo "# Reference outcomes of the pinned drop sequences ($what): plain Box2D, 8 slices per"
        echo "# 1/60 s step, 200 velocity / 80 position iterations, no freezing. Written by tools/fairness_reference.sh."
        echo "# id crates outcome"
        cat "$scratch"/* | sort -n
    } > "$out"
    rm -f "$scratch"/*
    echo "wrote $out: $(grep -c -v '^#' "$out") sequences, $(grep -c ' stands$' "$out") stand"
}

write "$here/bench/fairness/reference.txt" "every tap draws each crate's gravity again"
write "$here/bench/fairness/reference_steady_gravity.txt" "each crate keeps its first gravity" --steady-gravity
