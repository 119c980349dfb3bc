#!/bin/sh
# The world generator prints its help, refuses what it does not know without
# writing anything, and writes a small world where it is asked to.
set -eu
worldgen=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$out"

worldgen_help=$("$worldgen" --help)
printf '%s\n' "$worldgen_help" | grep -q '^usage: worldgen <map folder>'
printf '%s\n' "$worldgen_help" | grep -q -- '--help'

for arguments in "" "-x" "--help extra" "-h 100 100 10"; do
    # shellcheck disable=SC2086
    if "$worldgen" $arguments >/dev/null 2>"$out/error.txt"; then exit 1; fi
    grep -q '^usage: worldgen' "$out/error.txt"
done
rm "$out/error.txt"
test -z "$(ls -A "$out")"

"$worldgen" world 256 128 40 3 >/dev/null
test -d world
