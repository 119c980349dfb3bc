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
. "$(dirname "$0")/frontendlan.sh"

# The date both sides run on to, a few game days: each game hour takes a
# frame of two programs drawing on the software renderer.
runto="1 runto 1936.1.3 played.brel"

# The main menu's Multiplayer, Host, the name typed in the naming window and
# its Host button; once the set-up lists Alice, the first bookmark and
# Germany's shield. Once Bob has joined and the host lists him: Play, and
# the in-game lobby's start button clicked until the game starts.
start host Alice "$runto
$(host_game 30)
70 awaittext text \"Players: 1\"
80 move 150 84
82 press
83 release
90 move 408 894
92 press
93 release
$(dumps 120)
150 await joined
189 awaittext text \"Players: 2\"
190 dump lan_setup.txt
200 move 1160 983
202 press
203 release
$(for frame in $(seq 300 30 60000); do
    printf '%d move 860 726\n%d press\n%d release\n' "$frame" $((frame + 2)) $((frame + 3))
done)
" -seed 7
wait_dump host '"selected_nation_label"' 'text "Germany"' 'text "Players: 1"'

# The scan, joined; once the set-up lists both players, France's shield.
start client Bob "$runto
$(join_scanned 30)
550 awaittext text \"Players: 2\"
551 move 536 894
553 press
554 release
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
