#!/usr/bin/env bash
# A start that cannot load "assets.dat" shows MESSAGE in a message box over the open window,
# ends with exit code 1 and writes no "user.bin".
# Without DAT_TOOL there is no "assets.dat"; with it, one holding a single data object is
# packed under PASSWORD.
# Usage (under an X server): startup_message_test.sh KRAMBOLT ARTEFACT_DIR MESSAGE [DAT_TOOL PASSWORD]
source "$(dirname "$0")/lib.sh"
krambolt=$1 out=$2 message=$3 dat_tool=${4:-} password=${5:-}

fresh_artefacts "$out"
if [ -n "$dat_tool" ]; then
    printf 'not a game asset' >"$out/object.bin"
    (cd "$out/run" && "$dat_tool" -007 "$password" -a -t DATA assets.dat ../object.bin) \
        >"$out/dat.log" 2>&1 || fail "cannot pack assets.dat; see $out/dat.log"
fi
start_krambolt "$krambolt" "$out"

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
[ ! -e "$out/run/user.bin" ] || fail "user.bin was written"
echo "\"$message\" shown, exit code 1, no user.bin"
