# Shared by the tests that run the krambolt program. Every wait is bounded, and each test keeps
# its output, screenshots and working directory in its own artefact directory.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_for SECONDS COMMAND...: retries COMMAND every 0.1 s until it succeeds or time runs out.
wait_for() {
    local tries=$(($1 * 10))
    shift
    local i
    for ((i = 0; i < tries; i++)); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# fresh_artefacts DIR: an empty DIR with an empty working directory DIR/run.
fresh_artefacts() {
    rm -rf "$1"
    mkdir -p "$1/run"
}

# start_krambolt PROGRAM DIR: starts the game in DIR/run, output to DIR/krambolt.log; sets
# game_pid. The game is stopped when the test ends, however it ends.
start_krambolt() {
    (cd "$2/run" && exec "$1") >"$2/krambolt.log" 2>&1 &
    game_pid=$!
    trap stop_krambolt EXIT
}

stop_krambolt() {
    if kill -0 "$game_pid" 2>/dev/null; then
        kill "$game_pid" 2>/dev/null || true
        wait_for 5 not_running || kill -KILL "$game_pid" 2>/dev/null || true
    fi
}

not_running() {
    ! kill -0 "$game_pid" 2>/dev/null
}

# wait_for_exit SECONDS: waits for the game to end and sets game_status to its exit code.
wait_for_exit() {
    wait_for "$1" not_running || fail "krambolt did not end within $1 s"
    game_status=0
    wait "$game_pid" || game_status=$?
}

# Sets window to the game's window once it is shown and titled "Krambolt". xdotool matches
# names without regard to case, and the window is first named after the program.
find_game_window() {
    local candidate
    for candidate in $(xdotool search --name '^Krambolt$' 2>/dev/null); do
        if [ "$(xdotool getwindowname "$candidate" 2>/dev/null)" = Krambolt ] &&
            xwininfo -id "$candidate" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            window=$candidate
            return 0
        fi
    done
    return 1
}

# screenshot FILE [WINDOW]: the window, or the whole screen.
screenshot() {
    import -window "${2:-root}" "$1" 2>/dev/null || echo "no screenshot: $1" >&2
}
