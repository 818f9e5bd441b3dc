#!/bin/sh
# Writes bench/fairness/reference.txt: the reference outcome of every pinned
# drop sequence (bench/fairness/DropSequences.h) in plain Box2D, run in
# SHARDS processes side by side (default 8; it takes about 400 CPU seconds).
#
#   tools/fairness_reference.sh [BUILD_DIR] [SHARDS]
#
# BUILD_DIR holds bench_fairness_reference (default build-bench, where
# `make bench` builds it). Commit the file with any change of the sequences.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-bench}
shards=${2:-8}
program=$build/bench_fairness_reference
[ -x "$program" ] || { echo "fairness_reference.sh: no $program; build it: cmake --build $build --target bench_fairness_reference" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
i=0
while [ "$i" -lt "$shards" ]; do
    "$program" "$i" "$shards" > "$scratch/$i" &
    i=$((i + 1))
done
wait
out=$here/bench/fairness/reference.txt
{
    echo "# Reference outcomes of the pinned drop sequences: plain Box2D, 8 slices per 1/60 s step,"
    echo "# 200 velocity / 80 position iterations, no freezing. Written by tools/fairness_reference.sh."
    echo "# id crates outcome"
    cat "$scratch"/* | sort -n
} > "$out"
echo "wrote $out: $(grep -c -v '^#' "$out") sequences, $(grep -c ' stands$' "$out") stand"
