#!/bin/sh
# A driver playing Czechoslovakia alone hears how the battle of Brno ended,
# in the land battle's report with the losses of both sides filled in.
# Usage: battleover_test.sh <gamedriver> <game folder> <commands file>
set -eu
driver=$1
game=$2
commands=$3
. "$(dirname "$0")/drivers.sh"
copy_game "$game" czechoslovakia

"$driver" --country CZE --days 60 --declare-war HUN CZE 1936.2.1 --commands "$commands" \
    "$work/czechoslovakia" >"$work/czechoslovakia.out" 2>&1

grep -Eq ' Battle of Brno over, a (victory|defeat) against Hungary: we lost [0-9]+ of [0-9]+, they [0-9]+ of [0-9]+$' \
    "$work/czechoslovakia.out" || { grep -i 'brno' "$work/czechoslovakia.out"; exit 1; }
