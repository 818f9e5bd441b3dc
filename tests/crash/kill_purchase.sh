#!/usr/bin/env bash
# A purchase is all or nothing, wherever the game is killed: starting from a
# save of 500 coins, the game buys crate 2 (100 coins) in the shop, and strace
# kills it at its Nth write to a file (pwrite64), for every N up to the number
# a whole run makes. After each kill the game opens the save again (as a
# player's next start would) and the save must pass its integrity check and
# hold the invariant
#     stored coins + prices of the owned crates = 500
# (either 500 and no crate, or 400 and crate 2 as 1), and that start must
# give no warning (nothing to set aside after a crash). The same files with
# the log's index overwritten by 32 KiB of zeros (what a power cut can leave
# of an index that is never synced) must read the same. The last, unkilled
# run must have bought the crate, or the trials tested nothing.
#
# usage: kill_purchase.sh GAME_BINARY SAVE_CHECK_BINARY
set -uo pipefail

game=${1:?usage: kill_purchase.sh GAME_BINARY SAVE_CHECK_BINARY}
check=${2:?usage: kill_purchase.sh GAME_BINARY SAVE_CHECK_BINARY}
command -v strace >/dev/null || { echo "kill_purchase: needs strace (apt-get install strace)" >&2; exit 1; }
# A container that forbids ptrace cannot run these trials: ctest shows them as skipped (77).
strace -f -qq -o /dev/null true 2>/dev/null || { echo "kill_purchase: strace cannot trace here (ptrace forbidden)" >&2; exit 77; }

start=500
price=100
work=$(mktemp -d "${TMPDIR:-/tmp}/cratestack-purchase-XXXXXX")
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen

buy() {  # buy DATA_DIR [strace options...]: one shop visit that buys crate 2
    local data=$1
    shift
    # In a subshell of its own, so that bash's "Killed" goes where the game's output goes.
    (strace -f -qq -o /dev/null "$@" \
        "$game" --headless --scene Shop --press 30:Canvas/Page1/Crate02/Buy --frames 40 --data-dir "$data"
        true) >/dev/null 2>"$data.err"
}

fresh() {  # fresh DATA_DIR: a save of $start coins and no crate
    rm -rf "$1" && mkdir -p "$1" && "$check" --seed "$1/settings.db" "TotalCoins=$start" >/dev/null
}

next_start() {  # next_start DATA_DIR WHAT: the save's verdict after the game's next start
    # The next start of the game folds in what the kill left, without a word:
    # a killed game is no reason to set anything aside.
    "$game" --headless --scene Mainmenu --frames 1 --data-dir "$1" >/dev/null 2>"$1.next"
    "$check" "$1/settings.db" BuyCrt2
    if grep -q warning "$1.next"; then
        echo "kill at write $2: the next start warned: $(head -n 1 "$1.next")" >&2
        return 1
    fi
    if compgen -G "$1/settings.db.*" >/dev/null; then
        echo "kill at write $2: the next start set aside $(cd "$1" && echo settings.db.*)" >&2
        return 1
    fi
}

# How many writes a whole purchase run makes.
fresh "$work/count"
writes=$(strace -f -qq -e trace=pwrite64 -o "$work/count.trace" \
    "$game" --headless --scene Shop --press 30:Canvas/Page1/Crate02/Buy --frames 40 --data-dir "$work/count" \
    >/dev/null 2>&1; grep -c 'pwrite64(' "$work/count.trace")
if ((writes < 2)); then
    echo "kill_purchase: a purchase run made only $writes writes; nothing to test" >&2
    exit 1
fi

failures=0
bought=0
for ((n = 1; n <= writes + 1; n++)); do
    data="$work/trial-$n"
    fresh "$data"
    if ((n <= writes)); then
        buy "$data" -e trace=pwrite64 -e "inject=pwrite64:signal=KILL:when=$n"
    else
        buy "$data"  # the last one runs to the end
    fi
    # A power cut can leave the log's index (-shm, never synced) as zeros: the
    # same files with such an index must give the same save, our own log
    # replayed, not set aside.
    zeroed="$data-zeroed-index"
    cp -a "$data" "$zeroed"
    head -c 32768 /dev/zero >"$zeroed/settings.db-shm"
    verdict=$(next_start "$data" "$n") || failures=$((failures + 1))
    zeroed_verdict=$(next_start "$zeroed" "$n, its index zeroed") || failures=$((failures + 1))
    if [[ $zeroed_verdict != "$verdict" ]]; then
        echo "kill at write $n: with its index zeroed the save reads '$zeroed_verdict', not '$verdict'" >&2
        failures=$((failures + 1))
    fi
    integrity=$(sed -n 's/^integrity=\([^ ]*\) .*$/\1/p' <<<"$verdict")
    coins=$(sed -n 's/^.* coins=\([0-9-]*\) .*$/\1/p' <<<"$verdict")
    crate=$(sed -n 's/^.* BuyCrt2=\([0-9-]*\)$/\1/p' <<<"$verdict")
    owned=$((crate != 0 ? price : 0))
    if [[ $integrity != ok ]]; then
        echo "kill at write $n: the save is damaged: $verdict" >&2
        failures=$((failures + 1))
    elif ((coins + owned != start)) || [[ $crate != 0 && $crate != 1 ]]; then
        echo "kill at write $n: $coins coins stored and crate 2 in state $crate ($verdict)" >&2
        failures=$((failures + 1))
    fi
    ((crate == 1)) && bought=$((bought + 1))
done

echo "purchase kills: killed at each of $writes writes, $failures failed; $bought of $((writes + 1)) runs kept the purchase"
if [[ $crate != 1 ]]; then
    echo "the run that was not killed did not buy the crate: the trials tested nothing" >&2
    exit 1
fi
((failures == 0))
