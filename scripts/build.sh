#!/usr/bin/env bash
# Configures and builds everything into build/ (or $KIVO_BUILD_DIR). Extra CMake options
# come from $KIVO_CMAKE_ARGS, e.g. KIVO_CMAKE_ARGS="-DKIVO_WERROR=ON".
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KIVO_BUILD_DIR:-$here/build}
"$here/scripts/setup-debian.sh"
# shellcheck disable=SC2086
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${KIVO_CMAKE_ARGS:-} >/dev/null
cmake --build "$build"
