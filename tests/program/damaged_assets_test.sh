#!/usr/bin/env bash
# The built "assets.dat" cut short at a spread of lengths, with one bit flipped in its object
# count, the length of its first object's name or either size of its first object, or made into
# one that Allegro's loader or the menu's first text would crash on (an object of a kind the game
# cannot load after its 18, also inside a datafile of its own, a font that is no font of one kind
# or a glyph too narrow or too wide to draw), or past a bound that keeps the start short (a bitmap
# of more than 64 MiB converted, a file of more than 64 MiB, a million properties, 65,535 ranges):
# each start shows "assets.dat is damaged: its objects do not match the game." over the open
# window within 3 s of its opening and ends with exit code 1, never with a signal, and writes no
# "user.bin".
# The damaged files are made by the DAMAGED_DATAFILES tool, one a case, named after the damage.
# Usage (under an X server):
#   damaged_assets_test.sh KRAMBOLT DATA_DIR ARTEFACT_DIR PASSWORD DAMAGED_DATAFILES
source "$(dirname "$0")/lib.sh"
krambolt=$1 data=$2 out=$3 password=$4 damaged_datafiles=$5
message="assets.dat is damaged: its objects do not match the game."

rm -rf "$out"
mkdir -p "$out/damaged"
"$damaged_datafiles" "$data/assets.dat" "$password" "$out/damaged" >"$out/damaged.log" 2>&1 ||
    fail "cannot make the damaged files; see $out/damaged.log"
for damaged in "$out/damaged"/*.dat; do
    [ -e "$damaged" ] || fail "no damaged files were made"
    case=$(basename "$damaged" .dat)
    dir="$out/$case"
    fresh_artefacts "$dir"
    cp "$damaged" "$dir/run/assets.dat"
    start_krambolt "$krambolt" "$dir"
    expect_fatal_message "$dir" "$message" 3
    [ ! -e "$dir/run/user.bin" ] || fail "$case: user.bin was written"
    echo "$case: \"$message\" shown, exit code 1"
done
