#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and starts krambolt in run/, which keeps
# "user.bin" across rebuilds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
mkdir -p "$root/run"
cp "$root/build/data/assets.dat" "$root/build/data/maps.bin" "$root/run/"
cd "$root/run"
exec "$root/build/game/krambolt"
