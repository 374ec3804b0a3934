#!/usr/bin/env bash
# The whole of scripts/play.sh and scripts/test.sh in checkouts of their own, in a directory whose
# name needs quoting, whose install, build, tests and game are stand-ins that note who ran them.
#   unwritable: run by a user who cannot write the checkout, build/, run/ or the like, either
#     script stops with a sentence that says how to give the checkout back, and does nothing. The
#     command it gives is sudo's where there is sudo and su's where there is none, and run by a
#     shell it gives exactly that checkout to that user.
#   sudo (root only): through sudo root installs, then the caller builds and plays or tests, and
#     nothing in the checkout becomes root's; a checkout the caller cannot write stops either
#     script with a sentence before anything is installed; plain root (a root shell, CI) builds
#     and plays as root.
# Usage: checkout_user_test.sh SCRIPTS_DIR ARTEFACT_DIR unwritable|sudo
set -euo pipefail
scripts=$(cd "$1" && pwd) out=$(realpath -m "$2") cases=$3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if [ "$cases" = sudo ] && { [ "$(id -u)" -ne 0 ] || ! id nobody >/dev/null 2>&1; }; then
    echo "playing and testing through sudo needs root and the user nobody"
    exit 77
fi
rm -rf "$out"
mkdir -p "$out"
top=$(mktemp -d /tmp/krambolt-checkout-XXXXXX)
trap 'chmod -R u+w "$top"; rm -rf "$top"' EXIT
chmod 755 "$top"
cd "$top" # a working directory that nobody may enter too
scratch="$top/the player's checkouts"
mkdir -m 755 "$scratch"

# Tools on PATH for the scripts where they stop at once: with a sudo that is never run, or none.
mkdir -p "$top/bin" "$top/with-sudo" "$top/advice"
for tool in bash dirname id; do
    ln -s "$(command -v "$tool")" "$top/bin/$tool"
done
printf '#!/bin/bash\nexit 99\n' >"$top/with-sudo/sudo"
# What the advice runs: sudo and su run the command, chown notes its arguments.
cat >"$top/advice/sudo" <<'STUB'
#!/bin/bash
exec "$@"
STUB
cat >"$top/advice/su" <<'STUB'
#!/bin/bash
[ "$1 $2" = "- -c" ] && [ $# = 3 ] && exec bash -c "$3"
STUB
cat >"$top/advice/chown" <<STUB
#!/bin/bash
printf '%s\n' "\$@" >"$top/chowned"
STUB
chmod -R a+rX "$top/bin" "$top/with-sudo" "$top/advice"
chmod a+x "$top/with-sudo/sudo" "$top/advice/"*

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

# gives_back ENTRY ADVICE USER CHECKOUT: the advice, run by a shell, gives CHECKOUT to USER.
gives_back() {
    rm -f "$top/chowned"
    env PATH="$top/advice:$top/bin" bash -c "$2" || fail "$1: the advice $2 failed"
    [ "$(cat "$top/chowned" 2>/dev/null)" = "$(printf '%s\n' -R "$3:" "$4")" ] ||
        fail "$1: the advice $2 ran chown $(paste -sd ' ' "$top/chowned" 2>/dev/null)"
}

unwritable_checkout() {
    # Root runs the scripts as nobody, on a checkout of nobody's whose PATH is left to root;
    # anyone else on a checkout of their own with PATH made read-only.
    local runner switch=() entry script path status said advice sudo path_dirs
    runner=$(id -un)
    if [ "$(id -u)" -eq 0 ]; then
        runner=nobody
        switch=(runuser -u nobody --)
    fi
    for entry in play.sh: play.sh:build play.sh:run play.sh:run/user.bin test.sh: \
        test.sh:build test.sh:build-asan; do
        for sudo in sudo su; do
            IFS=: read -r script path <<<"$entry"
            fake_checkout "$scratch/${script%.sh}-${path//\//-} $sudo"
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
            path_dirs=$top/bin
            [ "$sudo" = su ] || path_dirs=$top/with-sudo:$path_dirs
            status=0
            "${switch[@]}" env PATH="$path_dirs" bash "$checkout/scripts/$script" >"$out/said" 2>&1 ||
                status=$?
            [ "$status" = 1 ] || fail "$entry, $sudo: exit $status: $(cat "$out/said")"
            said=$(cat "$out/said")
            advice=${said#"$runner cannot write $path. Give the checkout to $runner with \""}
            advice=${advice%"\", then run \"bash scripts/$script\" again."}
            if [ "$advice" = "$said" ] || [ "${advice#"$sudo "}" = "$advice" ]; then
                fail "$entry, $sudo: said $said"
            fi
            gives_back "$entry, $sudo" "$advice" "$runner" "$checkout"
            if [ -n "$(cat "$checkout".*.sh)" ] || [ -e "$checkout/build/data" ]; then
                fail "$entry, $sudo: installed, built or tested anyway"
            fi
        done
    done
}

# The log of a script started as root through sudo by nobody.
log_through_sudo() {
    SUDO_USER=nobody bash "$1/scripts/$2" >"$1.log" 2>&1
}

through_sudo() {
    local script status
    for script in play.sh test.sh; do
        fake_checkout "$scratch/${script%.sh} players"
        chown -R nobody: "$checkout"
        log_through_sudo "$checkout" "$script" || fail "$script through sudo: $(cat "$checkout.log")"
        grep -qF "Started through sudo: building and" "$checkout.log" ||
            fail "$script through sudo: said $(cat "$checkout.log")"
        [ "$(sort -u "$checkout.install-deps.sh")" = "$(printf 'nobody\nroot')" ] ||
            fail "$script through sudo: installed by $(cat "$checkout.install-deps.sh")"
        if [ "$script" = play.sh ]; then
            [ "$(cat "$checkout/run/played-by")" = nobody ] ||
                fail "through sudo: not played by nobody"
        else
            [ "$(sort -u "$checkout.run-tests.sh" "$checkout.fuzz.sh")" = nobody ] ||
                fail "test.sh through sudo: tested by $(cat "$checkout.run-tests.sh" "$checkout.fuzz.sh")"
        fi
        [ -z "$(find "$checkout" -user root)" ] ||
            fail "$script through sudo: root owns $(find "$checkout" -user root)"

        # A checkout of root's stops the script before anything is installed.
        fake_checkout "$scratch/${script%.sh} roots"
        status=0
        log_through_sudo "$checkout" "$script" || status=$?
        if [ "$status" != 1 ] || [ -e "$checkout/build" ] || [ -n "$(cat "$checkout".*.sh)" ]; then
            fail "root's checkout through $script: exit $status, installed, built or tested anyway"
        fi
        if ! grep -qF "nobody cannot write $checkout. Give the checkout to nobody with" \
            "$checkout.log" ||
            ! grep -qF "then run \"bash scripts/$script\" as nobody, without sudo." "$checkout.log"; then
            fail "root's checkout through $script: $(cat "$checkout.log")"
        fi
    done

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
