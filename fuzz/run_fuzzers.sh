#!/usr/bin/env bash
# Runs each fuzz target of a fuzzing build for SECONDS on its corpus, both at
# once (one core each), under ASan and UBSan. `make fuzz` builds and calls it.
#
#   fuzz/run_fuzzers.sh BUILD_DIR SECONDS
#
# Each target's corpus grows in BUILD_DIR/fuzz-corpus/<target>/ across runs;
# the seeds are laid anew each time from the shipped files. A crash, a
# sanitizer report, a leak or an input slower than 25 s is saved to
# BUILD_DIR/fuzz-crashes/ and fails the run; turn it into a regression test.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
seeds=$build/fuzz-seeds
corpus=$build/fuzz-corpus
crashes=$build/fuzz-crashes
logs=$build/fuzz-logs

rm -rf "$seeds" "$logs"
mkdir -p "$seeds/scene_loader" "$corpus/scene_loader" "$corpus/settings_store" "$crashes" "$logs"

# Level files: the shipped ones and the small ones the loader's tests use.
cp "$source_dir"/data/scenes/*.json "$source_dir/data/templates.json" "$seeds/scene_loader/"
for f in "$source_dir"/tests/platform/fixtures/data/scenes/*.json "$source_dir"/tests/platform/fixtures/data/templates.json; do
	cp "$f" "$seeds/scene_loader/fixture_$(basename "$f")"
done
bash "$source_dir/fuzz/make_store_seeds.sh" "$seeds/settings_store" "$build/cratestack"

# Every sanitizer report stops the target; leaks in system libraries only are suppressed.
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$source_dir/tests/lsan.supp:print_suppressions=0
# The store target makes and removes a folder per input; memory is faster than disk.
store_tmp=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then store_tmp=/dev/shm; fi

# TARGET [EXTRA FLAGS...]: runs one target in the background, its log in $logs.
start() {
	local target=$1
	shift
	"$build/fuzz/fuzz_$target" "$corpus/$target" "$seeds/$target" \
		-max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
		-artifact_prefix="$crashes/$target-" "$@" > "$logs/$target.log" 2>&1 &
	pids[$target]=$!
}

declare -A pids
start scene_loader -dict="$source_dir/fuzz/scene_loader.dict"
export TMPDIR=$store_tmp
start settings_store

failed=0
for target in scene_loader settings_store; do
	if wait "${pids[$target]}"; then
		echo "fuzz_$target: no fault in ${seconds} s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$target.log" | grep -o '[0-9]*$') inputs)"
	else
		failed=1
		echo "fuzz_$target: FAULT; the input is in $crashes/, the log in $logs/$target.log:"
		grep -E -A40 '^==[0-9]+==ERROR|^SUMMARY|runtime error|fuzz: |deadly signal' "$logs/$target.log" | head -80 || tail -40 "$logs/$target.log"
	fi
done
exit $failed
