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
build=${KIVO_BUILD_DIR:-$here/build}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
# ctest runs each case in a process of its own; once more all of them in one process, in
# a shuffled order, finds a case that passes only after (or only without) another one.
# The seed is printed so that a failing order can be run again (KIVO_TEST_SEED=N).
if [ "${1:-}" != "--sanitize" ]; then
  seed=${KIVO_TEST_SEED:-$(( $(od -An -N2 -tu2 /dev/urandom) % 99999 + 1 ))}
  echo "kivo_tests in a shuffled order, seed $seed"
  "$build/bin/kivo_tests" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
fi
