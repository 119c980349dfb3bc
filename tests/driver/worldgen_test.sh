#!/bin/sh
# The world generator prints its help, refuses what it does not know without
# writing anything, and writes a small game folder where it is asked to.
# Usage: worldgen_test.sh <worldgen> <sample game folder>
set -eu
worldgen=$1
game=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$out"

worldgen_help=$("$worldgen" --help)
printf '%s\n' "$worldgen_help" | grep -q '^usage: worldgen \[options\] <game folder>'
printf '%s\n' "$worldgen_help" | grep -q -- '--countries N'

for arguments in "" "-x" "--help extra" "-h 100 100 10" "--countries" "--countries x world" \
    "--size 256 world" "--seed -1 world" "--sample" "world other"; do
    # shellcheck disable=SC2086
    if "$worldgen" $arguments >/dev/null 2>"$out/error.txt"; then exit 1; fi
    grep -q '^usage: worldgen' "$out/error.txt"
done
rm "$out/error.txt"
test -z "$(ls -A "$out")"

"$worldgen" --provinces 60 --size 256 128 --countries 3 --seed 3 --sample "$game" world >/dev/null
grep -c '^[A-Z][A-Z][A-Z] = ' world/common/countries.txt | grep -qx 3
test -f world/map/provinces.bmp
test -f world/units/infantry_brigade.txt
test ! -e world/events
