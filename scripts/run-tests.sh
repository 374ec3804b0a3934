#!/usr/bin/env bash
# Runs the tests of one build tree, all of them or those that the extra ctest arguments pick,
# with the sanitizers' options (a build without them ignores these), and leaves a JUnit report
# in DIR/ctest-results.xml. Usage: run-tests.sh DIR [ctest arguments...]
set -euo pipefail
dir=$1
shift
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    exec ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" \
    --output-junit ctest-results.xml "$@"
