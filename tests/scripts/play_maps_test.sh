#!/usr/bin/env bash
# scripts/play.sh's placing of the built files into run/, without the build and the game: the
# built "maps.bin" goes in when run/ has none or still holds the copy the script put there last;
# a "maps.bin" that the player changed or put there stays, and the script says so once.
# Usage: play_maps_test.sh SCRIPTS_DIR ARTEFACT_DIR
set -euo pipefail
scripts=$(cd "$1" && pwd) out=$(realpath -m "$2")
source "$scripts/play.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$out"
mkdir -p "$out/build1" "$out/build2"
printf 'assets 1' >"$out/build1/assets.dat"
printf 'shipped maps 1' >"$out/build1/maps.bin"
printf 'assets 2' >"$out/build2/assets.dat"
printf 'shipped maps 2' >"$out/build2/maps.bin"
kept_message='^run/ plays your own maps.bin .* delete run/maps.bin and start scripts/play.sh again\.$'

# Each case: what run/ holds before the new build is placed, and what its maps.bin then holds.
fresh() { :; }
placed_by_an_earlier_run() { place_game_files "$out/build1" "$run" >/dev/null; }
changed_by_the_player() {
    placed_by_an_earlier_run
    printf 'my maps' >"$run/maps.bin"
}
put_there_by_the_player() { printf 'my maps' >"$run/maps.bin"; }
unrecorded_copy_of_this_build() { cp "$out/build2/maps.bin" "$run/"; }
link_put_there_by_the_player() {
    printf 'my maps' >"$out/elsewhere.bin"
    ln -s "$out/elsewhere.bin" "$run/maps.bin"
}
saved_over_by_the_player_as_the_old_build() {
    placed_by_an_earlier_run
    place_game_files "$out/build2" "$run" >/dev/null
    cp "$out/build1/maps.bin" "$run/maps.bin"
}

cases=(
    "fresh:shipped maps 2:replaced"
    "placed_by_an_earlier_run:shipped maps 2:replaced"
    "changed_by_the_player:my maps:kept"
    "put_there_by_the_player:my maps:kept"
    "unrecorded_copy_of_this_build:shipped maps 2:replaced"
    "link_put_there_by_the_player:my maps:kept"
    "saved_over_by_the_player_as_the_old_build:shipped maps 1:kept"
)
for entry in "${cases[@]}"; do
    IFS=: read -r before maps outcome <<<"$entry"
    run=$out/$before/run
    mkdir -p "$run"
    "$before"
    place_game_files "$out/build2" "$run" >"$out/$before/said.txt"
    [ "$(cat "$run/maps.bin")" = "$maps" ] || fail "$before: maps.bin holds $(cat "$run/maps.bin")"
    [ "$(cat "$run/assets.dat")" = "assets 2" ] || fail "$before: assets.dat not the new build's"
    [ ! -e "$run/maps.bin.new" ] || fail "$before: maps.bin.new left behind"
    case $outcome in
    replaced)
        [ ! -s "$out/$before/said.txt" ] || fail "$before: said $(cat "$out/$before/said.txt")"
        # The next build replaces this copy in turn.
        place_game_files "$out/build1" "$run" >/dev/null
        [ "$(cat "$run/maps.bin")" = "shipped maps 1" ] || fail "$before: copy not replaced later"
        ;;
    kept)
        [ "$(wc -l <"$out/$before/said.txt")" = 1 ] && grep -q "$kept_message" "$out/$before/said.txt" ||
            fail "$before: not said once that the player's maps are kept: $(cat "$out/$before/said.txt")"
        # Deleting it, as the message says, brings the shipped maps back.
        rm "$run/maps.bin"
        place_game_files "$out/build2" "$run" >/dev/null
        [ "$(cat "$run/maps.bin")" = "shipped maps 2" ] || fail "$before: not back after deleting"
        ;;
    esac
done

echo "run/maps.bin replaced only while it is the placed copy, a player's own one kept"
