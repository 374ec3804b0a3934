#!/usr/bin/env bash
# The install step's flow with stand-ins for dpkg-query, apt-get, sudo, id, date and sleep on PATH
# (the machine's packages are never touched, and the clock is the stand-ins' own: date reads it,
# sleep and apt-get's own lock wait move it on): nothing missing asks apt-get nothing; missing
# packages are installed after an update, through sudo unless root; apt-get waits for the dpkg
# lock itself with the time left, after a first try that waits for nothing; a step that fails on
# a lock that apt-get does not wait for runs again after a pause until it goes through or the
# deadline passes, saying once that it waits; other failures stop at once; apt-get's errors show
# as they come; no temporary file stays, also when the step is interrupted; without sudo a
# sentence says how to install as root.
# Usage: install_deps_flow_test.sh SCRIPTS_DIR ARTEFACT_DIR
set -euo pipefail
scripts=$(cd "$1" && pwd) out=$(realpath -m "$2")
real_sleep=$(command -v sleep)
export real_sleep

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$out"
mkdir -p "$out/bin" "$out/sudo"
# Only the tools the script needs, so that the machine's own sudo stays out of reach.
for tool in bash cat env grep head mktemp rm sed seq tail; do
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
cat >"$out/bin/date" <<'STUB'
#!/bin/bash
[ "$*" = +%s ] || exit 2
cat "$STANDIN/clock"
STUB
cat >"$out/bin/sleep" <<'STUB'
#!/bin/bash
echo "sleep $1" >>"$STANDIN/calls"
echo $(($(cat "$STANDIN/clock") + $1)) >"$STANDIN/clock"
STUB
# Each call takes the next outcome from the queue; an empty queue succeeds. apt-get's own wait
# for the dpkg lock moves the clock on by the time it waited.
cat >"$out/bin/apt-get" <<'STUB'
#!/bin/bash
echo "${SUDO_MARK:-}apt-get LC_ALL=$LC_ALL DEBIAN_FRONTEND=$DEBIAN_FRONTEND $*" >>"$STANDIN/calls"
timeout=
for argument in "$@"; do
    case $argument in
    DPkg::Lock::Timeout=*) timeout=${argument#*=} ;;
    esac
done
[ -n "$timeout" ] || exit 3
waited() {
    echo $(($(cat "$STANDIN/clock") + $1)) >"$STANDIN/clock"
}
outcome=$(head -n 1 "$STANDIN/outcomes")
sed -i 1d "$STANDIN/outcomes"
case $outcome in
lists-lock)
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (unattended-upgr)" >&2
    echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    exit 100
    ;;
archives-lock)
    echo "E: Could not get lock /var/cache/apt/archives/lock. It is held by process 4343 (apt-get)" >&2
    echo "E: Unable to lock directory /var/cache/apt/archives/" >&2
    exit 100
    ;;
dpkg-lock-*)
    # Held for as many more seconds as the outcome says.
    held=${outcome#dpkg-lock-}
    if [ "$timeout" -ge "$held" ]; then
        waited "$held"
        exit 0
    fi
    waited "$timeout"
    [ "$timeout" -gt 0 ] ||
        echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4444 (apt)" >&2
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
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
warns-early)
    # A warning that shows before the step ends, while apt-get goes on working.
    echo "W: Something to know early" >&2
    for _ in $(seq 200); do
        grep -qxF "W: Something to know early" "$STANDIN/errors" && exit 0
        "$real_sleep" 0.05
    done
    echo "the warning was held back" >>"$STANDIN/calls"
    ;;
interrupted-by-*)
    # Like Ctrl-C or a shutdown: the signal goes to every process of the group.
    kill -s "${outcome#interrupted-by-}" 0
    "$real_sleep" 5
    ;;
esac
STUB
cat >"$out/sudo/sudo" <<'STUB'
#!/bin/bash
SUDO_MARK="sudo " exec "$@"
STUB
chmod +x "$out/bin/dpkg-query" "$out/bin/id" "$out/bin/date" "$out/bin/sleep" "$out/bin/apt-get" \
    "$out/sudo/sudo"

lists_lock='/var/lib/apt/lists/lock (process 4242, unattended-upgr)'
dpkg_lock='/var/lib/dpkg/lock-frontend (process 4444, apt)'
no_dpkg_lock='E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?'
no_lists_lock='E: Unable to lock directory /var/lib/apt/lists/'
no_sudo='The packages cmake xvfb are missing, and there is no sudo to install them with: install them as root, for example with su - -c "apt-get update && apt-get install cmake xvfb", then start this again.'

# calls SUDO TOKENS: the calls that the tokens stand for: u:T an update and i:T an install, each
# given T as apt-get's wait for the dpkg lock, s:N a pause of N seconds.
calls() {
    local token apt="${1:+sudo }apt-get LC_ALL=C DEBIAN_FRONTEND=noninteractive -qq" listed=()
    for token in $2; do
        case $token in
        u:*) listed+=("$apt -o DPkg::Lock::Timeout=${token#u:} update") ;;
        i:*) listed+=("$apt -o DPkg::Lock::Timeout=${token#i:} install -y cmake xvfb") ;;
        s:*) listed+=("sleep ${token#s:}") ;;
        esac
    done
    [ ${#listed[@]} -eq 0 ] || (IFS=';' && echo "${listed[*]}")
}

# installs NAME UID SUDO MISSING OUTCOMES WAIT: runs the install step with the stand-ins in a
# process group of its own: as the user UID, with sudo or without, the missing packages,
# apt-get's outcomes in turn and the longest wait for locks in seconds. Sets status, and calls,
# said, errors and error (the last error line).
installs() {
    export STANDIN=$out/$1 STANDIN_UID=$2
    mkdir -p "$STANDIN/tmp"
    tr ' ' '\n' <<<"$4" >"$STANDIN/missing"
    tr ' ' '\n' <<<"$5" >"$STANDIN/outcomes"
    echo 1000000 >"$STANDIN/clock"
    : >"$STANDIN/calls"
    local path=$out/bin
    [ -z "$3" ] || path=$out/sudo:$path
    status=0
    # The subshell's own word of a step ended by a signal goes nowhere.
    # shellcheck disable=SC2016 # expanded by the shell that runs the step
    (TMPDIR=$STANDIN/tmp setsid -w bash -c \
        'source "$1" && lock_wait_seconds=$2 && PATH=$3 main' installs \
        "$scripts/install-deps.sh" "$6" "$path" >"$STANDIN/said" 2>"$STANDIN/errors") 2>/dev/null ||
        status=$?
    calls=$(paste -sd ';' "$STANDIN/calls")
    said=$(cat "$STANDIN/said")
    errors=$(cat "$STANDIN/errors")
    error=$(tail -n 1 "$STANDIN/errors")
}

# says_it_waits NAME LOCK: what was said is the one line that another installation holds LOCK.
says_it_waits() {
    local rest=${said#"Another package installation holds $2; waiting up to "}
    if [ "$rest" = "$said" ] || ! [[ $rest =~ ^[0-9]+\ (minutes|seconds)\ for\ it\ to\ finish\.$ ]]; then
        fail "$1: said $said"
    fi
}

# Each case: uid, sudo or not, the missing packages, apt-get's outcomes in turn, the longest wait
# for locks, then the exit code, the calls (see calls), the lock it says it waits for and the
# last error line ("-" where the shell that dies of the signal may or may not report it there).
lists_locks=$(printf 'lists-lock %.0s' {1..50})
cases=(
    "nothing_missing|1000|sudo|||600|0|||"
    "missing_as_a_user|1000|sudo|cmake xvfb||600|0|u:0 i:0||"
    "missing_as_root|0||cmake xvfb||600|0|u:0 i:0||"
    "update_waits_for_the_lists_lock|1000|sudo|cmake xvfb|lists-lock lists-lock|600|0|u:0 s:2 u:598 s:2 u:596 i:0|$lists_lock|"
    "apt_get_waits_for_the_dpkg_lock|0||cmake xvfb|ok dpkg-lock-30 dpkg-lock-28|600|0|u:0 i:0 s:2 i:598|$dpkg_lock|"
    "dpkg_lock_held_past_the_deadline|0||cmake xvfb|ok dpkg-lock-900 dpkg-lock-898|600|100|u:0 i:0 s:2 i:598|$dpkg_lock|$no_dpkg_lock"
    "both_steps_wait_saying_it_once|0||cmake xvfb|unnamed-lock ok archives-lock ok|600|0|u:0 s:2 u:598 i:0 s:2 i:596|/var/lib/dpkg/lock-frontend|"
    "other_failure_stops_at_once|0||cmake xvfb|ok no-package|600|100|u:0 i:0||E: Unable to locate package cmake"
    "deadline_of_0_gives_one_try|0||cmake xvfb|$lists_locks|0|100|u:0||$no_lists_lock"
    "lock_held_past_the_deadline|0||cmake xvfb|$lists_locks|5|100|u:0 s:2 u:3 s:2 u:1 s:2 u:0|$lists_lock|$no_lists_lock"
    "errors_show_as_they_come|0||cmake xvfb|ok warns-early|600|0|u:0 i:0||W: Something to know early"
    "interrupted|0||cmake xvfb|ok interrupted-by-INT|600|130|u:0 i:0||"
    "terminated|0||cmake xvfb|interrupted-by-TERM|600|143|u:0||-"
    "no_sudo|1000||cmake xvfb||600|1|||$no_sudo"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name uid sudo missing outcomes wait expected_status expected_calls lock \
        expected_error <<<"$entry"
    installs "$name" "$uid" "$sudo" "$missing" "$outcomes" "$wait"
    [ "$status" = "$expected_status" ] || fail "$name: exit $status: $errors"
    [ "$calls" = "$(calls "$sudo" "$expected_calls")" ] || fail "$name: called $calls"
    if [ -n "$lock" ]; then
        says_it_waits "$name" "$lock"
    else
        [ -z "$said" ] || fail "$name: said $said"
    fi
    [ "$expected_error" = - ] || [ "$error" = "$expected_error" ] || fail "$name: errors $errors"
    # The errors of the tries that only met a held lock are not shown.
    [ "$(grep -c 'E: Could not get lock' <<<"$errors")" -le 1 ] || fail "$name: errors $errors"
    [ -z "$(ls -A "$STANDIN/tmp")" ] || fail "$name: left $(ls -A "$STANDIN/tmp")"
done
echo "installs what is missing, waits for held locks saying so once, shows apt-get's errors" \
    "as they come, says how without sudo"
