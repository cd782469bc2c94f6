#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour sanitizers) and
# runs each for the given number of seconds (default 600), seeded from fuzz/seeds and
# from what the build makes.
#   fuzz/run.sh [-j JOBS] [SECONDS] [TARGET...]
# With -j, up to JOBS targets run at once, each writing build-fuzz/logs/TARGET.log. The
# script fails when any target found a fault; the last coverage line of each is printed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=1
if [ "${1:-}" = "-j" ]; then
  jobs=$2
  shift 2
fi
secs=${1:-600}
shift || true
build="$here/build-fuzz"
if [ -z "${KIVO_FUZZ_NO_BUILD:-}" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVO_FUZZ=ON >/dev/null
  ninja -C "$build" -j "${KIVO_FUZZ_BUILD_JOBS:-8}"
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$here"/fuzz/fuzz_*.cpp; do targets+=("$(basename "${f%.cpp}")"); done
fi
export QT_QPA_PLATFORM=offscreen
# What system libraries keep for the life of the process is not ours to free.
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:${LSAN_OPTIONS:-}"
mkdir -p "$build/logs"

prepare_corpus() {
  local t=$1 corpus="$build/corpus-$1"
  mkdir -p "$corpus"
  local seeds="$here/fuzz/seeds/$t"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  # The project readers start from the generated sample project.
  case $t in fuzz_project_stream | fuzz_designer_load)
    cp -n "$build/examples/sample.kvp" "$corpus"/ 2>/dev/null || true
    cp -n "$here"/fuzz/seeds/fuzz_project_stream/* "$corpus"/ 2>/dev/null || true ;;
  esac
  # The language readers start from the base table and the language files the build made.
  [ "$t" = fuzz_language_files ] && cp -n "$build"/bin/BASE.RLF "$build"/bin/*.rlf "$corpus"/ 2>/dev/null || true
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
}

run_target() {
  local t=$1
  prepare_corpus "$t"
  "$build/bin/$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$build/logs/$t-" "$build/corpus-$t"
}

failed=0
if [ "$jobs" -le 1 ]; then
  for t in "${targets[@]}"; do
    echo "== $t for ${secs}s"
    run_target "$t" 2>&1 | tee "$build/logs/$t.log" || failed=1
  done
else
  for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    echo "== $t for ${secs}s (log: build-fuzz/logs/$t.log)"
    rm -f "$build/logs/$t.rc"
    (
      set +e
      run_target "$t" >"$build/logs/$t.log" 2>&1
      echo $? >"$build/logs/$t.rc"
    ) &
  done
  wait
  for t in "${targets[@]}"; do
    [ "$(cat "$build/logs/$t.rc" 2>/dev/null)" = 0 ] || { echo "!! $t failed; see build-fuzz/logs/$t.log"; failed=1; }
  done
fi
for t in "${targets[@]}"; do
  printf '%-22s %s\n' "$t" "$(grep -E '^#[0-9]+' "$build/logs/$t.log" | tail -1)"
done
exit $failed
