#!/usr/bin/env bash
# A host's saved game reaches two programs on 127.0.0.1 that join it
# through the front end's multiplayer menu: Alice hosts "Test" and ticks
# the save that the game driver wrote; Bob, who lacks it, receives and
# stores it; Carol, who holds the same file, loads her own. All three
# set-ups then show the saved game's date.
# Usage: frontend_lansave_test.sh <morvane> <gamedriver> <game folder>
set -euo pipefail
program=$(realpath "$1")
driver=$(realpath "$2")
game=$(realpath "$3")
. "$(dirname "$0")/drivers.sh"
. "$(dirname "$0")/frontendlan.sh"

copy_game "$game" driven host bob carol
"$driver" --country GER --days 2 --seed 7 --save "$work/begun.brel" "$work/driven" >"$work/driven.out" 2>&1 ||
    { tail -n 20 "$work/driven.out"; exit 1; }
mkdir -p "$work/host/save games" "$work/carol/save games"
cp "$work/begun.brel" "$work/host/save games/"
cp "$work/begun.brel" "$work/carol/save games/"
touch -d "2001-01-01 00:00" "$work/carol/save games/begun.brel"

loaded='Saved games: 3 January 1936'

# Hosting, the saved-game tab and the first save's box once the set-up
# lists Alice; the program ends when the test is done.
start host Alice "$(host_game 30)
70 awaittext text \"Players: 1\"
80 move 230 32
82 press
83 release
90 move 27 83
92 press
93 release
$(for frame in $(seq 120 30 270); do printf '%d dump setup.txt\n' "$frame"; done)
300 await done
301 quit
"
wait_dump host "text \"$loaded\""

# join <side> <player>: once the file "turn" is there, the scan, joined;
# the set-up dumped once it shows the saved game; the program ends when the
# test is done. The two join one after the other: a host busy with one
# joining machine may leave the other's question unanswered past its wait.
join() {
    start "$1" "$2" "29 await turn
$(join_scanned 30)
550 awaittext text \"$loaded\"
551 dump setup.txt
560 await done
561 quit
"
}
join bob Bob
join carol Carol
touch "$work/carol/turn"
wait_dump carol "text \"$loaded\""
touch "$work/bob/turn"
wait_dump bob "text \"$loaded\""
cmp "$work/begun.brel" "$work/bob/save games/begun.brel"
cmp "$work/begun.brel" "$work/carol/save games/begun.brel"
[ "$(stat -c %Y "$work/carol/save games/begun.brel")" = "$(date -d "2001-01-01 00:00" +%s)" ] ||
    { echo "Carol's own save was written again"; exit 1; }
must_fail grep -q "Refused a saved game" "$work/bob/logs/error.log" "$work/carol/logs/error.log"

touch "$work/host/done" "$work/bob/done" "$work/carol/done"
for pid in $pids; do
    wait "$pid" || { tail -n 30 "$work/host.out" "$work/bob.out" "$work/carol.out"; exit 1; }
done
pids=""
