#!/usr/bin/env bash
# Without an X display the game stops with a message and exit code 1 instead of crashing.
# Usage: no_display_test.sh KRAMBOLT ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
krambolt=$1 out=$2

fresh_artefacts "$out"
status=0
(cd "$out/run" && env -u DISPLAY timeout 30 "$krambolt") >"$out/krambolt.log" 2>&1 || status=$?
[ "$status" = 1 ] || fail "exit code $status, not 1; see $out/krambolt.log"
grep -q '^Cannot ' "$out/krambolt.log" || fail "no message; see $out/krambolt.log"
[ ! -e "$out/run/user.bin" ] || fail "user.bin was written"
echo "stopped with: $(head -n 1 "$out/krambolt.log")"
