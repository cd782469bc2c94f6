#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour sanitizers) and
# runs each for the given number of seconds (default 600), seeded with the sample project.
#   fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-600}
shift || true
build="$here/build-fuzz"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVO_FUZZ=ON >/dev/null
ninja -C "$build"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$here"/fuzz/fuzz_*.cpp; do targets+=("$(basename "${f%.cpp}")"); done
fi
export QT_QPA_PLATFORM=offscreen
for t in "${targets[@]}"; do
  corpus="$build/corpus-$t"
  mkdir -p "$corpus"
  seeds="$here/fuzz/seeds/$t"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  # The project reader starts from the generated sample project.
  [ "$t" = fuzz_project_stream ] && cp -n "$build/examples/sample.kvp" "$corpus"/ 2>/dev/null || true
  # The package reader starts from the packages the build made.
  [ "$t" = fuzz_package_table ] && cp -n "$build"/packages/*.so "$corpus"/ 2>/dev/null || true
  # The decoder starts from real coded data: the sample project and some text, coded
  # the way the coder writes (memory level 8, window bits 13).
  if [ "$t" = fuzz_coder ] && command -v python3 >/dev/null; then
    python3 - "$corpus" "$build/examples/sample.kvp" <<'PY'
import sys, zlib, pathlib
out = pathlib.Path(sys.argv[1])
inputs = [pathlib.Path(sys.argv[2]).read_bytes(), b"Kivo " * 4000, bytes(range(256)) * 64, b""]
for i, data in enumerate(inputs):
    c = zlib.compressobj(5, zlib.DEFLATED, 13, 8)
    (out / f"seed{i}").write_bytes(c.compress(data) + c.flush())
PY
  fi
  echo "== $t for ${secs}s"
  "$build/bin/$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -max_len=65536 "$corpus"
done
