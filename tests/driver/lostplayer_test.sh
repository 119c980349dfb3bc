#!/bin/sh
# A hosting driver and one that joins it as France on 127.0.0.1; the joining
# driver is killed when the host's game reaches March. The host holds its
# clock while the silent machine leaves its traffic unacknowledged, until the
# network drops it (a peer that vanishes is noticed only when it times out);
# it answers the lost player with "AI" and ends its game as usual, saving the
# game of the year's end, in which the AI leads France: its country block no
# longer says "human=yes".
# Usage: lostplayer_test.sh <gamedriver> <game folder>
set -eu
driver=$1
game=$2
. "$(dirname "$0")/drivers.sh"
copy_game "$game" host client

timeout 600 "$driver" --host 0 --players 1 --days 365 --seed 4711 "$work/host" \
    >"$work/host.out" 2>"$work/host.log" &
host=$!
pids="$host"
port=$(read_printed "$work/host.out" "Hosting on port ") || { cat "$work/host.log"; exit 1; }

# Started without timeout, whose death would leave the driver running: the
# loop below bounds the wait for March, and the cleanup ends the driver.
"$driver" --join "127.0.0.1:$port" --country FRA --days 365 "$work/client" \
    >"$work/client.out" 2>"$work/client.log" &
client=$!
pids="$host $client"

tries=0
until grep -q '^1936\.3\.' "$work/host.out"; do
    tries=$((tries + 1))
    [ "$tries" -lt 3000 ] || { tail -n 20 "$work/client.out" "$work/client.log"; exit 1; }
    sleep 0.1
done
kill -9 "$client"
wait "$client" || true
pids="$host"

wait_drivers host
save="$work/host/save games/driver.brel"
# The host holds its clock within a second of the kill, so it hears of the
# loss weeks after it; unheld, it played on for the network's half minute.
grep -q '^Lost Player[0-9]* on 1936\.[3-5]\.[0-9.]*: the AI plays FRA$' "$work/host.out"
grep -q '^date="1937.1.1.0"' "$save"
# The country blocks stand at the top level of the save.
awk '/^FRA=\{/ { inside = 1 } inside { print } inside && /^\}/ { exit }' "$save" >"$work/france.txt"
grep -q '^    capital=' "$work/france.txt"
must_fail grep -q '^    human=yes$' "$work/france.txt"
