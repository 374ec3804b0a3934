#!/usr/bin/env bash
# Sets up a fresh machine, then builds and runs every test twice: a normal build and a build
# with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/require-writable.sh"
require_writable_by "$(id -un)" test.sh "$root" "$root/build" "$root/build-asan" "$root/build-fuzz"
bash "$root/scripts/install-deps.sh"

bash "$root/scripts/build.sh" "$root/build"
bash "$root/scripts/run-tests.sh" "$root/build"

bash "$root/scripts/build.sh" "$root/build-asan" -DKRAMBOLT_SANITIZE=ON
bash "$root/scripts/run-tests.sh" "$root/build-asan"

bash "$root/scripts/fuzz.sh" "$root/build-fuzz"
