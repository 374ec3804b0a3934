#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the tools need. Does nothing when
# all are there; otherwise installs the missing ones, through sudo unless it runs as root. When
# another installation (the system's automatic updates, say) holds the package manager's locks,
# it waits for them for a while, then stops with apt-get's own message.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    liballegro4-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
    clang libclang-rt-14-dev
    xvfb xauth xdotool x11-utils imagemagick strace
)
lock_wait_seconds=600
lock_retry_seconds=2
said_waiting=

# run_apt_step DEADLINE COMMAND...: runs one apt-get step, again and again while it fails on a
# lock that another installation holds, up to DEADLINE (seconds since the epoch). apt-get's
# errors are shown once the step is done with: they tell the lock apart from other failures.
run_apt_step() {
    local deadline=$1 errors lock status
    shift
    errors=$(mktemp)
    while :; do
        status=0
        "$@" 2>"$errors" || status=$?
        if [ "$status" -eq 0 ] || ! lock=$(held_lock "$errors") ||
            [ "$(date +%s)" -ge "$deadline" ]; then
            break
        fi
        say_waiting "$lock" "$deadline"
        sleep "$lock_retry_seconds"
    done
    cat "$errors" >&2
    rm -f "$errors"
    return "$status"
}

# held_lock ERRORS: the lock that apt-get's errors name as held by another process, with that
# process where apt-get knows it; fails for errors of any other kind.
held_lock() {
    local named='^E: Could not get lock \(.*\)\. It is held by process \([0-9]*\) (\(.*\))$'
    local unnamed='^E: Could not get lock \([^ ]*\) - .*$'
    local locks
    locks=$(sed -n -e "s/$named/\1 (process \2, \3)/p" -e "s/$unnamed/\1/p" "$1")
    [ -n "$locks" ] && echo "${locks%%$'\n'*}"
}

say_waiting() {
    [ -z "$said_waiting" ] || return 0
    echo "Another package installation holds $1; waiting up to" \
        "$(duration "$(($2 - $(date +%s)))") for it to finish."
    said_waiting=1
}

duration() {
    if [ "$1" -ge 120 ]; then
        echo "$(($1 / 60)) minutes"
    else
        echo "$1 seconds"
    fi
}

main() {
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    local sudo=() deadline=$(($(date +%s) + lock_wait_seconds))
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "The packages ${missing[*]} are missing, and there is no sudo to install them" \
                "with: install them as root, for example with" \
                "su - -c \"apt-get update && apt-get install ${missing[*]}\", then start this" \
                "again." >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    # In English, so that a held lock is told from other failures whatever the user's language.
    local apt_get=("${sudo[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get -qq)
    run_apt_step "$deadline" "${apt_get[@]}" update || return
    run_apt_step "$deadline" "${apt_get[@]}" install -y "${missing[@]}"
}

# Sourced by its test for the functions alone.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    main
fi
