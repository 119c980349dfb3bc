# Sourced by the tests of several drivers: a work folder, removed at exit
# with any driver still running in it.
work=$(mktemp -d)
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    # A program still writing into its folder would keep rm from removing it.
    for pid in $pids; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
# Under bash a failing check names itself; a bare "grep -q" says nothing.
if [ -n "${BASH_VERSION:-}" ]; then
    trap 'echo "failed: $BASH_COMMAND (line $LINENO)" >&2' ERR
fi

# copy_game <game folder> <side>...: a clean copy of the game for each side.
copy_game() {
    source=$1
    shift
    for side in "$@"; do
        cp -R "$source" "$work/$side"
        rm -rf "$work/$side/save games" "$work/$side/logs" "$work/$side/settings.txt" "$work/$side/map/cache"
    done
}

# must_fail <command>...: fails when the command succeeds. A bare "! command"
# never stops a script under set -e, whatever the command answers.
must_fail() {
    if "$@"; then
        echo "succeeded, though it should fail: $*"
        return 1
    fi
}

# read_printed <file> <prefix>: the rest of the line that a driver prints
# with the prefix, within a minute; fails when it never comes. The driver
# may not have created the file yet.
read_printed() {
    value=""
    tries=0
    while [ -z "$value" ] && [ "$tries" -lt 600 ]; do
        value=$(sed -n "s/^$2//p" "$1" 2>/dev/null || true)
        tries=$((tries + 1))
        [ -n "$value" ] || sleep 0.1
    done
    [ -n "$value" ] || { echo "no \"$2\" in $1"; return 1; }
    echo "$value"
}

# wait_drivers <side>...: waits for every driver in $pids; when one failed,
# shows the end of each side's output and log and fails.
wait_drivers() {
    status=0
    for pid in $pids; do
        wait "$pid" || status=1
    done
    pids=""
    if [ "$status" -ne 0 ]; then
        for side in "$@"; do tail -n 20 "$work/$side.out" "$work/$side.log"; done
        exit 1
    fi
}

# shared_state <save>: the saved game without what only the machine that
# wrote it holds: the AI's state, which only the host has, the id counters,
# each machine knowing only its own, and the countries' pending proposals
# (the blocks with a "last_command_date"), kept only where their answer is
# decided.
shared_state() {
    awk '
        skip { depth += gsub(/\{/, "{") - gsub(/\}/, "}"); if (depth <= 0) skip = 0; next }
        /^[ \t]*ai_(ministers|seed)=\{/ || /^id=\{/ { depth = gsub(/\{/, "{") - gsub(/\}/, "}"); skip = depth > 0; next }
        { print }' "$1" |
        perl -0pe 's/^    [a-z_]+=\{\r?\n(?:(?!    \}\r?\n).*\n)*?    \}\r?\n/$& =~ m{^        last_command_date=}m ? "" : $&/gme'
}

# shared_game <save>: the shared state without what names the machine's
# local player: its tag and its slider locks.
shared_game() {
    shared_state "$1" | perl -0pe 's/\r?\n[ \t]*slider_locks=\{[^}]*\}//g; s/^player=.*\r?\n//mg'
}
