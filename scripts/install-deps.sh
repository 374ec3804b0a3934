#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the tools need. Does nothing when
# all are there; otherwise installs the missing ones, through sudo unless it runs as root. When
# another installation (the system's automatic updates, say) holds the package manager's locks,
# it waits for them for a while, then goes on.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    liballegro4-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
    clang libclang-rt-14-dev
    xvfb xauth xdotool x11-utils imagemagick strace
)
# apt-get's own lock timeout covers only the first two; "apt-get update" gives up at once on the
# lists lock, and a download at once on the archives lock.
package_locks=(
    /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock
    /var/lib/apt/lists/lock /var/cache/apt/archives/lock
)
lock_wait_seconds=600
said_waiting=

# lock_holder FILE: prints the process id that holds a lock on FILE ("-1" for a lock that
# belongs to no process); fails when no lock is held. /proc/locks names a file by its device
# and inode, and shows every kind of lock, whoever holds it.
lock_holder() {
    local id
    id=$(stat -c '%Hd %Ld %i' "$1" 2>/dev/null) || return 1
    # shellcheck disable=SC2086 # three numbers
    id=$(printf '%02x:%02x:%s' $id)
    awk -v id="$id" '{
            for (i = 2; i <= NF; i++) if ($i == id) { print $(i - 1); found = 1; exit }
        }
        END { exit !found }' /proc/locks 2>/dev/null
}

# wait_for_package_locks DEADLINE: returns once none of package_locks is held, or at DEADLINE
# (seconds since the epoch) whatever holds them; apt-get then says what is in its way. Says once
# in a run that it waits.
wait_for_package_locks() {
    local lock holder
    while :; do
        held_lock || return 0
        if [ -z "$said_waiting" ]; then
            echo "Another package installation holds $lock ($(process_name "$holder"));" \
                "waiting up to $(duration "$(seconds_left "$1")") for it to finish."
            said_waiting=1
        fi
        if [ "$(date +%s)" -ge "$1" ]; then
            echo "$lock is still held; trying anyway."
            return 0
        fi
        sleep 1
    done
}

# held_lock: sets lock and holder to the first of package_locks that is held and its holder;
# fails when none is.
held_lock() {
    for lock in "${package_locks[@]}"; do
        holder=$(lock_holder "$lock") && return 0
    done
    return 1
}

process_name() {
    local name
    if name=$(cat "/proc/$1/comm" 2>/dev/null); then
        echo "process $1, $name"
    else
        echo "process $1"
    fi
}

duration() {
    if [ "$1" -ge 120 ]; then
        echo "$(($1 / 60)) minutes"
    else
        echo "$1 seconds"
    fi
}

seconds_left() {
    local left=$(($1 - $(date +%s)))
    echo $((left > 0 ? left : 0))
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
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    wait_for_package_locks "$deadline"
    "${sudo[@]}" apt-get update -qq
    wait_for_package_locks "$deadline"
    # The timeout closes the gap between the wait and apt-get taking the dpkg locks itself.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        -o "DPkg::Lock::Timeout=$(seconds_left "$deadline")" "${missing[@]}"
}

# Sourced by its test for the functions alone.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    main
fi
