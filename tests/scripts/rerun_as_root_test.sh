#!/usr/bin/env bash
# CI's rerun as root (.ci/rerun-as-root.sh) on checkouts of its own: two build trees of three
# hand-made tests each for the real ctest and scripts/run-tests.sh, and in each tree a
# hand-made JUnit report of the run as the unprivileged user. Each test does as the case says
# it does as root (passes, fails, skips) and notes that it ran. Skipped rows run again in both
# trees; a test that skips again, a failed row, a short or empty report fail, with names that
# XML and regular expressions both escape.
# Usage: rerun_as_root_test.sh CI_DIR SCRIPTS_DIR ARTEFACT_DIR
set -euo pipefail
ci=$(cd "$1" && pwd) scripts=$(cd "$2" && pwd) out=$(realpath -m "$3")

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The tests of each tree by a short id: p and r, and e whose name needs escaping everywhere.
declare -A names=(
    [p]=unit.Passes
    [r]=unit.NeedsRoot
    [e]="Esc/1  # GetParam() = (\"a<b\" & 'c') [x+y] *?|^\$"
)
ids=(p r e)

# The test itself: notes its id, then acts out what the case gives it to do as root. A skip of
# r looks like googletest's, one of e like a shell test's.
rm -rf "$out"
mkdir -p "$out"
cat >"$out/act.sh" <<'TEST'
#!/bin/bash
echo "$2" >>"$1/ran"
case $(cat "$1/as-root.$2" 2>/dev/null) in
fail) exit 1 ;;
skip)
    if [ "$2" = r ]; then
        printf '[ RUN      ] unit.NeedsRoot\nx_test.cpp:12: Skipped\nstrace cannot attach\n'
        printf 'in this container\n[  SKIPPED ] unit.NeedsRoot (0 ms)\n'
        exit 0
    fi
    echo "making a device node needs root"
    exit 77
    ;;
esac
TEST

xml_escaped() {
    sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g' -e "s/'/\&apos;/g" <<<"$1"
}

# tree DIR: the three tests, in the form that CMake writes for ctest.
tree() {
    mkdir -p "$1"
    local id
    for id in "${ids[@]}"; do
        printf 'add_test([=[%s]=] "bash" "%s" "%s" "%s")\n' "${names[$id]}" "$out/act.sh" "$1" "$id"
        printf 'set_tests_properties([=[%s]=] PROPERTIES SKIP_RETURN_CODE 77' "${names[$id]}"
        printf ' SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]")\n'
    done >"$1/CTestTestfile.cmake"
}

# report DIR ROWS: a report of the run as the unprivileged user in ctest's form, with one row
# for each "ID:STATUS" of ROWS; "none" writes no report at all.
report() {
    local dir=$1 rows=$2 row id status name
    [ "$rows" != none ] || return 0
    {
        printf '<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="(empty)"\n'
        printf '\ttests="%s"\n\tfailures="0"\n\tdisabled="0"\n\tskipped="0"\n' "$(wc -w <<<"$rows")"
        printf '\thostname=""\n\ttime="1"\n\ttimestamp="2026-01-01T00:00:00"\n\t>\n'
        for row in $rows; do
            IFS=: read -r id status <<<"$row"
            name=$(xml_escaped "${names[$id]}")
            printf '\t<testcase name="%s" classname="%s" time="0.01" status="%s">\n' \
                "$name" "$name" "$status"
            case $status in
            notrun) printf '\t\t<skipped message="SKIP_RETURN_CODE=77"/>\n' ;;
            fail) printf '\t\t<failure message=""/>\n' ;;
            esac
            printf '\t\t<system-out>needs root &amp; more\n</system-out>\n\t</testcase>\n'
        done
        printf '</testsuite>\n'
    } >"$dir/ctest-results.xml"
}

# Each case: the rows of the report in build/ and in build-asan/, what the tests do as root
# ("ID:fail" or "ID:skip"; the others pass), then the exit code, the ids that ran again in each
# tree, and a line that stderr must hold.
all_ran="p:run r:run e:run"
reason_r="unit.NeedsRoot: strace cannot attach in this container"
reason_e="${names[e]}: making a device node needs root"
cases=(
    "skipped_rows_run_again_in_both_trees|p:run r:notrun e:notrun|p:run r:notrun e:run||0|e r|r|"
    "nothing_skipped|$all_ran|$all_ran||0|||"
    "only_the_sanitizer_tree_skipped|$all_ran|p:run r:run e:notrun||0||e|"
    "skips_again_as_root|p:run r:notrun e:run|$all_ran|r:skip|1|r||$reason_r"
    "escaped_name_skips_again|$all_ran|p:notrun r:run e:notrun|e:skip|1||e p|$reason_e"
    "fails_as_root|$all_ran|p:run r:notrun e:run|r:fail|1||r|"
    "failed_row_is_no_skip|p:fail r:notrun e:run|$all_ran||1|||  unit.Passes"
    "empty_report|none_rows|$all_ran||1|||has 0 test rows for the 3 tests"
    "short_report|p:run r:notrun|$all_ran||1|||has 2 test rows for the 3 tests"
    "no_report|$all_ran|none||1|||build-asan has no report"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name build asan as_root expected_status ran_build ran_asan said <<<"$entry"
    checkout=$out/$name
    mkdir -p "$checkout/scripts"
    cp "$scripts/run-tests.sh" "$checkout/scripts/"
    tree "$checkout/build"
    tree "$checkout/build-asan"
    [ "$build" != none_rows ] || build=""
    report "$checkout/build" "$build"
    report "$checkout/build-asan" "$asan"
    for outcome in $as_root; do
        IFS=: read -r id what <<<"$outcome"
        echo "$what" >"$checkout/build/as-root.$id"
        echo "$what" >"$checkout/build-asan/as-root.$id"
    done

    status=0
    bash "$ci/rerun-as-root.sh" "$checkout" krambolt-ci >"$checkout.out" 2>"$checkout.err" ||
        status=$?
    [ "$status" = "$expected_status" ] ||
        fail "$name: exit $status: $(cat "$checkout.out" "$checkout.err")"
    for tree in build build-asan; do
        expected=$ran_build
        [ "$tree" = build ] || expected=$ran_asan
        ran=$({ cat "$checkout/$tree/ran" 2>/dev/null || true; } | sort | paste -sd ' ')
        [ "$ran" = "$expected" ] || fail "$name: ran in $tree: '$ran', not '$expected'"
    done
    if [ -n "$said" ]; then
        grep -qF -- "$said" "$checkout.err" ||
            fail "$name: said $(cat "$checkout.err")"
    fi
    if [ "$expected_status" = 0 ]; then
        [ ! -s "$checkout.err" ] || fail "$name: said $(cat "$checkout.err")"
    fi
done
grep -qxF "  $reason_r" "$out/skips_again_as_root.err" ||
    fail "the reason of a googletest skip: $(cat "$out/skips_again_as_root.err")"
grep -qxF "  $reason_e" "$out/escaped_name_skips_again.err" ||
    fail "the reason of a shell test's skip: $(cat "$out/escaped_name_skips_again.err")"
grep -qF "no test skipped as krambolt-ci in $out/nothing_skipped/build" "$out/nothing_skipped.out" ||
    fail "nothing skipped: said $(cat "$out/nothing_skipped.out")"
echo "skipped tests run again as root in both trees; skipping again, failures and short reports fail"
