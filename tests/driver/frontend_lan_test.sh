#!/usr/bin/env bash
# Two programs on 127.0.0.1 meet through the front end's multiplayer menu
# under a display: Alice hosts the game "Test" and takes Germany; Bob's
# program scans the local addresses, finds the game, joins it and takes
# France. Both set-ups then list the two players. Alice plays, starts the
# game from the in-game lobby once Bob is there, and both save the game
# held on the run-to date: the same game but for the local player.
set -euo pipefail
program=$(realpath "$1")
game=$(realpath "$2")
. "$(dirname "$0")/drivers.sh"

export MORVANE_MESSAGE_BOXES=off

# Two ports that nothing listens on, for the game and for its files.
read -r port filePort < <(python3 -c '
import socket
sockets = [socket.socket() for _ in range(2)]
for s in sockets:
    s.bind(("127.0.0.1", 0))
print(*(s.getsockname()[1] for s in sockets))')

# start <side> <player> <script> [switch...]: the program in its own copy of
# the game on a 1280 x 1024 window, the player's name remembered in its
# settings.
start() {
    copy_game "$game" "$1"
    printf 'simple = no\r\nlastplayer = "%s"\r\ngraphics = {\r\n\tfullScreen = no\r\n\tsize = { x = 1280 y = 1024 }\r\n}\r\n' "$2" \
        >"$work/$1/settings.txt"
    printf '%s' "$3" >"$work/$1/script.txt"
    mkdir -p "$work/$1.run"
    (cd "$work/$1" && XDG_RUNTIME_DIR="$work/$1.run" exec "$program" -port "$port" -file-port "$filePort" \
        -scan-prefix 127.0.0. -replay "$work/$1/script.txt" "${@:4}" >"$work/$1.out" 2>&1) &
    pids="$pids $!"
}

# dumps <first frame>: the screen's widgets written to setup.txt every 30
# frames from then on.
dumps() {
    for frame in $(seq "$1" 30 60000); do
        printf '%d dump setup.txt\n' "$frame"
    done
}

# wait_dump <side> <text>...: every text in the side's latest dump within
# ten minutes (the world loads first, slowly on a busy machine).
wait_dump() {
    side=$1
    shift
    for _ in $(seq 1 6000); do
        found=yes
        for text in "$@"; do
            grep -qF "$text" "$work/$side/setup.txt" 2>/dev/null || found=no
        done
        [ "$found" = yes ] && return 0
        sleep 0.1
    done
    tail -n 30 "$work/$side.out" "$work/$side/logs/game.log" 2>/dev/null || true
    echo "$side never showed: $*"
    exit 1
}

# The date both sides run on to, a few game days: each game hour takes a
# frame of two programs drawing on the software renderer.
runto="1 runto 1936.1.3 played.brel"

# The main menu's Multiplayer, Host, the name typed in the naming window and
# its Host button; then the first bookmark and Germany's shield. Once Bob
# has joined: Play, and the in-game lobby's start button clicked until the
# game starts.
start host Alice "$runto
30 move 640 429
32 press
33 release
40 move 530 599
42 press
43 release
50 text Test
60 move 750 559
62 press
63 release
80 move 150 84
82 press
83 release
90 move 408 894
92 press
93 release
$(dumps 120)
150 await joined
190 dump lan_setup.txt
200 move 1160 983
202 press
203 release
$(for frame in $(seq 300 30 60000); do
    printf '%d move 860 726\n%d press\n%d release\n' "$frame" $((frame + 2)) $((frame + 3))
done)
" -seed 7
wait_dump host '"selected_nation_label"' 'text "Germany"' 'text "Players: 1"'

# Multiplayer and Scan; the first row's check box and Join, clicked until
# the game is listed and joined (a click there on the set-up's map only
# chooses a country); then France's shield.
start client Bob "$runto
30 move 640 429
32 press
33 release
40 move 530 643
42 press
43 release
$(for frame in $(seq 100 40 500); do
    printf '%d move 435 391\n%d press\n%d release\n' "$frame" $((frame + 2)) $((frame + 3))
    printf '%d move 750 643\n%d press\n%d release\n' $((frame + 10)) $((frame + 12)) $((frame + 13))
done)
550 move 536 894
552 press
553 release
$(dumps 580)
"
wait_dump client 'text "France"' 'text "Players: 2"'
touch "$work/host/joined"
wait_dump host 'text "Germany"' 'text "Players: 2"'
grep -qF "Bob" "$work/host/logs/game.log"
# The host's set-up with both players, as its reference
# (MORVANE_WRITE_REFERENCES rewrites it).
reference="$(dirname "$0")/../fixtures/driver/lan_setup.txt"
for _ in $(seq 1 600); do
    [ -s "$work/host/lan_setup.txt" ] && break
    sleep 0.1
done
if [ -n "${MORVANE_WRITE_REFERENCES:-}" ]; then
    cp "$work/host/lan_setup.txt" "$reference"
fi
diff -u "$reference" "$work/host/lan_setup.txt"

# Each program ends once it saved, the host after its player left.
for pid in $pids; do
    wait "$pid" || { tail -n 30 "$work/host.out" "$work/client.out"; exit 1; }
done
pids=""
grep -q '^player="GER"' "$work/host/played.brel"
grep -q '^player="FRA"' "$work/client/played.brel"
grep -q '^date="1936.1.3.0"' "$work/host/played.brel"
diff <(shared_game "$work/host/played.brel") <(shared_game "$work/client/played.brel")
must_fail grep -q -e "Games out of synch" -e "Out of order" "$work/host/logs/game.log" "$work/client/logs/game.log"
