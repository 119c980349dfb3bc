#!/bin/sh
# Two game drivers started together with the same seed, each on its own copy
# of the sample game folder, write byte-identical saved games after a game
# year. Usage: twodrivers_test.sh <gamedriver> <game folder>
set -eu
driver=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for side in first second; do
    cp -R "$game" "$work/$side"
    rm -rf "$work/$side/save games" "$work/$side/logs" "$work/$side/settings.txt" "$work/$side/map/cache"
done

"$driver" --days 365 --seed 4711 "$work/first" >"$work/first.out" &
first=$!
"$driver" --days 365 --seed 4711 "$work/second" >"$work/second.out" &
second=$!
wait "$first"
wait "$second"

cmp "$work/first/save games/driver.brel" "$work/second/save games/driver.brel"
grep -q '^date="1937.1.1.0"' "$work/first/save games/driver.brel"
