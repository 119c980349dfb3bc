#!/bin/sh
# The sample's history folder is what its description makes: a value edited
# in the made files alone would be lost the next time the folder is made.
# Usage: makehistory_test.sh <source root>
set -eu
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/tools/makehistory.py" "$root/tools/history/europe1936.txt" \
    "$root/game/map/definition.csv" "$work"
for folder in provinces countries diplomacy wars leaders; do
    diff -r "$root/game/history/$folder" "$work/$folder"
done
