#!/usr/bin/env bash
# The game's window: a client area of 512 x 528 pixels titled "Krambolt".
# Usage (under an X server): window_test.sh KRAMBOLT DATA_DIR ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
krambolt=$1 data=$2 out=$3

fresh_artefacts "$out"
cp "$data/assets.dat" "$out/run/"
if [ -f "$data/maps.bin" ]; then
    cp "$data/maps.bin" "$out/run/"
fi
start_krambolt "$krambolt" "$out"

wait_for_game_window 20 "$out"
xwininfo -id "$window" >"$out/window.txt"
sleep 0.5
screenshot "$out/window.png" "$window"
width=$(awk '/^ *Width:/ {print $2}' "$out/window.txt")
height=$(awk '/^ *Height:/ {print $2}' "$out/window.txt")
[ "$width" = 512 ] && [ "$height" = 528 ] || fail "client area is ${width} x ${height}, not 512 x 528"
echo "window $window: 512 x 528, titled Krambolt"
