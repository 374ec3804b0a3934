#!/usr/bin/env bash
# A start whose "maps.bin" is refused shows MESSAGE in a message box over the open window, ends
# with exit code 1 and leaves "user.bin" as it was. MAPS is the "maps.bin" given: "missing",
# "empty", "fifo" (a FIFO without a writer) or "all-maps" (256 records, each with a player start).
# Usage (under an X server): maps_message_test.sh KRAMBOLT DATA_DIR ARTEFACT_DIR MAPS MESSAGE
source "$(dirname "$0")/lib.sh"
krambolt=$1 data=$2 out=$3 maps=$4 message=$5

fresh_artefacts "$out"
cp "$data/assets.dat" "$out/run/"
case $maps in
missing) ;;
empty) : >"$out/run/maps.bin" ;;
fifo) mkfifo "$out/run/maps.bin" ;;
all-maps) perl -e 'print "\x50" . "\0" x 511 for 1 .. 256' >"$out/run/maps.bin" ;;
*) fail "unknown maps.bin: $maps" ;;
esac
for ((place = 1; place <= 10; place++)); do
    user_record "Kept$place" $((1000 * (11 - place)))
done >"$out/user.before"
cp "$out/user.before" "$out/run/user.bin"
start_krambolt "$krambolt" "$out"

expect_fatal_message "$out" "$message"
cmp "$out/user.before" "$out/run/user.bin" || fail "user.bin was changed"
echo "\"$message\" shown, exit code 1, user.bin untouched"
