#!/bin/sh
# A hosting driver loads a saved game that the two drivers joining it do not
# have; each gets it over the file link on 127.0.0.1, writes it into its save
# folder and loads it, and the three play some days on to saved games alike
# but for what only the host holds, which its save keeps.
# Usage: loadedgame_test.sh <gamedriver> <game folder>
set -eu
driver=$1
game=$2
. "$(dirname "$0")/drivers.sh"
copy_game "$game" host first second
timeout 120 "$driver" --days 3 --seed 99 --save "$work/host/save games/loaded.brel" "$work/host" >"$work/save.out"

timeout 300 "$driver" --host 0 --players 2 --load loaded --file-port 0 --days 10 --seed 4711 "$work/host" \
    >"$work/host.out" 2>"$work/host.log" &
host=$!
pids="$host"

files=$(read_printed "$work/host.out" "Files on port ") || { cat "$work/host.log"; exit 1; }
port=$(read_printed "$work/host.out" "Hosting on port ")

for side in first second; do
    timeout 300 "$driver" --join "127.0.0.1:$port" --file-port "$files" --days 10 "$work/$side" \
        >"$work/$side.out" 2>"$work/$side.log" &
    pids="$pids $!"
done

wait_drivers host first second

shared_state "$work/host/save games/driver.brel" >"$work/host.shared"
for side in first second; do
    cmp "$work/host/save games/loaded.brel" "$work/$side/save games/loaded.brel"
    shared_state "$work/$side/save games/driver.brel" >"$work/$side.shared"
    cmp "$work/host.shared" "$work/$side.shared"
    must_fail grep -q -e "ai_ministers=" -e "ai_seed=" "$work/$side/save games/driver.brel"
done
# The host runs the AI: its save keeps the AI's state, to go on from.
grep -q "ai_ministers={" "$work/host/save games/driver.brel"
grep -q "^ai_seed={" "$work/host/save games/driver.brel"
grep -q '^date="1936.1.14.0"' "$work/host/save games/driver.brel"
must_fail grep -q -e "Games out of synch" -e "Out of order" -e "Refused" "$work/host.log" "$work/first.log" "$work/second.log"
