#!/usr/bin/env bash
# Two drivers' windows play one game over 127.0.0.1 under a display, the
# host as Germany, the client as France. Once the game runs, the client's
# Pause stops both machines at one date, which each logs as its pause
# begins. The client killed, the host shows its lost player in
# "player_lost_window". In a second game the host is killed: the client's
# game stands paused, and its window of the lost host offers no
# "continue_button". Each window's widgets, dumped by the side's script,
# match their reference.
set -euo pipefail
driver=$(realpath "$1")
game=$(realpath "$2")
. "$(dirname "$0")/drivers.sh"

export MORVANE_MESSAGE_BOXES=off
references="$(dirname "$0")/../fixtures/driver"

free_port() {
    python3 -c '
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])'
}

# dumps: script steps that dump the screen's widgets to d.txt every 30
# frames from frame 30.
dumps() {
    for frame in $(seq 30 30 60000); do
        printf '%d dump d.txt\n' "$frame"
    done
}

# start <side> <replay steps> <option>...: the driver's window in its own
# copy of the game, with a lock folder of its own, so that two run on one
# machine. The game runs on for far more days than the test lasts. Sets
# "last" to the driver's process and "folder" to the temporary folder it
# plays its script from, where the script's awaited files and dumps lie.
start() {
    side=$1
    printf '%s\n' "$2" >"$work/$side.replay"
    shift 2
    rm -rf "$work/$side" "$work/$side.run" "$work/$side.out"
    copy_game "$game" "$side"
    printf 'graphics = {\r\n\tfullScreen = no\r\n}\r\n' >"$work/$side/settings.txt"
    mkdir -p "$work/$side.run"
    XDG_RUNTIME_DIR="$work/$side.run" "$driver" --window --days 300 --seed 7 --save "$work/$side.brel" \
        --replay "$work/$side.replay" "$@" "$work/$side" >"$work/$side.out" 2>&1 &
    last=$!
    pids="$pids $last"
    line=$(read_printed "$work/$side.out" "Playing ")
    folder=$(dirname "${line##* -replay }")
}

# wait_for <seconds> <command>...: until the command succeeds; fails with
# the ends of both sides' output and logs when it never does.
wait_for() {
    limit=$(($1 * 10))
    shift
    for _ in $(seq 1 "$limit"); do
        "$@" 2>/dev/null && return 0
        sleep 0.1
    done
    for side in host client; do tail -n 20 "$work/$side.out" "$work/$side/logs/game.log" 2>/dev/null || true; done
    echo "never came: $*"
    return 1
}

# A dated message in the side's game log: its game runs.
game_runs() {
    grep -q '^Game\[messagehandler\.cpp:[0-9]*\]: .*, 1936 ' "$work/$1/logs/game.log"
}

# pause_date <side> <n>: the date of the side's n-th logged pause.
pause_date() {
    sed -n 's/^.*Timer check for \([0-9.]*\) at .*$/\1/p' "$work/$1/logs/time.log" 2>/dev/null | sed -n "$2p"
}
has_pause() { [ -n "$(pause_date "$1" "$2")" ]; }

# shows_lost_window <side> <folder>: the side's dump, the same a second
# later (not caught half written), holds the lost window; kept as
# <side>.dump.
shows_lost_window() {
    cp "$2/d.txt" "$work/$1.first" && sleep 1 && cp "$2/d.txt" "$work/$1.dump" &&
        cmp -s "$work/$1.first" "$work/$1.dump" && grep -qF 'window "player_lost_window"' "$work/$1.dump"
}

# match_reference <dump> <reference>: equal, or rewritten when asked.
match_reference() {
    if [ "${MORVANE_WRITE_REFERENCES:-}" = 1 ]; then
        cp "$1" "$references/$2"
    fi
    diff -u "$references/$2" "$1"
}

# stop <process> <folder>: a clean end, which removes its script folder.
stop() {
    kill -TERM "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# kill_side <process> <folder>: a machine gone at once; its script folder
# is left behind and removed here.
kill_side() {
    kill -KILL "$1"
    wait "$1" 2>/dev/null || true
    rm -rf "$2"
}

# The client pauses once its file "pause" is there.
port=$(free_port)
start host "$(dumps)" --host "$port" --players 1 --country GER
host=$last
host_folder=$folder
start client '2 await pause
3 key Pause' --join "127.0.0.1:$port" --country FRA
client=$last
client_folder=$folder

wait_for 600 game_runs client
touch "$client_folder/pause"
wait_for 120 has_pause host 2
wait_for 120 has_pause client 2
[ "$(pause_date host 2)" = "$(pause_date client 2)" ]
[ "$(pause_date host 2)" != "1936.1.1.0" ]

kill_side "$client" "$client_folder"
wait_for 180 shows_lost_window host "$host_folder"
stop "$host"
match_reference "$work/host.dump" window_player_lost.txt

# The host gone, the client's game stands, paused once more.
port=$(free_port)
start host "" --host "$port" --players 1 --country GER
host=$last
host_folder=$folder
start client "$(dumps)" --join "127.0.0.1:$port" --country FRA
client=$last
client_folder=$folder

wait_for 600 game_runs client
kill_side "$host" "$host_folder"
wait_for 180 shows_lost_window client "$client_folder"
has_pause client 2
stop "$client"
match_reference "$work/client.dump" window_server_lost.txt
