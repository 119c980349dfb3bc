#!/bin/sh
# A driver playing France alone as its human hears of France's election, due
# when the term that began with the game has run, and of finished research,
# lifts each message's pause and saves at the end.
# Usage: playercountry_test.sh <gamedriver> <game folder> <commands file>
set -eu
driver=$1
game=$2
commands=$3
. "$(dirname "$0")/drivers.sh"
copy_game "$game" france

"$driver" --country FRA --days 1461 --commands "$commands" "$work/france" >"$work/france.out" 2>&1

grep -q ' January, 1940 Election results$' "$work/france.out"
grep -q 'Repeated research finished$' "$work/france.out"
paused=$(grep -c 'Message pause lifted: ' "$work/france.out")
[ "$paused" -ge 1 ]
grep -q 'Message pause lifted: ELECTIONRESULTS$' "$work/france.out"
grep -q '^date="1940.1.2.0"' "$work/france/save games/driver.brel"
