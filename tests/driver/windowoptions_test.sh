#!/usr/bin/env bash
# The driver's window takes only its own options: each headless extra, a
# window without the option it needs, and --replay or --name without it
# end the driver at once with its usage, before any window opens.
set -euo pipefail
driver=$(realpath "$1")
. "$(dirname "$0")/drivers.sh"

printf '1 shot a.png\n' >"$work/steps.txt"

# refused <arguments>...: exit 2 and the usage on standard error.
refused() {
    status=0
    "$driver" "$@" >"$work/out.txt" 2>"$work/err.txt" || status=$?
    [ "$status" -eq 2 ] || { cat "$work/out.txt" "$work/err.txt"; echo "exit $status for: $*"; exit 1; }
    grep -q "^  --window " "$work/err.txt" || { cat "$work/err.txt"; echo "no usage for: $*"; exit 1; }
}

refused --replay "$work/steps.txt"
refused --name Player1 --join 127.0.0.1:5000 --country FRA
refused --window --name Player1
refused --window --name -x --join 127.0.0.1:5000 --country FRA
refused --window --name "" --join 127.0.0.1:5000 --country FRA
refused --window --join 127.0.0.1:5000
refused --window --host 0
refused --window --host 5000 --join 127.0.0.1:5000 --country FRA
refused --window --replay
refused --window --load driver
refused --window --mod extras
refused --window --commands "$work/steps.txt"
refused --window --declare-war HUN CZE 1936.2.1
refused --window --console 1936.1.2 help
refused --window --join 127.0.0.1:5000 --country FRA --chat hello
refused --window --country GER --foreign-command FRA
refused --window --file-port 5001
refused --window --allow-cheats
refused --window --autosave 1
refused --window --lobby 127.0.0.1:5000 --user a --password-file "$work/steps.txt"

"$driver" --help >"$work/help.txt"
for option in --window --replay --name; do
    grep -q "^  $option " "$work/help.txt" || { cat "$work/help.txt"; echo "the help lacks $option"; exit 1; }
done
