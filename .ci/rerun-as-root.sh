#!/usr/bin/env bash
# As root, after the test command ran as USER in CHECKOUT: for each of its build trees, checks
# that the JUnit report of that run has a row for every test that ctest lists and that every row
# passed or skipped, then runs the skipped tests once more as root. It fails when a report is
# short, a row failed, a skipped test is not found again by its name, or a test skips again.
# Usage: rerun-as-root.sh CHECKOUT USER
set -euo pipefail
checkout=$1 user=$2

# rows DIR: "STATUS NAME" for each test row of the report in DIR, the name unescaped. The count
# of these rows is checked against ctest's list, so a report of another form cannot pass as one
# without skipped tests.
rows() {
    sed -n 's/^\t<testcase name="\([^"]*\)" .* status="\([a-z]*\)">$/\2 \1/p' \
        "$1/ctest-results.xml" | unescape
}

unescape() {
    sed -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e "s/&apos;/'/g" -e 's/&amp;/\&/g'
}

# with_status STATUS ROWS: the names of the rows of that status, one a line.
with_status() {
    sed -n "s/^$1 //p" <<<"$2"
}

# count LINES: the number of lines, 0 for none.
count() {
    if [ -z "$1" ]; then
        echo 0
    else
        wc -l <<<"$1"
    fi
}

listed_tests() {
    ctest --test-dir "$1" -N "${@:2}" | sed -n 's/^Total Tests: \([0-9]*\)$/\1/p'
}

# skip_reason DIR NAME: what the skipped test said of why, NAME as the report writes it:
# googletest's lines after "Skipped", else the last line of its output.
skip_reason() {
    NAME=$2 awk '
        function take(line) {
            if (line == "") return
            if (capture && line ~ /^\[  SKIPPED \]/) capture = 0
            else if (capture) reason = reason (reason == "" ? "" : " ") line
            if (line ~ /: Skipped$/) capture = 1
            last = line
        }
        index($0, "\t<testcase name=\"" ENVIRON["NAME"] "\" ") == 1 { row = 1; next }
        row && sub(/^\t\t<system-out>/, "") { output = 1 }
        output {
            ends = sub(/<\/system-out>$/, "")
            take($0)
            if (ends) row = output = 0
        }
        END { print (reason != "" ? reason : last) }
    ' "$1/ctest-results.xml" | unescape
}

escape_name() {
    sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g' -e "s/'/\&apos;/g" <<<"$1"
}

# rerun_as_root DIR: the checks and the rerun for one build tree.
rerun_as_root() {
    local dir=$1 report listed skipped failed pattern name
    if [ ! -f "$dir/ctest-results.xml" ]; then
        echo "$dir has no report of the tests run as $user." >&2
        return 1
    fi
    report=$(rows "$dir")
    listed=$(listed_tests "$dir")
    if [ "$(count "$report")" != "$listed" ]; then
        echo "The report in $dir has $(count "$report") test rows for the $listed tests that" \
            "ctest lists there." >&2
        return 1
    fi
    failed=$(with_status fail "$report")
    if [ -n "$failed" ]; then
        echo "Tests failed as $user in $dir:" >&2
        with_status fail "$report" | sed 's/^/  /' >&2
        return 1
    fi
    skipped=$(with_status notrun "$report")
    if [ -z "$skipped" ]; then
        echo "== no test skipped as $user in $dir"
        return 0
    fi
    pattern="^($(with_status notrun "$report" | sed 's/[][().*+?^$|\\]/\\&/g' | paste -sd '|'))\$"
    if [ "$(listed_tests "$dir" -R "$pattern")" != "$(count "$skipped")" ]; then
        echo "Not every test that skipped as $user in $dir is found by its name again." >&2
        return 1
    fi
    echo "== as root, the tests in $dir that skipped as $user: $(count "$skipped")"
    bash "$checkout/scripts/run-tests.sh" "$dir" -R "$pattern" || return
    report=$(rows "$dir")
    if [ "$(count "$report")" != "$(count "$skipped")" ]; then
        echo "The report of the rerun in $dir has $(count "$report") test rows for the" \
            "$(count "$skipped") tests rerun." >&2
        return 1
    fi
    skipped=$(with_status notrun "$report")
    [ -n "$skipped" ] || return 0
    echo "Tests that skipped as $user in $dir skipped as root too, so they never ran:" >&2
    while IFS= read -r name; do
        echo "  $name: $(skip_reason "$dir" "$(escape_name "$name")")" >&2
    done <<<"$skipped"
    return 1
}

status=0
for tree in build build-asan; do
    rerun_as_root "$checkout/$tree" || status=1
done
exit "$status"
