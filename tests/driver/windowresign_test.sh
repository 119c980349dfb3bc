#!/usr/bin/env bash
# A driver's window plays Germany alone under a display; early on the first
# day its player opens the menu from the menu bar, resigns and agrees. The
# game gives way to the end-of-game screen, which plays on the rest of the
# replay: its dump shows the "back_end" window with the player's country,
# and its quit ends the program before any save, which the driver reports.
set -euo pipefail
driver=$(realpath "$1")
game=$(realpath "$2")
. "$(dirname "$0")/drivers.sh"

export MORVANE_MESSAGE_BOXES=off
copy_game "$game" game
printf 'graphics = {\r\n\tfullScreen = no\r\n}\r\n' >"$work/game/settings.txt"
mkdir -p "$work/run"

# The default window of 1024 x 768: the menu bar's "Menu", then the menu's
# "Resign" in the middle of the screen; Return agrees to the question.
cat >"$work/steps.txt" <<'STEPS'
4 move 482 745
6 press
7 release
9 move 512 402
11 press
12 release
15 key Return
20 dump end.txt
21 quit
STEPS

status=0
XDG_RUNTIME_DIR="$work/run" "$driver" --window --days 300 --seed 7 --country GER --save "$work/out/game.brel" \
    --replay "$work/steps.txt" "$work/game" >"$work/out.txt" 2>&1 || status=$?
[ "$status" -eq 1 ] || { tail -n 20 "$work/out.txt"; echo "exit $status"; exit 1; }
grep -q "ended without saving the game" "$work/out.txt"
[ ! -e "$work/out/game.brel" ]
grep -q '^window "back_end" .* visible yes ' "$work/out/end.txt"
grep -q '^  instanttextbox "country_value" .* text "Germany"$' "$work/out/end.txt"
