#!/usr/bin/env bash
# A start whose "maps.bin" is refused shows MESSAGE in a message box over the open window, ends
# with exit code 1 and leaves "user.bin" as it was. MAPS is the "maps.bin" given: "missing",
# "empty", or "all-maps" (256 records, each with a player start).
# Usage (under an X server): maps_message_test.sh KRAMBOLT DATA_DIR ARTEFACT_DIR MAPS MESSAGE
source "$(dirname "$0")/lib.sh"
krambolt=$1 data=$2 out=$3 maps=$4 message=$5

fresh_artefacts "$out"
cp "$data/assets.dat" "$out/run/"
case $maps in
missing) ;;
empty) : >"$out/run/maps.bin" ;;
all-maps) perl -e 'print "\x50" . "\0" x 511 for 1 .. 256' >"$out/run/maps.bin" ;;
*) fail "unknown maps.bin: $maps" ;;
esac
for ((place = 1; place <= 10; place++)); do
    user_record "Kept$place" $((1000 * (11 - place)))
done >"$out/user.before"
cp "$out/user.before" "$out/run/user.bin"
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
cmp "$out/user.before" "$out/run/user.bin" || fail "user.bin was changed"
echo "\"$message\" shown, exit code 1, user.bin untouched"
