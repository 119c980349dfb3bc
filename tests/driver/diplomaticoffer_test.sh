#!/bin/sh
# A driver playing France, whose ally Poland is attacked, holds Poland's call
# to arms behind an icon and declines it once, a week and an hour after it
# came.
# Usage: diplomaticoffer_test.sh <gamedriver> <game folder>
set -eu
driver=$1
game=$2
. "$(dirname "$0")/drivers.sh"
copy_game "$game" france

"$driver" --country FRA --declare-war GER POL 1936.3.1 --days 75 "$work/france" >"$work/france.out" 2>&1

[ "$(grep -c 'Offer of POL waits: kind 6 until ' "$work/france.out")" -eq 1 ]
# Poland's other offers (its trades) lapse as well, each once, in the order they came.
[ "$(grep -c 'Offer of POL expired unanswered' "$work/france.out")" -eq "$(grep -c 'Offer of POL waits' "$work/france.out")" ]
awk '/Offer of POL waits: kind 6 /{call=1; next} call && /Offer of POL expired unanswered/{print; exit}' "$work/france.out" |
    grep -q 'Offer of POL expired unanswered on [0-9.]*, 169 hours after it came$'
