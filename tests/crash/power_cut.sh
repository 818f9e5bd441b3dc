#!/usr/bin/env bash
# Power cuts at every point of three runs: a purchase (crate 2 for 100 of 500
# coins), an equip and an unequip, and part of an Endless run long enough for
# the log to be checkpointed and to start over. power_cut_shim journals each
# run's changes to the save's files; power_cut_check rebuilds every state the
# disk could hold after a cut (strict, random and torn models) and checks each
# (see its head). Then a run whose syncs all fail must end with exit 3 and
# "saved":false: its progress is not on the disk for good.
#
# usage: power_cut.sh GAME SHIM CHECK SAVE_CHECK [RANDOM_STATES_PER_CUT]
set -uo pipefail

game=${1:?usage: power_cut.sh GAME SHIM CHECK SAVE_CHECK [RANDOM]}
shim=${2:?usage: power_cut.sh GAME SHIM CHECK SAVE_CHECK [RANDOM]}
check=${3:?usage: power_cut.sh GAME SHIM CHECK SAVE_CHECK [RANDOM]}
save_check=${4:?usage: power_cut.sh GAME SHIM CHECK SAVE_CHECK [RANDOM]}
random=${5:-4}

work=$(mktemp -d "${TMPDIR:-/tmp}/cratestack-power-cut-XXXXXX")
work=$(realpath "$work")
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen

failures=0

# trial NAME SCENARIO "KEY=VALUE ..." GAME_ARGS...: seeds a save, runs the game
# journaled, and checks every cut.
trial() {
    local name=$1 scenario=$2 seed=$3
    shift 3
    local data="$work/$name" base="$work/$name.base"
    mkdir -p "$data"
    # shellcheck disable=SC2086
    "$save_check" --seed "$data/settings.db" $seed >/dev/null || { echo "$name: cannot seed the save" >&2; return 1; }
    cp -a "$data" "$base"
    CS_POWER_CUT_DIR="$data" CS_POWER_CUT_JOURNAL="$work/$name.journal" LD_PRELOAD="$shim" \
        "$game" --headless --data-dir "$data" "$@" >/dev/null 2>"$work/$name.err"
    local status=$?
    if ((status != 0)); then
        echo "$name: the journaled run exited $status: $(head -n 3 "$work/$name.err")" >&2
        return 1
    fi
    "$check" "$base" "$work/$name.journal" "$scenario" --random "$random" --seed 7 | tee "$work/$name.summary"
}

trial purchase purchase "TotalCoins=500" --scene Shop --press 30:Canvas/Page1/Crate02/Buy --frames 40 ||
    failures=$((failures + 1))
trial equip equip "TotalCoins=500 BuyCrt2=2 BuyCrt3=1" --scene Shop \
    --press 30:Canvas/Page1/Crate02/Equip,45:Canvas/Page1/Crate02/Equip --frames 60 || failures=$((failures + 1))
# About 250 counted crates: more than the 200 saves after which the log is
# checkpointed and starts over.
trial endless endless "TotalCoins=1000" --scene Endless --autoplay --seed 3 --frames 23000 || failures=$((failures + 1))

# A sync the disk refuses at exit (the last sync of the purchase run above,
# which makes the checkpoint's file for good) is a lost write: exit 3 and
# "saved":false, though every commit reached the file.
last_sync=$(sed -n 's/^.* (\([0-9]*\) syncs).*$/\1/p' "$work/purchase.summary")
data="$work/no-sync"
mkdir -p "$data"
"$save_check" --seed "$data/settings.db" TotalCoins=500 >/dev/null
report=$(CS_POWER_CUT_DIR="$data" CS_POWER_CUT_JOURNAL="$work/no-sync.journal" CS_POWER_CUT_FAIL_SYNC="$last_sync" \
    LD_PRELOAD="$shim" "$game" --headless --data-dir "$data" --scene Shop --press 30:Canvas/Page1/Crate02/Buy \
    --frames 40 --report 2>"$work/no-sync.err")
status=$?
if ((status != 3)) || ! grep -q '"saved":false' <<<"$report" || ! grep -q 'did not reach the disk for good' "$work/no-sync.err"; then
    echo "a run whose last sync failed exited $status with $report: $(cat "$work/no-sync.err")" >&2
    failures=$((failures + 1))
fi
((failures == 0))
