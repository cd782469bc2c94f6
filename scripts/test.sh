#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. With --sanitize the build goes to
# build-asan/ with the address and undefined-behaviour sanitizers, and the tests run there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--sanitize" ]; then
  export KIVO_BUILD_DIR="$here/build-asan"
  export KIVO_CMAKE_ARGS="${KIVO_CMAKE_ARGS:-} -DKIVO_SANITIZE=ON -DKIVO_BUILD_BENCH=OFF"
  # Qt's D-Bus connection keeps its allocations until the process ends.
  export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:${LSAN_OPTIONS:-}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
  export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
fi
"$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${KIVO_BUILD_DIR:-$here/build}" --output-on-failure -j "$(nproc)"
