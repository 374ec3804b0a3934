#!/usr/bin/env bash
# The install step's wait for the package manager's locks, on lock files of its own in a scratch
# directory (the machine's real locks are never touched): no wait while nothing holds them, a
# wait that ends when the holder lets go, and one that gives up at its deadline. Each wait says
# once that it waits. Locks are held as dpkg and apt hold theirs (fcntl) and with flock(1).
# Usage: install_deps_lock_test.sh SCRIPTS_DIR ARTEFACT_DIR
set -euo pipefail
scripts=$1 out=$2
source "$scripts/install-deps.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$out"
mkdir -p "$out"
package_locks=("$out/lock-frontend" "$out/lock" "$out/lists-lock")
holders=()
trap 'kill "${holders[@]}" 2>/dev/null || true' EXIT

# hold KIND FILE SECONDS: holds a lock on FILE in the background; returns once it is held.
hold() {
    case $1 in
    fcntl)
        perl -MFcntl -e 'open(my $f, ">>", $ARGV[0]) or die "$!";
            my $whole_file = pack("s s x4 q q l x4", F_WRLCK, 0, 0, 0, 0);
            fcntl($f, F_SETLKW, $whole_file) or die "$!";
            sleep $ARGV[1]' "$2" "$3" &
        ;;
    flock) (exec 9>>"$2" && flock 9 && exec sleep "$3") & ;;
    esac
    holders+=($!)
    local i
    for ((i = 0; i < 50; i++)); do
        lock_holder "$2" >/dev/null && return 0
        sleep 0.1
    done
    fail "$1 lock on $2 not seen as held"
}

# waits NAME DEADLINE_SECONDS: runs the wait with a fresh "said" mark; sets took and log.
waits() {
    said_waiting=
    local start=$SECONDS
    wait_for_package_locks $(($(date +%s) + $2)) >"$out/$1.log"
    took=$((SECONDS - start))
    log=$(cat "$out/$1.log")
}

expect_said_once() {
    [ "$(grep -c '^Another package installation holds ' <<<"$log")" = 1 ] ||
        fail "$1: not said exactly once that it waits: $log"
    grep -qF "holds $2 (process " <<<"$log" || fail "$1: does not name $2: $log"
}

waits free 10
[ "$took" -le 1 ] && [ -z "$log" ] || fail "free locks: waited $took s, said: $log"

for kind in fcntl flock; do
    hold "$kind" "$out/lists-lock" 3
    waits "${kind}_released" 30
    [ "$took" -ge 1 ] && [ "$took" -le 10 ] || fail "$kind released after 3 s: waited $took s"
    expect_said_once "$kind released" "$out/lists-lock"
    ! grep -q 'still held' <<<"$log" || fail "$kind released: gave up: $log"
done

hold fcntl "$out/lock-frontend" 60
waits deadline 3
[ "$took" -ge 2 ] && [ "$took" -le 8 ] || fail "deadline of 3 s: waited $took s"
expect_said_once deadline "$out/lock-frontend"
grep -qxF "$out/lock-frontend is still held; trying anyway." <<<"$log" ||
    fail "deadline: does not say it goes on: $log"
echo "waits for held locks, says so once, gives up at the deadline"
