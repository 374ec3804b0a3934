#!/usr/bin/env bash
# A stroke begun beside the grid: the left button pressed inside the frame "Map" left of the map
# view, dragged across row 12, released over the grid. The view hears of the movement as soon as
# the pointer is over it: the cells it crossed are painted, the status text follows the pointer
# while the button is still held, and the caption shows "[modified]".
# Usage (under an X server): stroke_from_outside_test.sh PLINDER ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
plinder=$1 out=$2

readonly black=000000 orange=FFAA00
readonly row=12 last=6

open_fresh_editor "$plinder" "$out"
expect_cells fresh "0 $row $black" "$last $row $black"

point_at 16 "$(cell_y $row)"
shoot before
crop before 9 0 288 20 status_before
xdotool mousedown 1
sleep 0.1
for ((x = 0; x <= last; x++)); do
    point_at "$(cell_x $x)" "$(cell_y $row)"
done
# Still held: the status text names the cell under the pointer.
shoot held
crop held 9 0 288 20 status_held
same_image status_before status_held && fail "the status text did not follow the stroke; see $out"
xdotool mouseup 1
sleep 0.2

cells=()
for ((x = 0; x <= last; x++)); do
    cells+=("$x $row $orange")
done
expect_cells stroke "${cells[@]}" "$((last + 1)) $row $black" "0 $((row - 1)) $black" \
    "0 $((row + 1)) $black"
expect_caption "Plinder - [modified]untitled.bin"

expect_no_sanitizer_report
echo "a stroke begun beside the grid paints the cells it crosses"
