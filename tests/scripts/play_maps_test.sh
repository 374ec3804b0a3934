#!/usr/bin/env bash
# scripts/play.sh's placing of the built files into run/, without the build and the game: the
# built "maps.bin" goes in when run/ has none or still holds the copy the script put there last;
# a "maps.bin" that the player changed or put there stays, and the script says so once. Then
# which user the whole script builds and plays as when it runs as root.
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

# The whole script in a checkout of its own whose install, build and game are stand-ins that
# note who ran them. As root through sudo the caller builds and plays, and nothing in the checkout
# becomes root's; a checkout the caller cannot write stops it with a sentence; plain root (a root
# shell, CI) builds and plays as root.
fake_checkout() {
    local checkout=$1
    rm -rf "$checkout"
    mkdir -p "$checkout/scripts"
    cp "$scripts/play.sh" "$checkout/scripts/"
    # Outside the checkout, which the stand-in must not give to root.
    : >"$checkout.installed-by"
    chmod 666 "$checkout.installed-by"
    printf '#!/bin/bash\nid -un >>"%s.installed-by"\n' "$checkout" >"$checkout/scripts/install-deps.sh"
    cat >"$checkout/scripts/build.sh" <<'STUB'
#!/bin/bash
set -e
mkdir -p "$1/data" "$1/game"
printf 'assets' >"$1/data/assets.dat"
printf 'maps' >"$1/data/maps.bin"
printf '#!/bin/bash\nid -un >played-by\n' >"$1/game/krambolt"
chmod +x "$1/game/krambolt"
STUB
    chmod -R a+rX "$checkout"
}

if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
    scratch=$(mktemp -d /tmp/krambolt-play-XXXXXX)
    trap 'rm -rf "$scratch"' EXIT
    chmod 755 "$scratch"
    cd "$scratch" # a working directory that nobody may enter too

    fake_checkout "$scratch/players"
    chown -R nobody: "$scratch/players"
    SUDO_USER=nobody bash "$scratch/players/scripts/play.sh" >"$out/sudo.log" 2>&1 ||
        fail "through sudo: $(cat "$out/sudo.log")"
    [ "$(cat "$scratch/players/run/played-by")" = nobody ] || fail "through sudo: not played by nobody"
    [ "$(sort -u "$scratch/players.installed-by")" = "$(printf 'nobody\nroot')" ] ||
        fail "through sudo: installed by $(cat "$scratch/players.installed-by")"
    [ -z "$(find "$scratch/players" -user root)" ] || fail "through sudo: root owns $(find "$scratch/players" -user root)"

    fake_checkout "$scratch/roots"
    status=0
    SUDO_USER=nobody bash "$scratch/roots/scripts/play.sh" >"$out/sudo_root_checkout.log" 2>&1 ||
        status=$?
    [ "$status" = 1 ] && [ ! -e "$scratch/roots/build" ] ||
        fail "root's checkout through sudo: exit $status, built anyway"
    grep -qF "nobody cannot write $scratch/roots. Give the checkout to nobody with" \
        "$out/sudo_root_checkout.log" || fail "root's checkout through sudo: $(cat "$out/sudo_root_checkout.log")"

    fake_checkout "$scratch/plain"
    (unset SUDO_USER && bash "$scratch/plain/scripts/play.sh") >"$out/root.log" 2>&1 ||
        fail "plain root: $(cat "$out/root.log")"
    [ "$(cat "$scratch/plain/run/played-by")" = root ] || fail "plain root: not played by root"
else
    echo "not root: the runs through sudo are not tried"
fi
echo "run/maps.bin replaced only while it is the placed copy; through sudo the caller plays"
