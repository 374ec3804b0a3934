#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a tree of their own and runs each for a bounded
# time from the seed corpus in tests/fuzz/corpus. Any crash, leak or sanitizer report fails.
# Usage: fuzz.sh [DIR] (default build-fuzz); FUZZ_SECONDS sets the time a target (default 60).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}

CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKRAMBOLT_FUZZ=ON
cmake --build "$dir" --target fuzz_targets

# target, the longest input worth trying (a whole map file and a bit; a datafile of the game's
# objects twice over; the choices that make a datafile of many objects), corpus name
targets=(
    "fuzz_map_file 132096 map_file"
    "fuzz_score_file 512 score_file"
    "fuzz_editor_map_codec 131072 editor_map_codec"
    "fuzz_datafile 8192 datafile"
    "fuzz_datafile_structure 4096 datafile_structure"
)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for entry in "${targets[@]}"; do
    read -r target max_len corpus <<<"$entry"
    # New inputs go to a working corpus in the build tree; the seeds in the repo stay as they are.
    work="$dir/fuzz-corpus/$corpus"
    artifacts="$dir/fuzz-artifacts/$corpus"
    mkdir -p "$work" "$artifacts"
    echo "== $target: ${seconds} s"
    "$dir/tests/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
        "$work" "$root/tests/fuzz/corpus/$corpus"
done
