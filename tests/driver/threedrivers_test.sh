#!/usr/bin/env bash
# A hosting driver and two that join it, three processes on 127.0.0.1, play a
# game year in which each joining driver plays a country of its own: the
# three saved games agree but for the line naming the local player and what
# only the writing machine holds (shared_state), no
# machine falls out of step, and the host refuses the command that one of
# them sends for a country it does not control. Every driver is handed the
# scenario's dated commands and posts those of the countries it controls.
# Each joining driver writes a chat line, and every game log shows both lines
# in one order. The host autosaves monthly: each machine is asked for the
# same twelve autosaves, at the host's command, though its own interval is
# the yearly default.
# Usage: threedrivers_test.sh <gamedriver> <game folder>
set -eu
driver=$1
game=$2
. "$(dirname "$0")/drivers.sh"
copy_game "$game" host first second
commands="$(dirname "$0")/../../tools/scenarios/1936.txt"

timeout 600 "$driver" --host 0 --players 2 --days 365 --seed 4711 --autosave 1 --commands "$commands" "$work/host" \
    >"$work/host.out" 2>"$work/host.log" &
host=$!
pids="$host"

port=$(read_printed "$work/host.out" "Hosting on port ") || { cat "$work/host.log"; exit 1; }

timeout 600 "$driver" --join "127.0.0.1:$port" --country FRA --foreign-command GER --days 365 \
    --chat "bonjour" \
    --commands "$commands" "$work/first" \
    >"$work/first.out" 2>"$work/first.log" &
first=$!
timeout 600 "$driver" --join "127.0.0.1:$port" --country ITA --days 365 --commands "$commands" --chat "ciao" \
    "$work/second" \
    >"$work/second.out" 2>"$work/second.log" &
second=$!
pids="$host $first $second"

wait_drivers host first second

saves="$work/host/save games/driver.brel"
grep -q '^date="1937.1.1.0"' "$saves"
shared_state "$saves" >"$work/host.shared"
for side in first second; do
    shared_state "$work/$side/save games/driver.brel" >"$work/$side.shared"
    diff "$work/host.shared" "$work/$side.shared" >"$work/$side.diff" || true
    # One line apart: the local player's.
    if [ "$(grep -c '^[<>]' "$work/$side.diff")" -ne 2 ]; then
        head -n 40 "$work/$side.diff"
        exit 1
    fi
    grep -q '^< player="---"' "$work/$side.diff"
done
grep -q '^> player="FRA"' "$work/first.diff"
grep -q '^> player="ITA"' "$work/second.diff"

grep '^Autosave on ' "$work/host.out" >"$work/host.autosaves"
[ "$(wc -l <"$work/host.autosaves")" -eq 12 ] || { cat "$work/host.autosaves"; exit 1; }
for side in first second; do
    grep '^Autosave on ' "$work/$side.out" | cmp "$work/host.autosaves" -
done

must_fail grep -q -e "Games out of synch" -e "Out of order" "$work/host.log" "$work/first.log" "$work/second.log"
grep -q "Refused command ai_will_do (977) from machine [23]:" "$work/host.log"
for side in host first second; do
    grep -o 'Chat: .*' "$work/$side.log" >"$work/$side.chat" || true
done
[ "$(grep -c -e '^Chat: Player[0-9]*> bonjour$' -e '^Chat: Player[0-9]*> ciao$' "$work/host.chat")" -eq 2 ]
[ "$(wc -l <"$work/host.chat")" -eq 2 ]
cmp "$work/host.chat" "$work/first.chat"
cmp "$work/host.chat" "$work/second.chat"
# Italy's bombers, sent by its joiner's commands, strike Tirana, and the
# joiner is told.
grep -q "Our bombing of Tirana ended" "$work/second.log"
# Italy's regiment, landed from the transports at Bari beside the dropped
# paratroopers, holds Vlore (252).
awk '/^252=/{p=1} p&&/controller=/{print; exit}' "$saves" | grep -q 'controller="ITA"'
# The sea and air side of the war: Italian fleets attack the Albanian one off
# Albania, Albanian fighters meet Italian planes, and the raids of Italy's 1st
# air fleet on the Albanian troops at Vlore end with a report. Whether the
# Albanian fleet also attacks first varies from run to run: the AI runs once
# a frame, and a frame spans more game hours the busier the machine, so the
# hour its orders take effect follows the load.
grep -q "Our fleet attacks" "$work/second.log"
grep -q "Enemy air attack on us" "$work/second.log"
grep -q "Our bombing of Vlore ended" "$work/second.log"
