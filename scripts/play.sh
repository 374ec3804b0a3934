#!/usr/bin/env bash
# Sets up a fresh machine, builds the game, its data and the editor (not the tests) and starts
# krambolt in run/, which keeps "user.bin" across rebuilds, and a "maps.bin" that the player
# made, too.
# Run it as the player. Started through sudo, it installs the packages as root, then builds and
# plays as the user who called sudo, so that nothing in the checkout becomes root's.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/require-writable.sh"

# place_game_files DATA_DIR RUN_DIR: copies the built "assets.dat" into RUN_DIR, and the built
# "maps.bin" too unless the one there is the player's: one that differs both from the copy this
# script placed last (its checksum is kept in RUN_DIR/maps.bin.sha256) and from the new build.
place_game_files() {
    local data=$1 run=$2
    mkdir -p "$run"
    cp "$data/assets.dat" "$run/"
    if players_maps "$data" "$run"; then
        echo "run/ plays your own maps.bin (changed or put there by you, not the shipped" \
            "levels). To play the shipped levels again, delete run/maps.bin and start" \
            "scripts/play.sh again."
        return 0
    fi
    # A complete new copy takes the place of the old one, never a half-written one.
    cp "$data/maps.bin" "$run/maps.bin.new"
    mv -f "$run/maps.bin.new" "$run/maps.bin"
    checksum "$run/maps.bin" >"$run/maps.bin.sha256"
}

players_maps() {
    local data=$1 run=$2 current
    [ ! -L "$run/maps.bin" ] || return 0 # a link is always the player's
    [ -e "$run/maps.bin" ] || return 1
    current=$(checksum "$run/maps.bin")
    [ "$current" != "$(placed_checksum "$run")" ] && [ "$current" != "$(checksum "$data/maps.bin")" ]
}

checksum() {
    sha256sum <"$1" 2>/dev/null | cut -d ' ' -f 1
}

placed_checksum() {
    cat "$1/maps.bin.sha256" 2>/dev/null || true
}

# What the build, the game and the high scores write, and what playing and editing need built.
player_paths=("$root" "$root/build" "$root/run" "$root/run/user.bin")
play_targets=(krambolt assets_dat maps_bin plinder)

main() {
    local caller
    if caller=$(sudo_caller); then
        require_writable_by "$caller" play.sh "${player_paths[@]}"
        bash "$root/scripts/install-deps.sh"
        echo "Started through sudo: building and playing as $caller, so that build/ and run/" \
            "stay $caller's."
        exec runuser -u "$caller" -- bash "$root/scripts/play.sh"
    fi
    require_writable_by "$(id -un)" play.sh "${player_paths[@]}"
    bash "$root/scripts/install-deps.sh"
    bash "$root/scripts/build.sh" "$root/build" --target "${play_targets[@]}"
    place_game_files "$root/build/data" "$root/run"
    cd "$root/run"
    exec "$root/build/game/krambolt"
}

# Sourced by its test for the functions alone.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    main
fi
