#!/usr/bin/env bash
# A whole run: the game starts on its menu, waits between ticks without spinning, "Exit" ends it
# with exit code 0, and the high-score table is written to "user.bin" (250 bytes) on the way out.
# Usage (under an X server): menu_exit_test.sh KRAMBOLT DATA_DIR ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
krambolt=$1 data=$2 out=$3

fresh_artefacts "$out"
cp "$data/assets.dat" "$out/run/"
# One map: the player starts at cell (0, 0), the rest is empty; the file ends after it.
{
    printf '\x50'
    head -c 511 /dev/zero
} >"$out/run/maps.bin"
start_krambolt "$krambolt" "$out"

wait_for_game_window 20 "$out"
# A new menu reads no key in its first 200 ms; each handled key blocks the next 150 ms.
sleep 1
screenshot "$out/menu.png" "$window"

# CPU time of the game over 2 s on the menu: idle it takes a fifth of a core or so, a main loop
# that spun would take a whole one.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
before=$(cpu_ticks)
sleep 2
used=$(($(cpu_ticks) - before))
limit=$(getconf CLK_TCK) # half a core
echo "CPU time on the menu: $used of $((2 * $(getconf CLK_TCK))) ticks in 2 s"
[ "$used" -lt "$limit" ] || fail "the game used $used CPU ticks in 2 s (limit $limit): it spins"
xdotool windowfocus --sync "$window"
press Down
press Down
press j
wait_for_exit 10
[ "$game_status" = 0 ] || fail "exit code $game_status, not 0; see $out"
[ -f "$out/run/user.bin" ] || fail "no user.bin written"
size=$(stat -c %s "$out/run/user.bin")
[ "$size" = 250 ] || fail "user.bin has $size bytes, not 250"
echo "menu Exit: exit code 0, user.bin written"
