#!/usr/bin/env bash
# The real game's CPU use beside the platform floor (bench/platform_floor: the game's own set-up
# and main loop, drawing nothing), both at once, each on an Xvfb of its own. For each phase
# (menu: the game at its menu; play: after J has started a game, nobody steering) it reads the
# CPU time of the game, of the floor and of their two X servers from /proc/PID/stat over the
# same seconds, and reports each as a share of one core, and the game's total (process + X
# server) minus the floor's total in points of one core. The phases repeat; the last lines of
# each phase are the mean and the median of its rounds (each column's own median), and the
# machine's load average at the start and the end is given with them.
# Usage: cpu_use.sh [BUILD_DIR] (default build); MEASURE_SECONDS sets each measurement (10),
# CPU_USE_ROUNDS the number of rounds (3); CPU_USE_SHOTS=DIR keeps screenshots of the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${MEASURE_SECONDS:-10}
rounds=${CPU_USE_ROUNDS:-3}

game=$build/game/krambolt
floor=$build/bench/platform_floor
for program in "$game" "$floor"; do
    [ -x "$program" ] || { echo "cpu_use: no $program; build first" >&2; exit 1; }
done
load_at_start=$(cut -d' ' -f1-3 /proc/loadavg)
run=$(mktemp -d /tmp/krambolt-cpu-XXXXXX)
mkdir "$run/game" "$run/floor"
cp "$build/data/assets.dat" "$build/data/maps.bin" "$run/game/"
cp "$build/data/assets.dat" "$run/floor/"
pids=()

cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    sleep 0.5
    for pid in "${pids[@]}"; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    rm -rf "$run"
}
trap cleanup EXIT

# start_xvfb NAME: an X server on a display number that the server picks for itself among the
# free ones; sets NAME_display and NAME_xpid once it accepts connections. Without -noreset the
# server resets whenever its last client leaves, and a client that comes during the reset is
# refused.
start_xvfb() {
    local numberfile=$run/$1-display pid
    Xvfb -displayfd 3 -noreset -screen 0 640x600x24 -nolisten tcp 3>"$numberfile" \
        >"$run/$1-xvfb.log" 2>&1 &
    pid=$!
    disown "$pid"
    pids+=("$pid")
    for ((i = 0; i < 200; i++)); do
        # The number is written, with a newline, once the server is ready.
        if [ -s "$numberfile" ] && [ "$(wc -l <"$numberfile")" -gt 0 ]; then
            printf -v "$1_display" ':%d' "$(head -n 1 "$numberfile")"
            printf -v "$1_xpid" '%d' "$pid"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "cpu_use: no X server could be started for the $1:" >&2
    cat "$run/$1-xvfb.log" >&2
    exit 1
}

# start_program NAME PROGRAM: runs PROGRAM in its own directory on NAME's X server; sets
# NAME_pid once its window is up.
start_program() {
    local display_var=$1_display
    (cd "$run/$1" && DISPLAY=${!display_var} exec "$2") >"$run/$1.log" 2>&1 &
    pids+=($!)
    disown $!
    printf -v "$1_pid" '%d' $!
    local window_var=$1_window
    for ((i = 0; i < 200; i++)); do
        find_window "${!display_var}" && printf -v "$window_var" '%s' "$window" && return 0
        kill -0 "${pids[-1]}" 2>/dev/null || { echo "cpu_use: $1 ended:" >&2; cat "$run/$1.log" >&2; exit 1; }
        sleep 0.1
    done
    echo "cpu_use: no window titled Krambolt on ${!display_var} within 20 s" >&2
    exit 1
}

# xdotool matches names without regard to case, and the window is first named after the program.
find_window() {
    local candidate
    for candidate in $(DISPLAY=$1 xdotool search --name '^Krambolt$' 2>/dev/null); do
        if [ "$(DISPLAY=$1 xdotool getwindowname "$candidate" 2>/dev/null)" = Krambolt ]; then
            window=$candidate
            return 0
        fi
    done
    return 1
}

start_xvfb floor
start_xvfb game
start_program floor "$floor"
start_program game "$game"

# Clock ticks used by a process so far; the fields after the name start at the state (field 3).
cpu_ticks() {
    local stat fields
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) }
    read -r -a fields <<<"$stat"
    echo $((fields[11] + fields[12]))
}

watched() {
    echo "$game_pid $game_xpid $floor_pid $floor_xpid"
}

# measure PHASE ROUND: the four processes over the next $seconds seconds; one line of figures
# (game, game's X server, floor, floor's X server) in per cent of one core.
measure() {
    local pid before=() after=() w0 w1
    for pid in $(watched); do before+=("$(cpu_ticks "$pid")"); done
    w0=$(date +%s.%N)
    sleep "$seconds"
    for pid in $(watched); do after+=("$(cpu_ticks "$pid")"); done
    w1=$(date +%s.%N)
    for pid in $(watched); do
        kill -0 "$pid" 2>/dev/null || { echo "cpu_use: a process ended during the $1" >&2; exit 1; }
    done
    awk -v phase="$1" -v round="$2" -v hz="$(getconf CLK_TCK)" -v w0="$w0" -v w1="$w1" \
        -v b="${before[*]}" -v a="${after[*]}" 'BEGIN {
        split(b, t0, " "); split(a, t1, " ");
        for (i = 1; i <= 4; i++) share[i] = 100 * (t1[i] - t0[i]) / hz / (w1 - w0);
        printf "%s %s %.2f %.2f %.2f %.2f\n", phase, round, share[1], share[2], share[3], share[4]
    }' >>"$run/figures"
}

# The game polls its keys once per update: a key is held for a while, not just tapped.
press() {
    DISPLAY=$game_display xdotool keydown "$1"
    sleep 0.15
    DISPLAY=$game_display xdotool keyup "$1"
    sleep 0.5
}

shot() {
    [ -n "${CPU_USE_SHOTS:-}" ] || return 0
    DISPLAY=$game_display import -window "$game_window" "$CPU_USE_SHOTS/$1.png" 2>/dev/null || true
}

DISPLAY=$game_display xdotool windowfocus --sync "$game_window" 2>/dev/null || true
sleep 1 # the menu settles and its first key delay passes
for ((round = 1; round <= rounds; round++)); do
    shot "menu-$round"
    measure menu "$round"
    press j
    sleep 1 # the game's pause before the first level
    shot "play-start-$round"
    measure play "$round"
    shot "play-end-$round"
    press Escape # back to the menu
    sleep 1
done

echo "CPU use in per cent of one core, ${seconds} s a measurement, game and floor at the same time"
echo "(floor: bench/platform_floor, the game's set-up and main loop drawing nothing)"
echo "Load average: $load_at_start at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end"
awk '
function row(phase, round, g, gx, f, fx) {
    printf "%-5s %-6s %7.2f %7.2f %7.2f %7.2f %7.2f %7.2f %+9.2f\n", phase, round, g, gx, g + gx,
        f, fx, f + fx, (g + gx) - (f + fx)
}
# The median of column c over the rounds of phase p.
function median(p, c,   count, i, j, v, sorted) {
    count = n[p]
    for (i = 1; i <= count; i++) {
        v = value[p, i, c]
        for (j = i - 1; j >= 1 && sorted[j] > v; j--) sorted[j + 1] = sorted[j]
        sorted[j + 1] = v
    }
    return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
}
function medianRow(p,   c) {
    printf "%-5s %-6s", p, "median"
    for (c = 1; c <= 6; c++) printf " %7.2f", median(p, c)
    printf " %+9.2f\n", median(p, 7)
}
BEGIN {
    printf "%-5s %-6s %7s %7s %7s %7s %7s %7s %9s\n", "phase", "round", "game", "its X", "total",
        "floor", "its X", "total", "game-floor"
}
{
    row($1, $2, $3, $4, $5, $6);
    k = ++n[$1]; g[$1] += $3; gx[$1] += $4; f[$1] += $5; fx[$1] += $6
    split($3 " " $4 " " ($3 + $4) " " $5 " " $6 " " ($5 + $6) " " ($3 + $4 - $5 - $6), v, " ")
    for (c = 1; c <= 7; c++) value[$1, k, c] = v[c]
}
END {
    split("menu play", order, " ");
    for (i = 1; i <= 2; i++) {
        p = order[i];
        if (n[p]) row(p, "mean", g[p] / n[p], gx[p] / n[p], f[p] / n[p], fx[p] / n[p]);
        if (n[p]) medianRow(p);
    }
}' "$run/figures"

# Out through "Exit"; the trap kills whatever is left.
press Down
press Down
press j
