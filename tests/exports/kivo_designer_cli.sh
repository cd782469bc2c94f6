#!/bin/sh
# Runs the host program kivo-designer the way a user or a script does and checks what
# it leaves behind.
#   kivo_designer_cli.sh CASE PROGRAM SAMPLE WORKDIR
set -u
case_name=$1 program=$2 sample=$3 work=$4
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

case $case_name in
no-display)
  # One clear line, no crash, exit status 1.
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$sample" 2>&1)
  status=$?
  [ $status -eq 1 ] || fail "exit status $status, wanted 1"
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "more than one line: $out"
  printf '%s\n' "$out" | grep -q "no display server" || fail "unexpected text: $out"
  ;;
screenshot)
  # Works without a display server; writes a PNG; leaves the project file alone.
  cp "$sample" "$work/shot.kvp"
  rm -f "$work/shot.png"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --screenshot "$work/shot.png" "$work/shot.kvp" ||
    fail "exit status $?"
  [ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "no PNG written"
  cmp -s "$sample" "$work/shot.kvp" || fail "the project file changed"
  ;;
damaged)
  # A clear message naming the file, exit status 2, and the file as it was.
  for make in truncate signature; do
    if [ $make = truncate ]; then head -c 300 "$sample" >"$work/damaged.kvp"
    else { printf 'XVPJ'; tail -c +5 "$sample"; } >"$work/damaged.kvp"; fi
    cp "$work/damaged.kvp" "$work/damaged.orig"
    out=$(QT_QPA_PLATFORM=offscreen "$program" "$work/damaged.kvp" 2>&1)
    status=$?
    [ $status -eq 2 ] || fail "$make: exit status $status, wanted 2"
    printf '%s\n' "$out" | grep -q "damaged.kvp is not a project the designer can open" || fail "$make: $out"
    cmp -s "$work/damaged.kvp" "$work/damaged.orig" || fail "$make: the file changed"
    [ -z "$(ls "$work" | grep -v '^damaged\.\(kvp\|orig\)$\|^shot\.\(kvp\|png\)$')" ] || fail "$make: stray files: $(ls "$work")"
  done
  ;;
fifo)
  # A FIFO in place of the project is refused at once, not waited on for a writer.
  # (A folder of its own: the damaged case counts the files of the work folder.)
  rm -rf "$work-fifo" && mkdir -p "$work-fifo"
  mkfifo "$work-fifo/pipe.kvp" || fail "cannot make a FIFO"
  out=$(QT_QPA_PLATFORM=offscreen timeout 20 "$program" "$work-fifo/pipe.kvp" 2>&1)
  status=$?
  rm -rf "$work-fifo"
  [ $status -ne 124 ] || fail "the designer waited on the FIFO"
  [ $status -eq 2 ] || fail "exit status $status, wanted 2: $out"
  printf '%s\n' "$out" | grep -q "pipe.kvp: it is not a regular file" || fail "unexpected text: $out"
  ;;
usage)
  "$program" --save-on-close=yes >/dev/null 2>&1
  [ $? -eq 1 ] || fail "a wrong switch was accepted"
  "$program" --help | grep -q -- "--screenshot" || fail "no usage text"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
