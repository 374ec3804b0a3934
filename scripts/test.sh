#!/usr/bin/env bash
# Sets up a fresh machine, then builds and runs every test twice: a normal build and a build
# with AddressSanitizer and UndefinedBehaviorSanitizer.
# Run it as the user who plays. Started through sudo, it installs the packages as root, then
# builds and tests as the user who called sudo, so that no build tree becomes root's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/require-writable.sh"
build_paths=("$root" "$root/build" "$root/build-asan" "$root/build-fuzz")
if caller=$(sudo_caller); then
    require_writable_by "$caller" test.sh "${build_paths[@]}"
    bash "$root/scripts/install-deps.sh"
    echo "Started through sudo: building and testing as $caller, so that the build trees stay" \
        "$caller's."
    exec runuser -u "$caller" -- bash "$root/scripts/test.sh"
fi
require_writable_by "$(id -un)" test.sh "${build_paths[@]}"
bash "$root/scripts/install-deps.sh"

bash "$root/scripts/build.sh" "$root/build"
bash "$root/scripts/run-tests.sh" "$root/build"

bash "$root/scripts/build.sh" "$root/build-asan" -DKRAMBOLT_SANITIZE=ON
bash "$root/scripts/run-tests.sh" "$root/build-asan"

bash "$root/scripts/fuzz.sh" "$root/build-fuzz"
