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

expect_fatal_message "$out" "$message"
[ ! -e "$out/run/user.bin" ] || fail "user.bin was written"
echo "\"$message\" shown, exit code 1, no user.bin"
