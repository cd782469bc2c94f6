#!/usr/bin/env bash
# The fuzzing smoke run for CI: installs clang when missing, builds every fuzz target and
# runs them all at once for 60 seconds each (SECONDS to change it). Fails when any target
# finds a fault.
#   fuzz/smoke.sh [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup-debian.sh" --fuzz
count=$(ls "$here"/fuzz/fuzz_*.cpp | wc -l)
exec "$here/fuzz/run.sh" -j "$count" "${1:-60}"
