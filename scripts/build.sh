#!/usr/bin/env bash
# Configures and builds one build tree: the targets named after --target, or else everything.
# Usage: build.sh DIR [--target NAME...] [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
targets=()
if [ "${1:-}" = --target ]; then
    shift
    while [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; do
        targets+=("$1")
        shift
    done
fi
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$dir" ${targets[@]+--target "${targets[@]}"}
