#!/bin/sh
# A year of war played by one driver, and the same year played by drivers
# that each go on with the game the one before saved (on days 20, 32, 40,
# 200 and 300; on day 32 fleets of both sides share a sea), write
# byte-identical saved games at the year's end.
# Usage: continuedgame_test.sh <gamedriver> <game folder>
set -eu
driver=$1
game=$2
. "$(dirname "$0")/drivers.sh"
copy_game "$game" unbroken continued
war="--declare-war HUN CZE 1936.2.1"

timeout 600 "$driver" --days 365 --seed 4711 $war "$work/unbroken" >"$work/unbroken.out" 2>"$work/unbroken.log" &
pids="$!"

saves="$work/continued/save games"
previous=""
stop=0
for days in 20 12 8 160 100 65; do
    load=""
    [ -z "$previous" ] || load="--load $previous"
    stop=$((stop + days))
    timeout 600 "$driver" --days "$days" --seed 4711 $war $load --save "$saves/day$stop.brel" "$work/continued" \
        >>"$work/continued.out" 2>>"$work/continued.log" || { tail -n 20 "$work/continued.log"; exit 1; }
    previous="day$stop"
done
wait_drivers unbroken

cmp "$work/unbroken/save games/driver.brel" "$saves/day365.brel"
grep -q '^date="1937.1.1.0"' "$saves/day365.brel"
