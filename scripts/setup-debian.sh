#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need; does
# nothing when they are all there already. With --fuzz, also what the fuzz targets need.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6sql6-sqlite libqt6sql6-psql
  libxkbcommon-dev libgl-dev
  libzint-dev zlib1g-dev libpq-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool openbox wmctrl x11-utils
  postgresql postgresql-client
  poppler-utils
  gettext
)
[ "${1:-}" = "--fuzz" ] && packages+=(clang libclang-rt-14-dev python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
