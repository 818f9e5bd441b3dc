#!/usr/bin/env bash
# Crash safety of the save file: plays the endless level headless with the
# bot, kills the game with SIGKILL at a random moment, and checks the save:
# the database must pass its integrity check, and the stored TotalCoins must
# be at least the last balance the game's log said it had saved. Every trial
# goes on from the save the previous one left, as a player's would.
#
# usage: kill_endless.sh GAME_BINARY SAVE_CHECK_BINARY [TRIALS]
set -uo pipefail

game=${1:?usage: kill_endless.sh GAME_BINARY SAVE_CHECK_BINARY [TRIALS]}
check=${2:?usage: kill_endless.sh GAME_BINARY SAVE_CHECK_BINARY [TRIALS]}
trials=${3:-50}

work=$(mktemp -d "${TMPDIR:-/tmp}/cratestack-crash-XXXXXX")
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"

failures=0
killed=0
stored=0
for ((trial = 1; trial <= trials; trial++)); do
    log="$work/trial-$trial.log"
    SDL_AUDIODRIVER=dummy "$game" --headless --scene Endless --autoplay --seed "$trial" \
        --data-dir "$data" --log "$log" >/dev/null 2>&1 &
    pid=$!
    # Somewhere between start-up and the end of a typical endless run.
    sleep "0.$(printf '%03d' $((RANDOM % 900 + 30)))"
    kill -KILL "$pid" 2>/dev/null && killed=$((killed + 1))
    wait "$pid" 2>/dev/null
    status=$?
    if [[ $status -ne 0 && $status -ne 137 ]]; then
        echo "trial $trial: the game exited with status $status before it was killed" >&2
        failures=$((failures + 1))
    fi

    logged=$(grep -so 'saved TotalCoins = [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$')
    logged=${logged:-$stored}  # no log yet: killed before it was opened
    if [[ ! -e $data/settings.db ]]; then
        # Killed before the game made its save file: fine while nothing was saved.
        if ((logged > 0)); then
            echo "trial $trial: the log said $logged coins were saved, and there is no save file" >&2
            failures=$((failures + 1))
        fi
        continue
    fi
    verdict=$("$check" "$data/settings.db")
    integrity=$(sed -n 's/^integrity=\(.*\) coins=.*$/\1/p' <<<"$verdict")
    coins=$(sed -n 's/^.* coins=\([0-9-]*\)$/\1/p' <<<"$verdict")
    if [[ $integrity != ok ]]; then
        echo "trial $trial: the save is damaged: $verdict" >&2
        failures=$((failures + 1))
    elif ((coins < logged)); then
        echo "trial $trial: the log said $logged coins were saved, the file holds $coins" >&2
        failures=$((failures + 1))
    elif ((coins < stored)); then
        echo "trial $trial: coins went down from $stored to $coins" >&2
        failures=$((failures + 1))
    fi
    stored=${coins:-$stored}
done

echo "crash safety: $trials trials, $killed killed mid-run, $failures failed; $stored coins saved in the end"
if ((stored == 0)); then
    echo "no coin was ever saved: the trials tested nothing" >&2
    exit 1
fi
((failures == 0))
