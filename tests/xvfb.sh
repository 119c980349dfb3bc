#!/usr/bin/env bash
# Runs a command under an Xvfb of its own (1280 x 1024, 24 bits) and Mesa's
# software renderer. The server picks a free display number itself
# (-displayfd), so that servers started side by side never race for one, as
# a search of the lock files would, and display tests can run in parallel.
# Only clients holding this run's cookie may connect.
set -euo pipefail

work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY="$work/Xauthority"
: >"$XAUTHORITY"
# The server reads every cookie of its file; the display's number, unknown
# until it starts, is only what clients look the cookie up by.
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -screen 0 1280x1024x24 \
  3>"$work/display" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 1 600); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$work/server.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb gave no display in a minute" >&2; exit 1; }
display=":$(head -n1 "$work/display")"
xauth -q -f "$XAUTHORITY" add "$display" . "$cookie"
export DISPLAY="$display"
export LIBGL_ALWAYS_SOFTWARE=1
# Each renderer draws with a few threads, not one per core: many run at once.
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"

status=0
"$@" || status=$?
exit "$status"
