#!/usr/bin/env bash
# A whole game as a user plays it: the menu's title, items, version and high-score box; J starts
# a game; the arrow keys move the player; Esc ends it; the score of 0 ranks against a table of
# zeros, so the name entry follows; the typed name and Enter put it at the top of the box;
# "Exit" ends the run with exit code 0 and "user.bin" holds the new entry above the old ones.
# Usage (under an X server): play_test.sh KRAMBOLT DATA_DIR ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
krambolt=$1 data=$2 out=$3

ink=ffc654  # a colour of the font's own ink, which marks the highlighted item
dim=445566  # items not highlighted and the zero padding of the scores
helmet=ffd030

fresh_artefacts "$out"
cp "$data/assets.dat" "$out/run/"
# One map: a floor of bricks along row 31, the player starting at cell (4, 30) and gold at
# (30, 30), out of reach of the few steps taken here, so the level does not end.
{
    for ((g = 0; g < 16; g++)); do
        head -c 30 /dev/zero
        if [ "$g" = 2 ]; then printf '\x50'; elif [ "$g" = 15 ]; then printf '\x40'; else printf '\x00'; fi
        printf '\x11'
    done
} >"$out/run/maps.bin"
for ((place = 1; place <= 10; place++)); do
    user_record "Low$place" 0
done >"$out/user.before"
cp "$out/user.before" "$out/run/user.bin"
start_krambolt "$krambolt" "$out"

wait_for_game_window 20 "$out"
xdotool mousemove --window "$window" 256 264
xdotool windowfocus --sync "$window"
sleep 1
screenshot "$out/menu.png" "$window"
shot=$out/menu.png
expect_colour "$shot" 224 32 64 13 "$ink" "title KRAMBOLT"
expect_colour "$shot" 480 512 32 13 888888 "version v1.1"
for corner in "128 104" "376 104" "128 280" "376 280"; do
    expect_colour "$shot" ${corner% *} ${corner#* } 1 1 ffffff "corner of the high-score box"
done
expect_colour "$shot" 280 112 80 13 "$dim" "zero padding of the best score"
expect_colour "$shot" 280 256 80 13 "$dim" "zero padding of the lowest score"
expect_colour "$shot" 227 112 48 13 "$ink" "name of the best entry"
expect_colour "$shot" 168 298 80 13 "$ink" "Start game highlighted"
expect_no_colour "$shot" 168 298 80 13 "$dim" "Start game highlighted"
expect_colour "$shot" 168 312 40 13 "$dim" "Mode: not highlighted"
expect_colour "$shot" 208 312 48 13 770000 "Linear in dark red"
expect_colour "$shot" 168 328 32 13 "$dim" "Exit not highlighted"

# The menu under a loaded machine may see a held key once, twice or not at all, so the wanted
# item is reached by looking at the screen after each key.
item_rows=(298 312 328)
highlighted_item() {
    local item
    for item in 0 1 2; do
        if has_colour "$1" 168 "${item_rows[$item]}" 32 13 "$ink"; then
            echo "$item"
            return
        fi
    done
    echo none
}
select_item() {
    local tries current
    for ((tries = 0; tries < 10; tries++)); do
        screenshot "$out/select.png" "$window"
        current=$(highlighted_item "$out/select.png")
        [ "$current" != none ] || fail "no menu item highlighted; see $out/select.png"
        if [ "$current" = "$1" ]; then
            return 0
        elif [ "$current" -lt "$1" ]; then
            press Down 0.05
        else
            press Up 0.05
        fi
    done
    fail "cannot select menu item $1; see $out/select.png"
}

select_item 1
cp "$out/select.png" "$out/menu_mode.png"
shot=$out/menu_mode.png
expect_colour "$shot" 168 298 80 13 "$dim" "Start game no longer highlighted"
expect_colour "$shot" 168 312 40 13 "$ink" "Mode: highlighted"
expect_colour "$shot" 208 312 48 13 ff0000 "Linear in bright red"
select_item 0

# J starts the game after 500 ms; a J that the loaded machine let pass unseen is pressed again.
for ((tries = 0; tries < 3; tries++)); do
    press j 0.05
    sleep 1
    screenshot "$out/game_start.png" "$window"
    has_colour "$out/game_start.png" 168 298 80 13 "$ink" || break
done
shot=$out/game_start.png
expect_colour "$shot" 64 480 16 16 "$helmet" "player on its start cell"
expect_no_colour "$shot" 96 480 160 16 "$helmet" "player right of its start cell"

press Right 0.5
screenshot "$out/game_moved.png" "$window"
shot=$out/game_moved.png
expect_no_colour "$shot" 64 480 16 16 "$helmet" "player still on its start cell after Right"
expect_colour "$shot" 96 480 160 16 "$helmet" "player right of its start cell after Right"

press Escape 0.3
screenshot "$out/name_entry.png" "$window"
shot=$out/name_entry.png
expect_colour "$shot" 64 214 200 13 "$ink" "the place message"
expect_colour "$shot" 64 230 136 13 "$ink" "Enter your name :"
expect_colour "$shot" 64 256 8 13 ff5500 "cursor at the start of the empty name"
xdotool type --delay 150 Tester
sleep 0.5
screenshot "$out/name_typed.png" "$window"
shot=$out/name_typed.png
expect_colour "$shot" 112 256 8 13 ff5500 "cursor after six characters"
expect_no_colour "$shot" 64 256 48 13 ff5500 "cursor after six characters"
expect_colour "$shot" 64 256 48 13 "$ink" "the typed name"
press Return
sleep 0.5
screenshot "$out/menu_after.png" "$window"
# "Tester" ends at x 275 as "Low1" did, but reaches further left.
expect_colour "$out/menu_after.png" 227 112 16 13 "$ink" "new name in the top row"
expect_no_colour "$out/menu.png" 227 112 16 13 "$ink" "old name in the top row"
# "Low10", the oldest of the lowest, has gone; "Low9" in the bottom row is one character shorter.
expect_colour "$out/menu.png" 235 256 8 13 "$ink" "Low10 in the bottom row"
expect_no_colour "$out/menu_after.png" 235 256 8 13 "$ink" "Low10 gone from the bottom row"
expect_colour "$out/menu_after.png" 168 298 80 13 "$ink" "Start game highlighted after the game"

select_item 2
for ((tries = 0; tries < 3; tries++)); do
    press j 0.05
    ! wait_for 3 not_running || break
done
wait_for_exit 10
[ "$game_status" = 0 ] || fail "exit code $game_status, not 0; see $out"
{
    user_record Tester 0
    head -c 225 "$out/user.before"
} >"$out/user.expected"
cmp "$out/user.expected" "$out/run/user.bin" ||
    fail "user.bin does not hold Tester at place 1 above the old entries; see $out"
echo "menu, game, moves, name entry and Exit as expected; user.bin holds the new entry"
