#!/bin/sh
# Two game drivers started together on one generated world of 1,500
# provinces and 20 countries, each on its own copy, write byte-identical saved
# games after 30 game days, and neither logs an error.
# Usage: generatedworld_test.sh <worldgen> <gamedriver> <sample game folder>
set -eu
worldgen=$1
driver=$2
game=$3
. "$(dirname "$0")/drivers.sh"
"$worldgen" --provinces 1500 --countries 20 --sample "$game" "$work/world" >/dev/null
copy_game "$work/world" first second

"$driver" --days 30 --seed 4711 "$work/first" >"$work/first.out" 2>&1 &
first=$!
"$driver" --days 30 --seed 4711 "$work/second" >"$work/second.out" 2>&1 &
second=$!
wait "$first"
wait "$second"

cmp "$work/first/save games/driver.brel" "$work/second/save games/driver.brel"
grep -q '^date="1936.1.31.0"' "$work/first/save games/driver.brel"
must_fail grep '^Error' "$work/first.out" "$work/second.out"
