#!/usr/bin/env bash
# The install step's flow with stand-ins for dpkg-query, apt-get, sudo and id on PATH (the
# machine's packages are never touched): nothing missing asks apt-get nothing; missing packages
# are installed after an update, through sudo unless root; a step that fails on a held lock is
# run again until it goes through or the deadline passes, saying once that it waits; other
# failures stop at once; without sudo a sentence says how to install as root.
# Usage: install_deps_flow_test.sh SCRIPTS_DIR ARTEFACT_DIR
set -euo pipefail
scripts=$(cd "$1" && pwd) out=$(realpath -m "$2")

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$out"
mkdir -p "$out/bin" "$out/sudo"
# Only the tools the script needs, so that the machine's own sudo stays out of reach.
for tool in bash cat date env grep head mktemp rm sed sleep; do
    ln -s "$(command -v "$tool")" "$out/bin/$tool"
done
cat >"$out/bin/dpkg-query" <<'STUB'
#!/bin/bash
grep -qxF "${!#}" "$STANDIN/missing" || echo "install ok installed"
STUB
cat >"$out/bin/id" <<'STUB'
#!/bin/bash
echo "$STANDIN_UID"
STUB
# Each call takes the next outcome from the queue; an empty queue succeeds.
cat >"$out/bin/apt-get" <<'STUB'
#!/bin/bash
echo "${SUDO_MARK:-}apt-get LC_ALL=$LC_ALL DEBIAN_FRONTEND=$DEBIAN_FRONTEND $*" >>"$STANDIN/calls"
outcome=$(head -n 1 "$STANDIN/outcomes")
sed -i 1d "$STANDIN/outcomes"
case $outcome in
named-lock)
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (unattended-upgr)" >&2
    echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    exit 100
    ;;
unnamed-lock)
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend - open (11: Resource temporarily unavailable)" >&2
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
    exit 100
    ;;
no-package)
    echo "E: Unable to locate package cmake" >&2
    exit 100
    ;;
esac
STUB
cat >"$out/sudo/sudo" <<'STUB'
#!/bin/bash
SUDO_MARK="sudo " exec "$@"
STUB
chmod +x "$out/bin/dpkg-query" "$out/bin/id" "$out/bin/apt-get" "$out/sudo/sudo"

update='apt-get LC_ALL=C DEBIAN_FRONTEND=noninteractive -qq update'
install='apt-get LC_ALL=C DEBIAN_FRONTEND=noninteractive -qq install -y cmake xvfb'
lists_lock='/var/lib/apt/lists/lock (process 4242, unattended-upgr)'
no_sudo='The packages cmake xvfb are missing, and there is no sudo to install them with: install them as root, for example with su - -c "apt-get update && apt-get install cmake xvfb", then start this again.'

# installs NAME UID SUDO MISSING OUTCOMES WAIT: runs the install step with the stand-ins: as the
# user UID, with sudo or without, the missing packages, apt-get's outcomes in turn and the wait
# in seconds. Sets status, took, and calls, said and error (the last error line).
installs() {
    export STANDIN=$out/$1 STANDIN_UID=$2
    mkdir -p "$STANDIN"
    tr ' ' '\n' <<<"$4" >"$STANDIN/missing"
    tr ' ' '\n' <<<"$5" >"$STANDIN/outcomes"
    : >"$STANDIN/calls"
    local path=$out/bin start=$SECONDS
    [ -z "$3" ] || path=$out/sudo:$path
    status=0
    (
        source "$scripts/install-deps.sh"
        # shellcheck disable=SC2034 # read by main
        lock_retry_seconds=0.2
        # shellcheck disable=SC2034
        lock_wait_seconds=$6
        PATH=$path main
    ) >"$STANDIN/said" 2>"$STANDIN/errors" || status=$?
    took=$((SECONDS - start))
    calls=$(paste -sd ';' "$STANDIN/calls")
    said=$(cat "$STANDIN/said")
    error=$(tail -n 1 "$STANDIN/errors")
}

# says_it_waits NAME LOCK: what was said is the one line that another installation holds LOCK.
says_it_waits() {
    local lock
    lock=$(sed 's/[][().*+?^$|\\]/\\&/g' <<<"$2")
    [ "$(wc -l <<<"$said")" = 1 ] &&
        grep -qxE "Another package installation holds $lock; waiting up to [0-9]+ (minutes|seconds) for it to finish\\." <<<"$said" ||
        fail "$1: said $said"
}

# Each case: uid, sudo or not, the missing packages, apt-get's outcomes in turn, then the exit
# code, the apt-get calls, the lock it says it waits for and its last error line.
cases=(
    "nothing_missing|1000|sudo|||0|||"
    "missing_as_a_user|1000|sudo|cmake xvfb||0|sudo $update;sudo $install||"
    "missing_as_root|0||cmake xvfb||0|$update;$install||"
    "update_waits_for_a_named_lock|1000|sudo|cmake xvfb|named-lock named-lock|0|sudo $update;sudo $update;sudo $update;sudo $install|$lists_lock|"
    "both_steps_wait_saying_it_once|0||cmake xvfb|unnamed-lock ok named-lock|0|$update;$update;$install;$install|/var/lib/dpkg/lock-frontend|"
    "other_failure_stops_at_once|0||cmake xvfb|ok no-package|100|$update;$install||E: Unable to locate package cmake"
    "no_sudo|1000||cmake xvfb||1|||$no_sudo"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name uid sudo missing outcomes expected_status expected_calls lock expected_error <<<"$entry"
    installs "$name" "$uid" "$sudo" "$missing" "$outcomes" 600
    [ "$status" = "$expected_status" ] || fail "$name: exit $status: $(cat "$STANDIN/errors")"
    [ "$calls" = "$expected_calls" ] || fail "$name: called $calls"
    if [ -n "$lock" ]; then
        says_it_waits "$name" "$lock"
    else
        [ -z "$said" ] || fail "$name: said $said"
    fi
    [ "$error" = "$expected_error" ] || fail "$name: errors $(cat "$STANDIN/errors")"
done

# A lock held past the deadline: update tried until then, never install, apt-get's error shown
# once at the end.
installs past_the_deadline 0 "" "cmake xvfb" "$(printf 'named-lock %.0s' {1..50})" 2
[ "$status" = 100 ] || fail "past the deadline: exit $status"
[ "$took" -ge 1 ] && [ "$took" -le 6 ] || fail "past the deadline of 2 s: took $took s"
[[ "$calls" =~ ^$update(\;$update)+$ ]] || fail "past the deadline: called $calls"
says_it_waits "past the deadline" "$lists_lock"
[ "$(grep -c 'Could not get lock' "$STANDIN/errors")" = 1 ] && [ "$error" = "E: Unable to lock directory /var/lib/apt/lists/" ] ||
    fail "past the deadline: errors $(cat "$STANDIN/errors")"
echo "installs what is missing, waits for held locks saying so once, says how without sudo"
