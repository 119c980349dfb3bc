#!/bin/sh
# The year of `make run`, Hungary's war and the scenario's dated commands,
# played by two drivers side by side, ends in byte-identical saved games.
# Italy's landing holds Tirana (251) and Vlore (252), and Albania's flotilla has been
# shadowed ("track") by the Italian patrols or lies among the sunk ships.
# Usage: scenarioyear_test.sh <gamedriver> <game folder>
set -eu
driver=$1
game=$2
. "$(dirname "$0")/drivers.sh"
copy_game "$game" first second
commands="$(dirname "$0")/../../tools/scenarios/1936.txt"

for side in first second; do
    timeout 600 "$driver" --declare-war HUN CZE 1936.2.1 --commands "$commands" "$work/$side" \
        >"$work/$side.out" 2>"$work/$side.log" &
    pids="$pids $!"
done
wait_drivers first second

save="$work/first/save games/driver.brel"
cmp "$save" "$work/second/save games/driver.brel"
grep -q '^date="1937.1.1.0"' "$save"
for province in 251 252; do
    awk -v id="$province" '$0 ~ "^" id "=" {p=1} p&&/controller=/{print; exit}' "$save" | grep -q 'controller="ITA"'
done
# The flotilla's block up to the next unit's name, or its ship's name
# after the list of sunk ships begins.
awk '/name="Flotilja Shqiptare"/{p=1; next} p&&/name="/{exit} p&&/track=yes/{found=1} END{exit !found}' "$save" ||
    awk '/^sunk_ships=/{p=1} p&&/name="Shqipnija"/{found=1} END{exit !found}' "$save"
