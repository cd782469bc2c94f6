#!/usr/bin/env bash
# host_from_install.sh WAY BUILD_DIR HOST_SOURCE SAMPLE
# Installs BUILD_DIR under a temporary prefix, builds the C example host against it (WAY is
# "cmake" or "pkg-config"), and runs it on a copy of SAMPLE: it must load the project and
# report it unchanged.
set -euo pipefail
way=$1 build=$2 source=$3 sample=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
case "$way" in
  cmake)
    cmake -S "$source" -B "$work/host" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
    cmake --build "$work/host" >/dev/null
    host="$work/host/kivo-host-c" ;;
  pkg-config)
    export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
    # shellcheck disable=SC2046
    cc -std=c99 -Wall -Wextra -pedantic -o "$work/kivo-host-c" "$source/host.c" $(pkg-config --cflags --libs kivo)
    host="$work/kivo-host-c" ;;
  *) echo "unknown way $way" >&2; exit 2 ;;
esac
# The installed program uses the installed libraries, not the build folder's.
linked=$(ldd "$host" | awk '$1 == "libkivo.so" { print $3 }')
[ "$(realpath "$linked")" = "$(realpath "$work/prefix/lib/libkivo.so")" ] ||
  { echo "not linked to the installed libkivo.so: $linked"; exit 1; }
cp "$sample" "$work/sample.kvp"
out=$("$host" --no-show "$work/sample.kvp")
echo "$out"
echo "$out" | grep -q "project unchanged"
cmp "$sample" "$work/sample.kvp"
