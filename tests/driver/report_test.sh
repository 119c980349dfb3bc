#!/usr/bin/env bash
# The driver's help names --report; two drivers playing the same sixty days
# write byte-identical reports whose header names the columns and whose rows
# give each country of the year 1936 once.
# Usage: report_test.sh <gamedriver> <game folder>
set -eu
driver=$1
game=$2
. "$(dirname "$0")/drivers.sh"
copy_game "$game" first second

"$driver" --help | grep -q -- "--report FILE"
must_fail "$driver" --report "" "$work/first" 2>/dev/null

for side in first second; do
    timeout 600 "$driver" --days 60 --seed 1936 --report "$work/$side.report" "$work/$side" \
        >"$work/$side.out" 2>"$work/$side.log" &
    pids="$pids $!"
done
wait_drivers first second

cmp "$work/first.report" "$work/second.report"
grep -q "^Wrote the report to $work/first.report\$" "$work/first.out"
report="$work/first.report"
head -n 1 "$report" | grep -q "^# Statistics of the game of seed 1936, from 1936.1.1.0 to 1936.3.2.0\$"
header=$(grep -v '^#' "$report" | head -n 1 | tr -s ' ')
[ "$header" = "year country ic runnable_ic research units_built units_deployed provinces dissent supplies fuel money crude_oil metal energy rare_materials stock_years" ]
# Every row has all seventeen columns, the year 1936 and a country of its own.
grep -v '^#' "$report" | tail -n +2 | awk 'NF != 17 || $1 != 1936 || seen[$2]++ {exit 1}'
for tag in ENG FRA GER ITA SOV; do
    grep -q "^1936 *$tag " "$report"
done
