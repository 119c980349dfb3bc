#!/bin/sh
# The lobby server program: an account added with its password on standard
# input keeps no clear password; the server starts on a free port, refuses a
# second account of the same name, serves with the port and database of its
# settings file, and ends cleanly on SIGTERM.
set -eu
lobbyd=$1
out=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$out"
}
trap cleanup EXIT

db="sqlite:$out/lobby.db"
echo "hunter2" | "$lobbyd" --db "$db" --add-user bob >"$out/add.txt"
grep -q "Added user bob" "$out/add.txt"
if grep -a -q "hunter2" "$out/lobby.db" "$out/add.txt"; then
  echo "the clear password was stored"; exit 1
fi
if echo "other" | "$lobbyd" --db "$db" --add-user bob >/dev/null 2>&1; then
  echo "a second bob was added"; exit 1
fi
if "$lobbyd" --db "nosuch:x" >/dev/null 2>&1; then
  echo "an unknown database was taken"; exit 1
fi

if "$lobbyd" --settings "$out/none.txt" --db "$db" >/dev/null 2>&1; then
  echo "a missing settings file was taken"; exit 1
fi

# The port and the database come from the settings file.
port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf 'port = %s\ndatabase = "%s"\n' "$port" "$db" >"$out/settings.txt"
mkdir "$out/run"
(cd "$out/run" && exec "$lobbyd" --settings "$out/settings.txt") >"$out/server.txt" 2>&1 &
server=$!
for _ in $(seq 50); do
  grep -q "listening on port $port" "$out/server.txt" && break
  sleep 0.1
done
grep -q "listening on port $port" "$out/server.txt"
kill -TERM "$server"
wait "$server"
server=""
if [ -e "$out/run/lobby.db" ]; then
  echo "the settings' database was not taken"; exit 1
fi
