#!/usr/bin/env bash
# Without an X display the game stops with a message and exit code 1 instead of crashing, and
# the message says which display it tried: none when DISPLAY is not set (CASE unset), or the one
# DISPLAY names when no X server answers there (CASE unreachable).
# Usage: no_display_test.sh KRAMBOLT ARTEFACT_DIR CASE
source "$(dirname "$0")/lib.sh"
krambolt=$1 out=$2 case=$3

# A display number that no X server on this machine uses: neither its socket nor its lock file.
unused_display() {
    local n
    for ((n = 7000; n < 7100; n++)); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            echo ":$n"
            return 0
        fi
    done
    fail "no unused display number"
}

case $case in
unset)
    display=(-u DISPLAY)
    reason='DISPLAY is not set, so there is no X display to open the window on.'
    ;;
unreachable)
    name=$(unused_display)
    display=("DISPLAY=$name")
    reason="The X display \"$name\" named in DISPLAY cannot be reached."
    ;;
*) fail "unknown case $case" ;;
esac

fresh_artefacts "$out"
status=0
(cd "$out/run" && env "${display[@]}" timeout 30 "$krambolt") >"$out/krambolt.log" 2>&1 ||
    status=$?
[ "$status" = 1 ] || fail "exit code $status, not 1; see $out/krambolt.log"
printf '%s\n' 'Cannot start the graphics system.' "$reason" >"$out/expected.log"
diff "$out/expected.log" "$out/krambolt.log" || fail "not the expected message; see $out"
[ ! -e "$out/run/user.bin" ] || fail "user.bin was written"
echo "stopped with: $(tr '\n' ' ' <"$out/krambolt.log")"
