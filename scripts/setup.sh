#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those that are missing), then configures and builds.
# Beside the libraries: the validators of the desktop entry, the AppStream metainfo and the manual
# page, dpkg-dev for the .deb's dependencies, xdotool for the screenshot script.
# Usage: scripts/setup.sh [build-dir] [extra cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev fonts-dejavu-core
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libcli11-dev
  libpng-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  xvfb xauth
  appstream desktop-file-utils groff-base dpkg-dev file xdotool)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi

build=${1:-build}
shift || true
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j"$(nproc)"
