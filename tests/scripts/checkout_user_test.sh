#!/usr/bin/env bash
# The whole of scripts/play.sh and scripts/test.sh in checkouts of their own whose install,
# build, tests and game are stand-ins that note who ran them.
#   unwritable: run by a user who cannot write the checkout, build/, run/ or the like, either
#     script stops with a sentence that says how to give the checkout back, and does nothing.
#   sudo (root only): through sudo the caller builds and plays, and nothing in the checkout
#     becomes root's; a checkout the caller cannot write stops it with a sentence; plain root (a
#     root shell, CI) builds and plays as root.
# Usage: checkout_user_test.sh SCRIPTS_DIR ARTEFACT_DIR unwritable|sudo
set -euo pipefail
scripts=$(cd "$1" && pwd) out=$(realpath -m "$2") cases=$3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if [ "$cases" = sudo ] && { [ "$(id -u)" -ne 0 ] || ! id nobody >/dev/null 2>&1; }; then
    echo "playing through sudo needs root and the user nobody"
    exit 77
fi
rm -rf "$out"
mkdir -p "$out"
scratch=$(mktemp -d /tmp/krambolt-checkout-XXXXXX)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
cd "$scratch" # a working directory that nobody may enter too

# stand_in SCRIPT: a script of the checkout that notes who ran it.
stand_in() {
    printf '#!/bin/bash\nid -un >>"%s.%s"\n' "$checkout" "$1" >"$checkout/scripts/$1"
}

fake_checkout() {
    checkout=$1
    rm -rf "$checkout"
    mkdir -p "$checkout/scripts"
    cp "$scripts/play.sh" "$scripts/test.sh" "$scripts/require-writable.sh" "$checkout/scripts/"
    local script
    for script in install-deps.sh run-tests.sh fuzz.sh; do
        stand_in "$script"
        # Outside the checkout, which the stand-in must not give to root.
        : >"$checkout.$script"
        chmod 666 "$checkout.$script"
    done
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

unwritable_checkout() {
    # Root runs the scripts as nobody, on a checkout of nobody's whose PATH is left to root;
    # anyone else on a checkout of their own with PATH made read-only.
    local runner switch=() entry script path status said
    runner=$(id -un)
    if [ "$(id -u)" -eq 0 ]; then
        runner=nobody
        switch=(runuser -u nobody --)
    fi
    for entry in play.sh: play.sh:build play.sh:run play.sh:run/user.bin test.sh: \
        test.sh:build test.sh:build-asan; do
        IFS=: read -r script path <<<"$entry"
        fake_checkout "$scratch/${script%.sh}-${path//\//-}"
        path=$(realpath -m "$checkout/$path")
        mkdir -p "$checkout/run"
        if [ "${path##*/}" = user.bin ]; then
            : >"$path"
        else
            mkdir -p "$path"
        fi
        if [ ${#switch[@]} -gt 0 ]; then
            chown -R nobody: "$checkout"
            chown root: "$path"
        fi
        chmod a-w "$path"
        status=0
        "${switch[@]}" bash "$checkout/scripts/$script" >"$out/said" 2>&1 || status=$?
        [ "$status" = 1 ] || fail "$entry: exit $status: $(cat "$out/said")"
        said="^$runner cannot write $path\. Give the checkout to $runner with"
        said+=" \"(sudo |su - -c ')chown -R $runner: $checkout'?\","
        said+=" then run \"bash scripts/$script\" again\.\$"
        [ "$(wc -l <"$out/said")" = 1 ] && grep -qE "$said" "$out/said" ||
            fail "$entry: said $(cat "$out/said")"
        [ -z "$(cat "$checkout".*.sh)" ] && [ ! -e "$checkout/build/data" ] ||
            fail "$entry: installed, built or tested anyway"
    done
}

through_sudo() {
    fake_checkout "$scratch/players"
    chown -R nobody: "$scratch/players"
    SUDO_USER=nobody bash "$scratch/players/scripts/play.sh" >"$out/sudo.log" 2>&1 ||
        fail "through sudo: $(cat "$out/sudo.log")"
    [ "$(cat "$scratch/players/run/played-by")" = nobody ] || fail "through sudo: not played by nobody"
    [ "$(sort -u "$scratch/players.install-deps.sh")" = "$(printf 'nobody\nroot')" ] ||
        fail "through sudo: installed by $(cat "$scratch/players.install-deps.sh")"
    [ -z "$(find "$scratch/players" -user root)" ] || fail "through sudo: root owns $(find "$scratch/players" -user root)"

    fake_checkout "$scratch/roots"
    local status=0
    SUDO_USER=nobody bash "$scratch/roots/scripts/play.sh" >"$out/sudo_root_checkout.log" 2>&1 ||
        status=$?
    [ "$status" = 1 ] && [ ! -e "$scratch/roots/build" ] ||
        fail "root's checkout through sudo: exit $status, built anyway"
    grep -qF "nobody cannot write $scratch/roots. Give the checkout to nobody with" \
        "$out/sudo_root_checkout.log" || fail "root's checkout through sudo: $(cat "$out/sudo_root_checkout.log")"
    grep -qF 'then run "bash scripts/play.sh" as nobody, without sudo.' \
        "$out/sudo_root_checkout.log" || fail "root's checkout through sudo: $(cat "$out/sudo_root_checkout.log")"

    fake_checkout "$scratch/plain"
    (unset SUDO_USER && bash "$scratch/plain/scripts/play.sh") >"$out/root.log" 2>&1 ||
        fail "plain root: $(cat "$out/root.log")"
    [ "$(cat "$scratch/plain/run/played-by")" = root ] || fail "plain root: not played by root"
}

case $cases in
unwritable) unwritable_checkout ;;
sudo) through_sudo ;;
esac
echo "$cases: passed"
