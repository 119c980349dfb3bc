#!/bin/sh
# A joining driver types "money" into its console. Without the host's leave
# the console refuses the line at once and both saved games agree; with the
# host's --allow-cheats the cheat runs on both machines in tick order, so
# both saved games again agree with each other, and differ from the first
# pair's.
# Usage: consolecheat_test.sh <gamedriver> <game folder>
set -eu
driver=$1
game=$2
. "$(dirname "$0")/drivers.sh"

# play <name> [host option]: a host and a joining driver playing France.
play() {
    name=$1
    shift
    copy_game "$game" "$name-host" "$name-client"
    : >"$work/$name-host.out"
    timeout 300 "$driver" --host 0 --players 1 --days 20 --seed 99 "$@" "$work/$name-host" \
        >"$work/$name-host.out" 2>"$work/$name-host.log" &
    pids="$!"
    port=$(read_printed "$work/$name-host.out" "Hosting on port ") || { cat "$work/$name-host.log"; exit 1; }
    timeout 300 "$driver" --join "127.0.0.1:$port" --country FRA --days 20 --console 1936.1.10 money \
        "$work/$name-client" >"$work/$name-client.out" 2>"$work/$name-client.log" &
    pids="$pids $!"
    wait_drivers "$name-host" "$name-client"
    for side in host client; do
        shared_state "$work/$name-$side/save games/driver.brel" | grep -v '^player=' >"$work/$name-$side.shared"
    done
    cmp "$work/$name-host.shared" "$work/$name-client.shared"
}

play refused
grep -q "^Console: No cheats in MP$" "$work/refused-client.out"
play allowed --allow-cheats
must_fail grep -q "^Console:" "$work/allowed-client.out"
# The host's leave is saved with the game: difficulty 2, cheats 1.
tr -d ' \t\r\n' <"$work/allowed-host.shared" | grep -q 'setgameplayoptions={21}'
# Beyond the leave, France's money makes the games differ.
tr -d ' \t\r\n' <"$work/refused-host.shared" >"$work/refused.flat"
tr -d ' \t\r\n' <"$work/allowed-host.shared" | sed 's/setgameplayoptions={21}/setgameplayoptions={2}/' >"$work/allowed.flat"
must_fail cmp -s "$work/refused.flat" "$work/allowed.flat"
