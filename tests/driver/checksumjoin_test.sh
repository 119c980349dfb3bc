#!/bin/sh
# A driver whose history differs from the host's by one file is refused when
# it joins; one with the host's files joins and plays the day to its end.
# Usage: checksumjoin_test.sh <gamedriver> <game folder>
set -eu
driver=$1
game=$2
. "$(dirname "$0")/drivers.sh"
copy_game "$game" host changed equal
echo "# changed" >>"$work/changed/history/provinces/1 - London.txt"

touch "$work/host.out" "$work/host.log"
timeout 300 "$driver" --host 0 --players 1 --days 1 "$work/host" >"$work/host.out" 2>"$work/host.log" &
host=$!
pids="$host"
port=$(read_printed "$work/host.out" "Hosting on port ") || { cat "$work/host.log"; exit 1; }

if timeout 120 "$driver" --join "127.0.0.1:$port" --days 1 "$work/changed" >"$work/changed.out" 2>"$work/changed.log"; then
    echo "a driver with another history joined"
    exit 1
fi
grep -q "the host runs another version" "$work/changed.log" || { cat "$work/changed.log"; exit 1; }

timeout 300 "$driver" --join "127.0.0.1:$port" --country FRA --days 1 "$work/equal" >"$work/equal.out" 2>"$work/equal.log" &
pids="$host $!"
wait_drivers host equal
grep -q '^date="1936.1.2.0"' "$work/equal/save games/driver.brel"
