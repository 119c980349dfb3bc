#!/usr/bin/env bash
# Two drivers' windows play one game over 127.0.0.1 under a display: the
# host plays Germany and waits for one player, the other joins and takes
# France; the host starts the game once France is taken, both run it on for
# two days and save it held at that date: the same game but for the local
# player.
set -euo pipefail
driver=$(realpath "$1")
game=$(realpath "$2")
. "$(dirname "$0")/drivers.sh"

export MORVANE_MESSAGE_BOXES=off
port=$(python3 -c '
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')

# start <side> <option>...: the driver's window in its own copy of the game,
# with a lock folder of its own, so that two run on one machine.
start() {
    side=$1
    shift
    copy_game "$game" "$side"
    printf 'graphics = {\r\n\tfullScreen = no\r\n}\r\n' >"$work/$side/settings.txt"
    mkdir -p "$work/$side.run"
    XDG_RUNTIME_DIR="$work/$side.run" "$driver" --window --days 2 --seed 7 --save "$work/$side.brel" "$@" \
        "$work/$side" >"$work/$side.out" 2>&1 &
    pids="$pids $!"
}

start host --host "$port" --players 1 --country GER
start client --join "127.0.0.1:$port" --country FRA
wait_drivers host client

grep -q '^player="GER"' "$work/host.brel"
grep -q '^player="FRA"' "$work/client.brel"
grep -q '^date="1936.1.3.0"' "$work/host.brel"
diff <(shared_game "$work/host.brel") <(shared_game "$work/client.brel")
must_fail grep -q -e "Games out of synch" -e "Out of order" "$work/host/logs/game.log" "$work/client/logs/game.log"
