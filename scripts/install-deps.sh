#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the tools need. Runs as root.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    liballegro4-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
    clang libclang-rt-14-dev
    xvfb xauth xdotool x11-utils imagemagick
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
