#!/bin/sh
# Writes the reference outcomes of the pinned drop sequences
# (bench/fairness/DropSequences.h) in plain Box2D: bench/fairness/reference.txt
# with every tap's gravity re-roll, as the game plays, and
# bench/fairness/reference_steady_gravity.txt without it, and the same towers
# solved finer still, reference_16_slices.txt and reference_400_iterations.txt
# (which outcomes the reference has settled). Runs SHARDS processes side by
# side (default 8; the first two files take about 400 CPU seconds each, the
# finer ones 1200).
#
#   tools/fairness_reference.sh [BUILD_DIR] [SHARDS] [all|finer]
#
# BUILD_DIR holds bench_fairness_reference (default build-bench, where
# `make bench` builds it). Commit the files with any change of the sequences.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-bench}
shards=${2:-8}
which=${3:-all}
program=$build/bench_fairness_reference
[ -x "$program" ] || { echo "fairness_reference.sh: no $program; build it: cmake --build $build --target bench_fairness_reference" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# write OUT_FILE DESCRIPTION SOLVER [PROGRAM OPTIONS]
write() {
    out=$1
    what=$2
    solver=$3
    shift 3
    i=0
    while [ "$i" -lt "$shards" ]; do
        "$program" "$@" "$i" "$shards" > "$scratch/$i" &
        i=$((i + 1))
    done
    wait
    {
        echo "# Reference outcomes of the pinned drop sequences ($what): plain Box2D, $solver"
        echo "# iterations, no freezing. Written by tools/fairness_reference.sh."
        echo "# id crates outcome"
        cat "$scratch"/* | sort -n
    } > "$out"
    rm -f "$scratch"/*
    echo "wrote $out: $(grep -c -v '^#' "$out") sequences, $(grep -c ' stands$' "$out") stand"
}

fine="8 slices per 1/60 s step, 200 velocity / 80 position"
reroll="every tap draws each crate's gravity again"
if [ "$which" = all ]; then
    write "$here/bench/fairness/reference.txt" "$reroll" "$fine"
    write "$here/bench/fairness/reference_steady_gravity.txt" "each crate keeps its first gravity" "$fine" --steady-gravity
fi
write "$here/bench/fairness/reference_16_slices.txt" "$reroll" "16 slices per 1/60 s step, 200 velocity / 80 position" --slices 16
write "$here/bench/fairness/reference_400_iterations.txt" "$reroll" "8 slices per 1/60 s step, 400 velocity / 80 position" --iterations 400/80
