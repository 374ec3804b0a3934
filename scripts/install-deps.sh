#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the tools need. Does nothing when
# all are there; otherwise installs the missing ones, through sudo unless it runs as root. When
# another installation (the system's automatic updates, say) holds the package manager's locks,
# it says so once and waits for them for a while, then stops with apt-get's own message.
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
apt_get=()
errors=

# run_apt_step DEADLINE ARGUMENTS...: runs one apt-get step until DEADLINE (seconds since the
# epoch) while another installation holds a lock that it needs. apt-get waits for the dpkg lock
# itself, with the time that is left, but not for the lists lock of update nor the archives lock
# of the downloads: a step that fails on one of those runs again after a pause. The first try
# waits for no lock, so that a held one is said once. apt-get's output shows as it comes, but
# for its errors about a held lock, which show only when the step ends with them.
run_apt_step() {
    local deadline=$1 timeout=0 lock status
    shift
    while :; do
        : >"$errors"
        status=0
        { "${apt_get[@]}" -o "DPkg::Lock::Timeout=$timeout" "$@" 2>&1 >&3 3>&- |
            hold_lock_errors 3>&-; } 3>&1 || status=${PIPESTATUS[0]}
        if [ "$status" -eq 0 ] || ! lock=$(held_lock "$errors") ||
            [ "$(date +%s)" -ge "$deadline" ]; then
            break
        fi
        say_waiting "$lock" "$deadline"
        sleep "$lock_retry_seconds"
        timeout=$((deadline - $(date +%s)))
        [ "$timeout" -ge 0 ] || timeout=0
    done
    cat "$errors" >&2
    return "$status"
}

# hold_lock_errors: passes apt-get's errors on to stderr line by line, but for those that tell of
# a held lock, which go to the file $errors.
hold_lock_errors() {
    local line
    while IFS= read -r line || [ -n "$line" ]; do
        case $line in
        "E: Could not get lock "* | "E: Unable to lock "* | "E: Unable to acquire the dpkg "*)
            printf '%s\n' "$line" >>"$errors"
            ;;
        *) printf '%s\n' "$line" >&2 ;;
        esac
    done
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
    apt_get=("${sudo[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get -qq)
    errors=$(mktemp)
    trap 'rm -f "$errors"' EXIT
    run_apt_step "$deadline" update || return
    run_apt_step "$deadline" install -y "${missing[@]}"
}

# Sourced by its test for the functions alone.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    main
fi
