# Shared by the tests that run the plinder program: start it, find its dialog, reach its controls
# by their place in the dialog, and read painted cells from screenshots. Builds on the program
# tests' helpers (bounded waits, artefacts, screenshots).
source "$(dirname "${BASH_SOURCE[0]}")/../program/lib.sh"

# The dialog's client area is 482 x 306 pixels below its menu bar; the map view's 256 x 256
# pixels start at (24, 24) in it, eight pixels a cell.
readonly client_width=482 client_height=306
readonly view_left=24 view_top=24
# The arrows of a spinner fill the right 17 pixels of its box: the upper half steps up.
readonly arrows_x=378 map_up_y=14 map_down_y=25 tile_up_y=43 tile_down_y=54
readonly clear_x=337 clear_y=283
readonly map_box_x=355 map_box_y=20

# start_plinder PROGRAM DIR: starts the editor in DIR/run, output to DIR/plinder.log; sets
# editor_pid. The editor is stopped when the test ends, however it ends.
start_plinder() {
    wait_for_display
    (cd "$2/run" && exec "$1") >"$2/plinder.log" 2>&1 &
    editor_pid=$!
    trap stop_programs EXIT
}

# open_fresh_editor PROGRAM DIR: fresh artefacts in DIR, the editor started there and its
# dialog found, with the pointer over it and the keyboard focus in it (focus follows the pointer
# on a bare X server).
open_fresh_editor() {
    fresh_artefacts "$2"
    start_plinder "$1" "$2"
    if ! wait_for 60 find_dialog; then
        screenshot "$2/screen.png"
        report_editor_log "$2"
        fail "no window captioned 'Plinder - untitled.bin'; see $2"
    fi
    xwininfo -id "$dialog" >"$2/dialog.txt"
    point_at 200 290
    xdotool windowfocus --sync "$dialog"
}

# report_editor_log DIR: the editor's output on stderr, so that a test run's output holds it
# when the artefacts are gone.
report_editor_log() {
    echo "--- $1/plinder.log:" >&2
    tail -n 200 "$1/plinder.log" >&2 2>/dev/null || true
}

# expect_no_sanitizer_report: the editor's output holds no report of a sanitizer.
expect_no_sanitizer_report() {
    if grep -q Sanitizer "$out/plinder.log"; then
        report_editor_log "$out"
        fail "sanitizer report; see $out/plinder.log"
    fi
}

stop_programs() {
    stop_process "${editor_pid:-}"
    stop_process "${game_pid:-}"
}

stop_process() {
    local pid=$1
    [ -n "$pid" ] || return 0
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        local i
        for ((i = 0; i < 50; i++)); do
            kill -0 "$pid" 2>/dev/null || return 0
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    fi
}

# viewable_window_named NAME: sets found to a mapped window of the editor whose name is NAME.
viewable_window_named() {
    local window
    window=$(first_viewable_named "$1" < <(editor_windows)) || return 1
    found=$window
}

editor_windows() {
    xdotool search --pid "$editor_pid" --name . 2>/dev/null
}

# find_dialog: sets dialog to the editor's main window once it is shown with its first caption,
# and the origin of its client area on the screen (client_x, client_y).
find_dialog() {
    viewable_window_named "Plinder - untitled.bin" || return 1
    dialog=$found
    local info
    info=$(xwininfo -id "$dialog")
    local x y width height
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    client_x=$((x + width - client_width))
    client_y=$((y + height - client_height))
}

caption() {
    xdotool getwindowname "$dialog"
}

# expect_caption TEXT: the dialog's caption becomes TEXT within 5 s.
expect_caption() {
    caption_is() { [ "$(caption)" = "$1" ]; }
    wait_for 5 caption_is "$1" || fail "caption is '$(caption)', not '$1'"
}

# point_at X Y: moves the pointer to (X, Y) of the dialog's client area.
point_at() {
    xdotool mousemove $((client_x + $1)) $((client_y + $2))
    sleep 0.1
}

click_at() {
    point_at "$1" "$2"
    xdotool click 1
    sleep 0.3
}

# The middle of cell (X, Y) of the view, in client pixels.
cell_x() { echo $((view_left + $1 * 8 + 3)); }
cell_y() { echo $((view_top + $1 * 8 + 3)); }

# paint BUTTON X Y: presses BUTTON over cell (X, Y), moves within the cell and releases: the
# movement paints. The press and release alone paint nothing.
paint() {
    point_at "$(cell_x "$2")" "$(cell_y "$3")"
    xdotool mousedown "$1"
    sleep 0.1
    point_at $(($(cell_x "$2") + 2)) $(($(cell_y "$3") + 2))
    xdotool mouseup "$1"
    sleep 0.2
}

# shoot NAME: a screenshot of the whole screen as DIR/NAME.png (the dialog has no frame of its
# own, so its client area lies at client_x, client_y).
shoot() {
    screenshot "$out/$1.png"
}

# pixel NAME X Y: the colour RRGGBB at client pixel (X, Y) of screenshot NAME.
pixel() {
    convert "$out/$1.png" -format "%[hex:p{$((client_x + $2)),$((client_y + $3))}]" info: | cut -c1-6
}

# expect_cells NAME "X Y RRGGBB"...: each cell's inside has its colour in a fresh screenshot.
expect_cells() {
    local name=$1
    shift
    sleep 0.3
    shoot "$name"
    local cell x y colour format=""
    for cell in "$@"; do
        read -r x y colour <<<"$cell"
        format+="%[hex:p{$((client_x + $(cell_x "$x"))),$((client_y + $(cell_y "$y")))}] "
    done
    local actual
    read -r -a actual <<<"$(convert "$out/$name.png" -format "$format" info:)"
    local i=0
    for cell in "$@"; do
        read -r x y colour <<<"$cell"
        [ "${actual[i]:0:6}" = "$colour" ] ||
            fail "$name: cell ($x, $y) is ${actual[i]:0:6}, not $colour; see $out/$name.png"
        i=$((i + 1))
    done
}

# crop NAME LEFT TOP WIDTH HEIGHT OUTPUT: a region of screenshot NAME, in client pixels.
crop() {
    convert "$out/$1.png" -crop "$4x$5+$((client_x + $2))+$((client_y + $3))" +repage "$out/$6.png"
}

# same_image A B: the two images hold the same pixels.
same_image() {
    [ "$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1)" = 0 ]
}

# stroke BUTTON Y X0 X1: paints cells X0..X1 of row Y in one movement with BUTTON held.
stroke() {
    local x
    point_at "$(cell_x "$3")" "$(cell_y "$2")"
    xdotool mousedown "$1"
    sleep 0.1
    for ((x = $3; x <= $4; x++)); do
        point_at $(($(cell_x "$x") + 1)) $(($(cell_y "$2") + 1))
    done
    xdotool mouseup "$1"
    sleep 0.2
}

# menu_command N: opens "File" in the menu bar above the client area and takes its Nth command
# ("New" 1, "Load" 2, "Save" 3, "Quit" 4; the arrow keys pass over the separators).
menu_command() {
    click_at 18 -10
    local i
    for ((i = 0; i < $1; i++)); do
        xdotool key Down
        sleep 0.1
    done
    xdotool key Return
    sleep 0.3
}

# find_other_window: sets found to a shown window of the editor other than its dialog.
find_other_window() {
    local candidate
    for candidate in $(editor_windows); do
        if [ "$candidate" != "$dialog" ] && is_viewable "$candidate"; then
            found=$candidate
            return 0
        fi
    done
    return 1
}

no_other_window() { ! find_other_window; }

# answer_file_dialog NAME PATH: in the file dialog that the last command opened, types PATH into
# its file name box and presses Enter; fails unless the dialog closes.
answer_file_dialog() {
    if ! wait_for 20 find_other_window; then
        shoot "$1"
        fail "no file dialog opened; see $out/$1.png"
    fi
    local window=$found
    xwininfo -id "$window" >"$out/$1.txt"
    echo "file dialog: '$(xdotool getwindowname "$window")'" >>"$out/$1.txt"
    local x y
    x=$(awk '/Absolute upper-left X:/ {print $4}' "$out/$1.txt")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' "$out/$1.txt")
    xdotool mousemove $((x + 40)) $((y + 40))
    xdotool windowfocus --sync "$window"
    sleep 0.5
    shoot "$1"
    xdotool type --delay 20 "$2"
    sleep 0.5
    shoot "$1_typed"
    xdotool key Return
    # A completion list that is open takes the first Enter.
    if ! wait_for 5 no_other_window; then
        xdotool key Return
    fi
    wait_for 10 no_other_window || fail "the file dialog stayed open; see $out/$1_typed.png"
    point_at 200 290
    xdotool windowfocus --sync "$dialog"
}

# answer_question NAME: presses Enter in the message box that the last command opened: OK.
answer_question() {
    if ! wait_for 20 find_other_window; then
        shoot "$1"
        fail "no message box opened; see $out/$1.png"
    fi
    local window=$found
    echo "message box: '$(xdotool getwindowname "$window")'" >"$out/$1.txt"
    xdotool windowfocus --sync "$window"
    sleep 0.3
    shoot "$1"
    xdotool key Return
    wait_for 10 no_other_window || fail "the message box stayed open; see $out/$1.png"
    point_at 200 290
    xdotool windowfocus --sync "$dialog"
}

# byte_at FILE OFFSET: the byte as two lower-case hex digits.
byte_at() {
    od -An -tx1 -v -j "$2" -N 1 "$1" | tr -d ' \n'
}
