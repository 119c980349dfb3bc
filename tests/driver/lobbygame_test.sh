#!/bin/sh
# A game met through the lobby server, three processes on 127.0.0.1: alice
# logs in, announces a game and hosts it playing GER; bob logs in, joins the
# first game the lobby lists and plays ITA. alice launches the game, which
# stores its save in the lobby's database, runs 30 days and reports the end.
# The lobby then counts alice's win and bob's loss, each with one game
# started, and holds the save alice launched from.
# Usage: lobbygame_test.sh <gamedriver> <morvane-lobbyd> <game folder>
set -eu
driver=$1
lobbyd=$2
game=$3
. "$(dirname "$0")/drivers.sh"
copy_game "$game" alice bob

free_port() {
    python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

db="$work/lobby.db"
for user in alice bob; do
    echo "$user-secret" >"$work/$user.password"
    "$lobbyd" --db "sqlite:$db" --add-user "$user" <"$work/$user.password" >/dev/null
done
lobby_port=$(free_port)
game_port=$(free_port)

timeout 120 "$lobbyd" --db "sqlite:$db" --port "$lobby_port" --game-port "$game_port" >"$work/lobbyd.out" 2>&1 &
server=$!
pids="$server"
read_printed "$work/lobbyd.out" "Lobby server listening on port " >/dev/null || { cat "$work/lobbyd.out"; exit 1; }

play() {
    user=$1
    shift
    timeout 120 "$driver" --lobby "127.0.0.1:$lobby_port" --user "$user" --password-file "$work/$user.password" \
        --lobby-game-port "$game_port" --days 30 --seed 4711 "$@" "$work/$user" \
        >"$work/$user.out" 2>"$work/$user.log" &
}
play alice --announce --country GER
alice=$!
play bob --country ITA
bob=$!
pids="$server $alice $bob"

status=0
wait "$alice" || status=1
wait "$bob" || status=1
if [ "$status" -ne 0 ]; then
    for side in alice bob; do tail -n 20 "$work/$side.out" "$work/$side.log"; done
    tail -n 20 "$work/lobbyd.out"
    exit 1
fi
kill -TERM "$server"
wait "$server"
pids=""

grep -q "^Winner: alice$" "$work/alice.out"
python3 - "$db" "$work/alice/save games/driver-launch.brel" <<'EOF'
import base64, bz2, sqlite3, sys

database = sqlite3.connect(sys.argv[1])
ladder = {name: (started, won, lost, draw) for name, started, won, lost, draw in database.execute(
    "SELECT username, started, won, lost, draw FROM users, vellary_ladder WHERE users.id = vellary_ladder.user")}
expected = {"alice": (1, 1, 0, 0), "bob": (1, 0, 1, 0)}
if ladder != expected:
    sys.exit("ladder %r, not %r" % (ladder, expected))
status = database.execute("SELECT status FROM created_vellary_games").fetchall()
if status != [("FINNISHED",)]:
    sys.exit("game status %r" % status)
(stored,), = database.execute("SELECT games FROM vellary_stored_games").fetchall()
with open(sys.argv[2], "rb") as launched:
    if bz2.decompress(base64.b64decode(stored)) != launched.read():
        sys.exit("the stored save is not the one alice launched from")
EOF
