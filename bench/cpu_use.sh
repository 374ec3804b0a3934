#!/usr/bin/env bash
# The real game's CPU use as a share of one core, under Xvfb: ten seconds at the menu, then ten
# seconds of play after J starts a game, from utime + stime in /proc/PID/stat. The game runs in
# a scratch directory with the build's "assets.dat" and "maps.bin"; nobody steers the player.
# Usage: cpu_use.sh [BUILD_DIR] (default build); MEASURE_SECONDS sets each measurement (10).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${MEASURE_SECONDS:-10}

# The measurement itself needs an X server of its own.
if [ -z "${CPU_USE_ON_XVFB:-}" ]; then
    CPU_USE_ON_XVFB=1 exec xvfb-run -a bash "$0" "$build"
fi

game=$build/game/krambolt
[ -x "$game" ] || { echo "cpu_use: no $game; build first" >&2; exit 1; }
run=$(mktemp -d /tmp/krambolt-cpu-XXXXXX)
cp "$build/data/assets.dat" "$build/data/maps.bin" "$run/"
(cd "$run" && exec "$game") >"$run/krambolt.log" 2>&1 &
pid=$!

cleanup() {
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        sleep 0.5
        kill -KILL "$pid" 2>/dev/null || true
    fi
    rm -rf "$run"
}
trap cleanup EXIT

# xdotool matches names without regard to case, and the window is first named after the program.
find_window() {
    local candidate
    for candidate in $(xdotool search --name '^Krambolt$' 2>/dev/null); do
        if [ "$(xdotool getwindowname "$candidate" 2>/dev/null)" = Krambolt ]; then
            window=$candidate
            return 0
        fi
    done
    return 1
}

for ((i = 0; i < 200; i++)); do
    find_window && break
    kill -0 "$pid" 2>/dev/null || { echo "cpu_use: krambolt ended:" >&2; cat "$run/krambolt.log" >&2; exit 1; }
    sleep 0.1
done
[ -n "${window:-}" ] || { echo "cpu_use: no window titled Krambolt within 20 s" >&2; exit 1; }

# Clock ticks used by the game so far; the fields after the name start at the state (field 3).
cpu_ticks() {
    local stat
    stat=$(<"/proc/$pid/stat")
    stat=${stat##*) }
    read -r -a fields <<<"$stat"
    echo $((fields[11] + fields[12]))
}

# measure WHAT: CPU time over the next $seconds seconds of wall time, as a share of one core.
measure() {
    local hz t0 t1 w0 w1
    hz=$(getconf CLK_TCK)
    t0=$(cpu_ticks)
    w0=$(date +%s.%N)
    sleep "$seconds"
    t1=$(cpu_ticks)
    w1=$(date +%s.%N)
    kill -0 "$pid" 2>/dev/null || { echo "cpu_use: krambolt ended during the $1" >&2; exit 1; }
    awk -v what="$1" -v ticks=$((t1 - t0)) -v hz="$hz" -v w0="$w0" -v w1="$w1" 'BEGIN {
        cpu = ticks / hz; wall = w1 - w0;
        printf "%-5s %6.2f %% of one core (%.2f s CPU in %.2f s)\n", what ":", 100 * cpu / wall, cpu, wall
    }'
}

# The game polls its keys once per update: a key is held for a while, not just tapped.
press() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
    sleep 0.5
}

xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 1 # the menu settles and its first key delay passes
shot() { [ -n "${CPU_USE_SHOTS:-}" ] && import -window "$window" "$CPU_USE_SHOTS/$1.png" 2>/dev/null || true; }
shot menu
measure menu
press j
sleep 1 # the game's pause before the first level
shot play-start
measure play
shot play-end
# Back to the menu and out through "Exit"; the trap kills the game if that does not end it.
press Escape
sleep 0.5
press Down
press Down
press j
for ((i = 0; i < 50; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
