# Sourced by the tests of programs that meet on 127.0.0.1 through the front
# end's multiplayer menu, after drivers.sh; $program and $game are set.

export MORVANE_MESSAGE_BOXES=off

# Two ports that nothing listens on, for the game and for its files.
read -r port filePort < <(python3 -c '
import socket
sockets = [socket.socket() for _ in range(2)]
for s in sockets:
    s.bind(("127.0.0.1", 0))
print(*(s.getsockname()[1] for s in sockets))')

# start <side> <player> <script> [switch...]: the program in its own copy of
# the game (one made before is kept) on a 1280 x 1024 window, the player's
# name remembered in its settings.
start() {
    [ -d "$work/$1" ] || copy_game "$game" "$1"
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

# host_game <frame>: from the main menu on, the frame's Multiplayer, Host,
# the name "Test" typed in the naming window and its Host button.
host_game() {
    printf '%d move 640 429\n%d press\n%d release\n' "$1" $(($1 + 2)) $(($1 + 3))
    printf '%d move 530 599\n%d press\n%d release\n' $(($1 + 10)) $(($1 + 12)) $(($1 + 13))
    printf '%d text Test\n' $(($1 + 20))
    printf '%d move 750 559\n%d press\n%d release\n' $(($1 + 30)) $(($1 + 32)) $(($1 + 33))
}

# join_scanned <frame>: from the main menu on, the frame's Multiplayer and
# Scan; then the first row's check box and Join, clicked until frame 513,
# by when the game is listed and joined (a click there on the set-up's map
# only chooses a country).
join_scanned() {
    printf '%d move 640 429\n%d press\n%d release\n' "$1" $(($1 + 2)) $(($1 + 3))
    printf '%d move 530 643\n%d press\n%d release\n' $(($1 + 10)) $(($1 + 12)) $(($1 + 13))
    for frame in $(seq 100 40 500); do
        printf '%d move 435 391\n%d press\n%d release\n' "$frame" $((frame + 2)) $((frame + 3))
        printf '%d move 750 643\n%d press\n%d release\n' $((frame + 10)) $((frame + 12)) $((frame + 13))
    done
}
