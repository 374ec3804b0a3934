#!/usr/bin/env bash
# A start that cannot load "assets.dat" shows MESSAGE in a message box over the open window,
# ends with exit code 1 and writes no "user.bin".
# Without a fourth argument there is no "assets.dat"; with DAT_TOOL and PASSWORD, one holding a
# single data object is packed under PASSWORD; with "fifo" or "link-to-fifo", "assets.dat" is a
# FIFO without a writer, or a link to one, and the message must come within 3 s of the window.
# Usage (under an X server):
#   startup_message_test.sh KRAMBOLT ARTEFACT_DIR MESSAGE [DAT_TOOL PASSWORD | fifo | link-to-fifo]
source "$(dirname "$0")/lib.sh"
krambolt=$1 out=$2 message=$3 dat_tool=${4:-} password=${5:-}

fresh_artefacts "$out"
seconds=
case $dat_tool in
"") ;;
fifo)
    mkfifo "$out/run/assets.dat"
    seconds=3
    ;;
link-to-fifo)
    mkfifo "$out/fifo"
    ln -s ../fifo "$out/run/assets.dat"
    seconds=3
    ;;
*)
    printf 'not a game asset' >"$out/object.bin"
    (cd "$out/run" && "$dat_tool" -007 "$password" -a -t DATA assets.dat ../object.bin) \
        >"$out/dat.log" 2>&1 || fail "cannot pack assets.dat; see $out/dat.log"
    ;;
esac
start_krambolt "$krambolt" "$out"

expect_fatal_message "$out" "$message" $seconds
[ ! -e "$out/run/user.bin" ] || fail "user.bin was written"
echo "\"$message\" shown, exit code 1, no user.bin"
