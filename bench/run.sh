#!/usr/bin/env bash
# Runs every benchmark and the CPU-use measurement (the real game beside the platform floor, at
# its menu and in play) on a build tree and prints them with the machine they ran on: the figures
# of the README's performance section, all from this one run. Each benchmark runs five times and
# shows its median, since the machine may be busy with other work.
# Usage: run.sh [BUILD_DIR] (default build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

cpu=$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
os=$(. /etc/os-release && echo "$PRETTY_NAME")
echo "Machine: $(nproc) cores, $cpu, $os, kernel $(uname -r)"
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
for bench in game_bench editor_bench; do
    "$build/bench/$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
    echo
done
bash "$root/bench/cpu_use.sh" "$build"
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
