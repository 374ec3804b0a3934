#!/usr/bin/env bash
# The editor as a user drives it with the pointer: its first caption, the status text that
# follows the pointer over the map, painting with the left and right buttons and the
# "[modified]" mark, the tile and map spinners, "Clear", and Esc ending it at once.
# Usage (under an X server): editing_test.sh PLINDER ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
plinder=$1 out=$2

readonly black=000000 orange=FFAA00 white=FFFFFF green=00FF00 grey=CCCCCC

open_fresh_editor "$plinder" "$out"

# A fresh editor: every cell black inside a frame white at its top left and black at its right.
expect_cells fresh "0 0 $black" "31 31 $black" "15 7 $black" "3 7 $black"
[ "$(pixel fresh $view_left $view_top)" = "$white" ] || fail "the view's first cell has no white edge; see $out/fresh.png"
[ "$(pixel fresh $((view_left + 7)) $view_top)" = "$black" ] || fail "the view's first cell has no black edge; see $out/fresh.png"
expect_caption "Plinder - untitled.bin"

# The status text stands where the frame's caption was, above the map.
status() {
    sleep 0.3
    shoot "$1"
    crop "$1" 9 0 288 20 "status_$1"
}
differ() { same_image "status_$1" "status_$2" && fail "status text is the same over $1 and $2; see $out"; true; }
agree() { same_image "status_$1" "status_$2" || fail "status text differs over $1 and $2; see $out"; }
status start
# Pixel (27, 60) of the view is cell (3, 7); moving with no button held only shows the cell.
point_at $((view_left + 27)) $((view_top + 60))
status over_3_7
differ start over_3_7
point_at "$(cell_x 20)" "$(cell_y 5)"
status over_20_5
differ over_3_7 over_20_5
point_at "$(cell_x 3)" "$(cell_y 7)"
status back_over_3_7
agree over_3_7 back_over_3_7
expect_cells moved "3 7 $black"
expect_caption "Plinder - untitled.bin"

# The left button paints the current tile, 1 at start: orange.
paint 1 3 7
expect_cells painted_left "3 7 $orange" "2 7 $black" "4 7 $black" "3 6 $black" "3 8 $black"
expect_caption "Plinder - [modified]untitled.bin"
# The status shows the cell's new value once the pointer comes back over it.
point_at "$(cell_x 20)" "$(cell_y 5)"
point_at "$(cell_x 3)" "$(cell_y 7)"
status over_painted_3_7
differ over_3_7 over_painted_3_7

# The right button alone writes 0: black.
paint 3 3 7
expect_cells painted_right "3 7 $black"
paint 1 4 7
expect_cells painted_again "4 7 $orange"

# The tile spinner picks the colour painted: up three times to 4 (white), once more to 5
# (green), down twice to 3 (light grey).
tile_step() {
    local arrow_y=$1 count=$2 i
    for ((i = 0; i < count; i++)); do
        click_at $arrows_x "$arrow_y"
    done
}
tile_step $tile_up_y 3
paint 1 5 7
tile_step $tile_up_y 1
paint 1 6 7
tile_step $tile_down_y 2
paint 1 7 7
expect_cells tiles "5 7 $white" "6 7 $green" "7 7 $grey"
# Up at 15 stays at 15: thirteen steps up from 3 and more paint tile 15 (0x005500).
tile_step $tile_up_y 14
paint 1 8 7
expect_cells tile_15 "8 7 005500"
tile_step $tile_down_y 12
paint 1 8 7
expect_cells tile_3 "8 7 $grey"

# The map spinner shows map 2, empty, where a cell is painted; back on map 1 its cells return.
# Each change of map shows "Level %d - Tile(-,-):-" with the new number.
click_at $arrows_x $map_up_y
expect_cells map_2 "4 7 $black" "5 7 $black" "6 7 $black" "10 10 $black"
status map_2
differ start map_2
paint 1 10 10
expect_cells map_2_painted "10 10 $grey"
click_at $arrows_x $map_down_y
expect_cells map_1_again "4 7 $orange" "5 7 $white" "6 7 $green" "7 7 $grey" "10 10 $black"
status map_1_again
agree start map_1_again
# Down at map 1 stays on map 1.
click_at $arrows_x $map_down_y
expect_cells still_map_1 "4 7 $orange"

# "Clear" empties the current map only, and the data stays modified.
click_at $clear_x $clear_y
expect_cells cleared "4 7 $black" "5 7 $black" "6 7 $black" "7 7 $black" "8 7 $black"
expect_caption "Plinder - [modified]untitled.bin"
click_at $arrows_x $map_up_y
expect_cells map_2_kept "10 10 $grey"

# Esc ends the editor at once, without a question about the unsaved changes.
point_at 200 290
xdotool windowfocus --sync "$dialog"
xdotool key Escape
ended() { ! kill -0 "$editor_pid" 2>/dev/null; }
if ! wait_for 20 ended; then
    shoot after_escape
    fail "Esc did not end the editor; see $out"
fi
wait "$editor_pid" || true
expect_no_sanitizer_report
echo "caption, status text, painting, spinners, Clear and Esc behave"
