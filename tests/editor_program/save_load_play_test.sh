#!/usr/bin/env bash
# A map painted in the editor goes through the real file dialogs: "Save" writes the 131,072
# bytes of the map file with the painted cells in their bytes, "New" (after "Are you sure ?")
# empties the maps, and "Load" brings the picture back. Given the game, it then plays that file
# as its "maps.bin": the menu comes up, and J starts the painted level.
# Usage (under an X server): save_load_play_test.sh PLINDER ARTEFACT_DIR [KRAMBOLT DATA_DIR]
source "$(dirname "$0")/lib.sh"
plinder=$1 out=$2 krambolt=${3:-} data=${4:-}

readonly black=000000 orange=FFAA00 white=FFFFFF green=00FF00

open_fresh_editor "$plinder" "$out"

# Map 1: a brick floor on row 20 from column 2 to 12, the player start (5) at (3, 19) and gold
# (4) at (6, 19) and (9, 19).
stroke 1 20 2 12
click_at $arrows_x $tile_up_y
click_at $arrows_x $tile_up_y
click_at $arrows_x $tile_up_y
paint 1 6 19
paint 1 9 19
click_at $arrows_x $tile_up_y
paint 1 3 19
painted=("2 20 $orange" "8 20 $orange" "12 20 $orange" "13 20 $black" "3 19 $green"
    "6 19 $white" "9 19 $white" "4 19 $black" "3 21 $black")
expect_cells painted "${painted[@]}"
expect_caption "Plinder - [modified]untitled.bin"

map_file="$out/run/painted.bin"
menu_command 3
answer_file_dialog save_dialog "$map_file"
expect_caption "Plinder - $map_file"
[ -f "$map_file" ] || fail "Save wrote no $map_file"
size=$(stat -c %s "$map_file")
[ "$size" = 131072 ] || fail "the saved file has $size bytes, not 131072"
# Byte L*512 + g*32 + y holds cell (2g, y) of map L in its high half, (2g+1, y) in its low.
expected_bytes=("52 11" "84 11" "116 11" "148 11" "180 11" "212 10" "51 05" "115 40" "147 04")
for entry in "${expected_bytes[@]}"; do
    read -r offset value <<<"$entry"
    actual=$(byte_at "$map_file" "$offset")
    [ "$actual" = "$value" ] || fail "byte $offset of the saved file is $actual, not $value"
done
nonzero=$(tr -d '\000' <"$map_file" | wc -c)
[ "$nonzero" = "${#expected_bytes[@]}" ] ||
    fail "the saved file has $nonzero non-zero bytes, not ${#expected_bytes[@]}"

# "New", answered with OK, empties the maps and keeps the file name.
menu_command 1
answer_question are_you_sure
expect_cells emptied "2 20 $black" "3 19 $black" "6 19 $black"
expect_caption "Plinder - $map_file"
paint 1 20 5
expect_caption "Plinder - [modified]$map_file"

menu_command 2
answer_file_dialog load_dialog "$map_file"
expect_cells loaded "${painted[@]}" "20 5 $black"
expect_caption "Plinder - $map_file"
echo "Save wrote the painted map, New emptied it, Load brought it back"

xdotool key Escape
ended() { ! kill -0 "$editor_pid" 2>/dev/null; }
wait_for 20 ended || fail "Esc did not end the editor; see $out"
expect_no_sanitizer_report

[ -n "$krambolt" ] || exit 0

# The game plays the saved file.
cp "$data/assets.dat" "$out/run/"
cp "$map_file" "$out/run/maps.bin"
start_krambolt "$krambolt" "$out"
trap stop_programs EXIT
wait_for_game_window 60 "$out"
# A new menu reads no key in its first 200 ms; give a slow start time to settle.
sleep 2
kill -0 "$game_pid" 2>/dev/null || fail "krambolt ended on its menu; see $out/krambolt.log"
screenshot "$out/game_menu.png" "$window"
lit=$(convert "$out/game_menu.png" -colorspace gray -threshold 10% -format '%[fx:mean>0.005]' info:)
[ "$lit" = 1 ] || fail "the menu screen is dark; see $out/game_menu.png"

game_pixel() {
    convert "$out/$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}
# has_colour NAME X Y RRGGBB: cell (X, Y) of the play field holds the colour somewhere.
has_colour() {
    convert "$out/$1.png" -crop "16x16+$(($2 * 16))+$(($3 * 16))" +repage -format %c histogram:info: |
        grep -qi "#$4"
}
readonly brick=A4442C gold=F0B414
[ "$(game_pixel game_menu $((8 * 16 + 3)) $((20 * 16 + 3)))" != $brick ] ||
    fail "the menu already shows bricks; see $out/game_menu.png"

xdotool mousemove --window "$window" 256 264
xdotool windowfocus --sync "$window"
xdotool keydown j
sleep 0.1
xdotool keyup j
# The game starts after a pause of half a second.
sleep 2
kill -0 "$game_pid" 2>/dev/null || fail "krambolt ended when the game started; see $out/krambolt.log"
screenshot "$out/game_play.png" "$window"
for x in 4 6 8 10 12; do
    actual=$(game_pixel game_play $((x * 16 + 3)) $((20 * 16 + 3)))
    [ "$actual" = $brick ] || fail "cell ($x, 20) of the play field is $actual, not brick $brick; see $out/game_play.png"
done
for cell in "13 20" "1 20" "8 19" "8 21"; do
    read -r x y <<<"$cell"
    actual=$(game_pixel game_play $((x * 16 + 3)) $((y * 16 + 3)))
    [ "$actual" = $black ] || fail "cell ($x, $y) of the play field is $actual, not black; see $out/game_play.png"
done
has_colour game_play 9 19 $gold || fail "no gold at cell (9, 19); see $out/game_play.png"

xdotool key Escape
sleep 1
screenshot "$out/game_after_escape.png" "$window"
echo "krambolt plays the saved map: menu, then the painted level"
