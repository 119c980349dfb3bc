#!/usr/bin/env bash
# Runs the program windowed in a copy of the game folder (under a display),
# with a mod that does not exist: it opens the window "Brel" and logs its
# start and the missing mod; a second start meanwhile exits 1; SIGTERM ends
# the first, which writes its settings and exits 0.
set -euo pipefail
program=$(realpath "$1")
game=$(realpath "$2")

work=$(mktemp -d)
first=""
trap '[ -n "$first" ] && kill -KILL "$first" 2>/dev/null; rm -rf "$work"' EXIT
cp -r "$game" "$work/game"
rm -f "$work/game/settings.txt"
printf 'graphics = {\r\n\tfullScreen = no\r\n}\r\n' > "$work/game/settings.txt"
mkdir "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export MORVANE_MESSAGE_BOXES=off
cd "$work/game"

"$program" -mod x > "$work/first.out" 2>&1 &
first=$!
# The start-up loads the whole world before the window shows: on a loaded
# machine that may take minutes.
for _ in $(seq 1 1800); do
  xwininfo -name Brel > "$work/window.txt" 2>/dev/null && break
  kill -0 "$first" 2>/dev/null || { cat "$work/first.out"; echo "the program ended early"; exit 1; }
  sleep 0.1
done
grep -q "Width: 1024" "$work/window.txt" && grep -q "Height: 768" "$work/window.txt" ||
  { cat "$work/window.txt"; echo "no 1024 x 768 window named Brel"; exit 1; }

# The second start empties the log files again: read them before.
for _ in $(seq 1 600); do
  grep -q "Run Application..." logs/system.log 2>/dev/null && break
  sleep 0.1
done
for line in "Brel Version " "$(printf '\tFailed to load mod: x')" "Init Application..." "Run Application..."; do
  grep -qF "$line" logs/system.log || { cat logs/system.log; echo "the system log lacks: $line"; exit 1; }
done
grep -q "Total loadtime after app init" logs/time.log || { cat logs/time.log; echo "no load time logged"; exit 1; }

rm settings.txt
status=0
"$program" > "$work/second.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || { cat "$work/second.out"; echo "the second start exited with $status"; exit 1; }
grep -q "An instance of this game is already running on this computer! Exiting." "$work/second.out" ||
  { cat "$work/second.out"; echo "the second start did not say why it ended"; exit 1; }
[ ! -e settings.txt ] || { echo "the second start wrote the settings"; exit 1; }

kill -TERM "$first"
status=0
wait "$first" || status=$?
first=""
[ "$status" -eq 0 ] || { cat "$work/first.out"; echo "the program exited with $status after SIGTERM"; exit 1; }
grep -q "fullScreen" settings.txt || { echo "the settings were not written"; exit 1; }
