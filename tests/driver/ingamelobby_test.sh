#!/usr/bin/env bash
# Two programs meet in the in-game lobby on 127.0.0.1, port 1633, under a
# display. Alice hosts a game that waits for Bob; Bob's program joins it,
# looking for the host only after five seconds. Both lobbies see Bob arrive.
# Bob's program killed, the host sees him leave. Then, in a second game, the
# host's start button (clicked by a replay script until it works) starts the
# game, and both lobbies are dismissed.
set -euo pipefail
program=$(realpath "$1")
game=$(realpath "$2")
. "$(dirname "$0")/drivers.sh"

export MORVANE_MESSAGE_BOXES=off

# start <side> <arguments>...: the program in its own copy of the game, with
# a lock folder of its own, so that two run on one machine.
start() {
    side=$1
    shift
    if [ ! -d "$work/$side" ]; then
        copy_game "$game" "$side"
        printf 'graphics = {\r\n\tfullScreen = no\r\n}\r\n' >"$work/$side/settings.txt"
    fi
    rm -rf "$work/$side/logs" "$work/$side.run"
    mkdir -p "$work/$side.run"
    (cd "$work/$side" && XDG_RUNTIME_DIR="$work/$side.run" exec "$program" "$@" >"$work/$side.out" 2>&1) &
    last=$!
    pids="$pids $last"
}

# wait_log <side> <text>: the text in the side's game log within ten minutes
# (the world loads first, slowly on a busy machine).
wait_log() {
    for _ in $(seq 1 6000); do
        grep -qF "$2" "$work/$1/logs/game.log" 2>/dev/null && return 0
        sleep 0.1
    done
    tail -n 30 "$work/$1.out" "$work/$1/logs/game.log" 2>/dev/null || true
    echo "no \"$2\" in the game log of $1"
    exit 1
}

# wait_hidden <side>: the side's lobby window dumped as hidden.
wait_hidden() {
    for _ in $(seq 1 3000); do
        head -n 1 "$work/$1/lobby.txt" 2>/dev/null | grep -q "visible no" && return 0
        sleep 0.1
    done
    cat "$work/$1/lobby.txt" 2>/dev/null || true
    echo "the lobby of $1 was not dismissed"
    exit 1
}

stop() {
    kill -TERM "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

start host -host Alice Bob -start GER -seed 5
host=$last
wait_log host "constr: Local player is Alice"
start client -join 127.0.0.1 -name Bob -seed 5
client=$last
for side in host client; do
    wait_log $side "Player arrived Bob"
    wait_log $side "Found Bob"
done
# The host's own arrival reached the client with the game's set-up: a name
# the client does not list, which drops nobody.
grep -qF "Player arrived Alice" "$work/client/logs/game.log"

kill -KILL "$client"
wait "$client" 2>/dev/null || true
wait_log host "Player left Bob"
grep -qF "Found player Bob" "$work/host/logs/game.log"
stop "$host"

# The start button of a 640 x 480 lobby centred in 1024 x 768: clicked every
# 30 frames, it starts the game once Bob is there. Each side dumps its lobby.
for frame in $(seq 30 30 60000); do
    printf '%d move 732 598\n%d press\n%d release\n%d dump lobby.txt\n' \
        "$frame" "$frame" $((frame + 1)) $((frame + 2)) >>"$work/host/start.txt"
    printf '%d dump lobby.txt\n' "$frame" >>"$work/client/dumps.txt"
done
start host -host Alice Bob -start GER -seed 5 -replay "$work/host/start.txt"
host=$last
wait_log host "constr: Local player is Alice"
start client -join 127.0.0.1 -name Bob -seed 5 -replay "$work/client/dumps.txt"
client=$last
wait_log client "Player arrived Bob"
wait_hidden host
wait_hidden client
stop "$client"
stop "$host"
