#!/bin/sh
# The layout dump of the fixture game folder: every keyword with --types,
# and a mod's file in place of the base file of its name.
set -eu
guidump=$1
fixtures=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$guidump" --types "$fixtures/game" >"$out/types.txt"
diff -u "$fixtures/everykeyword.expected" "$out/types.txt"

"$guidump" --mod patch "$fixtures/game" >"$out/files.txt"
printf 'read interface/everykeyword.gui\nread mod/patch/interface/replaced.gui\n' >"$out/expected.txt"
diff -u "$out/expected.txt" "$out/files.txt"
