#!/bin/sh
# Drives kivo-designer off screen with key scripts (KIVO_KEY_SCRIPT) as a user drives it,
# in a home folder of its own, and checks what it showed and what reached the disk.
#   kivo_designer_keys.sh CASE PROGRAM PROJECT_INFO SAMPLE WORKDIR
# PROJECT_INFO lists what a file holds as the core reads it.
set -u
case_name=$1 program=$2 info=$3 sample=$4 work=$5/$1
rm -rf "$work"
mkdir -p "$work/home/Documents" "$work/config/kivo" "$work/files"
fail() { echo "FAIL: $*"; [ -f "$work/err" ] && sed 's/^/  stderr: /' "$work/err"; exit 1; }

# Runs the program (with the arguments given) on the key script given on standard input.
run() {
  cat >"$work/keys"
  env HOME="$work/home" XDG_CONFIG_HOME="$work/config" KIVO_KEY_SCRIPT="$work/keys" QT_QPA_PLATFORM=offscreen \
    timeout 60 "$program" "$@" >"$work/out" 2>"$work/err"
  status=$?
  [ $status -eq 124 ] && fail "the program did not finish: the key script is stuck"
  grep -q "kivo key script" "$work/err" && fail "the key script failed"
  return 0
}

case $case_name in
help)
  # F1 shows the help in the designer's own window, with no browser to ask.
  cp "$sample" "$work/files/p.kvp"
  run "$work/files/p.kvp" <<EOF
wait Kivo Designer
key F1
wait Kivo Help
close
wait Kivo Designer - p.kvp
key Alt+X
EOF
  [ $status -eq 0 ] || fail "exit status $status"
  ;;
damaged)
  # A damaged file is reported, and a new project offered in its place; its first Save
  # proposes the documents folder, and the damaged file stays as it was.
  head -c 300 "$sample" >"$work/files/damaged.kvp"
  cp "$work/files/damaged.kvp" "$work/damaged.orig"
  run "$work/files/damaged.kvp" <<EOF
wait is not a project the designer can open
key Return
wait Kivo Designer - KivoProject
key Ctrl+S
wait Save Project As
key Return
wait Kivo Designer - untitled.kvp
key Alt+X
EOF
  [ $status -eq 0 ] || fail "exit status $status"
  grep -q "damaged.kvp is not a project the designer can open, and was left as it is" "$work/err" ||
    fail "the damaged file is not named"
  cmp -s "$work/files/damaged.kvp" "$work/damaged.orig" || fail "the damaged file changed"
  "$info" "$work/home/Documents/untitled.kvp" >"$work/info" 2>>"$work/err" ||
    fail "the new project is not in the documents folder: $(ls -R "$work/home" "$work/files")"
  # Quit leaves as before, with the file's status.
  run "$work/files/damaged.kvp" <<EOF
wait is not a project the designer can open
key Escape
EOF
  [ $status -eq 2 ] || fail "quit: exit status $status, wanted 2"
  cmp -s "$work/files/damaged.kvp" "$work/damaged.orig" || fail "the damaged file changed"
  ;;
new-project)
  # Started without a file, the first Save proposes untitled.kvp in the documents folder,
  # not in the folder the program was started from.
  (cd "$work/files" && run <<EOF
wait Kivo Designer
key Ctrl+S
wait Save Project As
key Return
wait Kivo Designer - untitled.kvp
key Alt+X
EOF
  [ $status -eq 0 ] || fail "exit status $status"
  [ ! -e "$work/files/untitled.kvp" ] || fail "saved in the working folder"
  "$info" "$work/home/Documents/untitled.kvp" >"$work/info" 2>>"$work/err" ||
    fail "nothing saved in the documents folder: $(ls -R "$work/home")") || exit 1
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
