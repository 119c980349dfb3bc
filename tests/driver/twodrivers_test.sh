#!/bin/sh
# Two game drivers started together with the same seed, each on its own copy
# of the sample game folder, write byte-identical saved games after a game
# year. Usage: twodrivers_test.sh <gamedriver> <game folder>
set -eu
driver=$1
game=$2
. "$(dirname "$0")/drivers.sh"
copy_game "$game" first second

"$driver" --days 365 --seed 4711 "$work/first" >"$work/first.out" &
first=$!
"$driver" --days 365 --seed 4711 "$work/second" >"$work/second.out" &
second=$!
wait "$first"
wait "$second"

cmp "$work/first/save games/driver.brel" "$work/second/save games/driver.brel"
grep -q '^date="1937.1.1.0"' "$work/first/save games/driver.brel"
