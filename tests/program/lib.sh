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
    wait_for_display
    (cd "$2/run" && exec "$1") >"$2/krambolt.log" 2>&1 &
    game_pid=$!
    trap stop_krambolt EXIT
}

# wait_for_display: the X server answers a client, so that a failed start is the program's own.
wait_for_display() {
    wait_for 10 display_answers || fail "the X server $DISPLAY does not answer"
}

display_answers() {
    xdpyinfo >/dev/null 2>&1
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
    local shown
    shown=$(first_viewable_named Krambolt < <(xdotool search --name '^Krambolt$' 2>/dev/null)) ||
        return 1
    window=$shown
}

# first_viewable_named NAME: of the window ids on its input, prints the first that is shown and
# named exactly NAME; fails if there is none.
first_viewable_named() {
    local candidate
    while read -r candidate; do
        if [ "$(xdotool getwindowname "$candidate" 2>/dev/null)" = "$1" ] &&
            is_viewable "$candidate"; then
            echo "$candidate"
            return 0
        fi
    done
    return 1
}

is_viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# wait_for_game_window SECONDS DIR: waits for find_game_window, giving up early if the game ends.
# On failure it reports what the game and the X server were doing, then fails.
wait_for_game_window() {
    if wait_for "$1" window_or_ended && [ -n "${window:-}" ]; then
        return 0
    fi
    screenshot "$2/screen.png"
    report_game_state "$2"
    fail "no window titled Krambolt within $1 s; see $2"
}

window_or_ended() {
    window=
    find_game_window || not_running
}

# report_game_state DIR: the game's log, its processes and threads, and the X server's windows,
# on stderr so that a test run's output holds them.
report_game_state() {
    {
        echo "--- $1/krambolt.log:"
        cat "$1/krambolt.log" 2>/dev/null || true
        if not_running; then
            local status=0
            wait "$game_pid" || status=$?
            echo "--- krambolt ended with exit code $status"
        else
            echo "--- krambolt is running:"
            ps -o pid,stat,etime,time,args --ppid "$game_pid" -p "$game_pid" || true
            if command -v gdb >/dev/null; then
                timeout 30 gdb -p "$game_pid" -batch -ex 'thread apply all bt' 2>&1 |
                    grep -E '^(Thread|#)' || true
            fi
        fi
        echo "--- windows of $DISPLAY:"
        xwininfo -root -tree 2>&1 | head -n 40 || true
    } >&2
}

# screenshot FILE [WINDOW]: the window, or the whole screen.
screenshot() {
    import -window "${2:-root}" "$1" 2>/dev/null || echo "no screenshot: $1" >&2
}

# The game's window is open, titled or not yet.
game_window_open() {
    xwininfo -root -tree 2>/dev/null | grep -q ' 512x528+'
}

# Allegro shows its message box through the xmessage program, a child of the game. Sets box_pid
# and box_window.
find_message_box() {
    box_pid=$(pgrep -P "$game_pid" -x xmessage | head -n 1) || return 1
    box_window=$(xdotool search --class '^xmessage$' 2>/dev/null | head -n 1)
    [ -n "$box_window" ]
}

# expect_fatal_message DIR MESSAGE [SECONDS]: the game shows MESSAGE in its message box over its
# open window, within SECONDS of the window's opening when given, and once the box is dismissed
# with Return ends with exit code 1. Keeps the message, a screenshot and the X server's windows in
# DIR.
expect_fatal_message() {
    local out=$1 message=$2 seconds=${3:-}
    if [ -n "$seconds" ]; then
        wait_for 20 game_window_open || fail "no game window; see $out"
        wait_for "$seconds" find_message_box ||
            fail "no message box within $seconds s of the window; see $out"
    fi
    if ! wait_for 20 find_message_box; then
        screenshot "$out/screen.png"
        fail "no message box; see $out"
    fi
    tr '\0' '\n' <"/proc/$box_pid/cmdline" >"$out/message.txt"
    sleep 0.3
    screenshot "$out/screen.png"
    xwininfo -root -tree >"$out/windows.txt"
    grep -qxF "$message" "$out/message.txt" || fail "message box does not say \"$message\""
    grep -q ' 512x528+' "$out/windows.txt" || fail "the game window is not open behind the message"

    xdotool windowfocus --sync "$box_window"
    xdotool key Return
    wait_for_exit 10
    [ "$game_status" = 1 ] || fail "exit code $game_status, not 1"
}

# press KEY [HOLD]: holds KEY for HOLD seconds (0.1 by default) in one xdotool run, so that the
# hold does not stretch with the start-up time of a second run; the game polls the key array
# every 10 ms. Then waits for the menu's key delay to pass.
press() {
    xdotool keydown --delay 0 "$1" sleep "${2:-0.1}" keyup --delay 0 "$1"
    sleep 0.5
}

# colours FILE X Y WIDTH HEIGHT: the colours found in that area of FILE, one "R G B" a line.
colours() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- 2>/dev/null |
        sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' | sort -u
}

# has_colour FILE X Y WIDTH HEIGHT RRGGBB: whether that area of FILE holds the colour, each
# channel within 4: the datafile's palette keeps 6 bits a channel, so art colours come back
# rounded.
has_colour() {
    colours "$1" "$2" "$3" "$4" "$5" |
        awk -v r=$((16#${6:0:2})) -v g=$((16#${6:2:2})) -v b=$((16#${6:4:2})) '
            function near(a, b) { return a - b <= 4 && b - a <= 4 }
            near($1, r) && near($2, g) && near($3, b) { found = 1 }
            END { exit !found }'
}

# expect_colour FILE X Y WIDTH HEIGHT RRGGBB WHAT: fails unless the area holds the colour.
expect_colour() {
    has_colour "$1" "$2" "$3" "$4" "$5" "$6" || fail "$7: no #$6 in ${4}x$5+$2+$3 of $1"
}

# expect_no_colour FILE X Y WIDTH HEIGHT RRGGBB WHAT: fails if the area holds the colour.
expect_no_colour() {
    ! has_colour "$1" "$2" "$3" "$4" "$5" "$6" || fail "$7: #$6 in ${4}x$5+$2+$3 of $1"
}

# user_record NAME SCORE: one 25-byte record of "user.bin": the name padded with NUL bytes to
# 17, then the score as 8 bytes little-endian.
user_record() {
    local name=$1 score=$2 i
    printf '%s' "$name"
    head -c $((17 - ${#name})) /dev/zero
    for ((i = 0; i < 8; i++)); do
        printf "\\x$(printf %02x $(((score >> (8 * i)) & 255)))"
    done
}
