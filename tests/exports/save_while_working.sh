#!/bin/sh
# Drives a host of the designer off screen with a key script (KIVO_KEY_SCRIPT) as a user
# drives it with the keyboard, and checks what reached the disk.
#   save_while_working.sh CASE PROGRAM PROJECT_INFO SAMPLE WORKDIR
# PROGRAM is kivo-designer, or kivo-host-c for the case host-c. PROJECT_INFO lists what a
# file holds as the core reads it. Every case edits the sample with Ctrl+R, which the
# settings bind to New Report Page (a user's own shortcut), so the saved file must hold
# the page Page1 that the original has not.
set -u
case_name=$1 program=$2 info=$3 sample=$4 work=$5/$1
rm -rf "$work"
mkdir -p "$work/config/kivo"
chmod 777 "$work" "$work/config" "$work/config/kivo"
fail() { echo "FAIL: $*"; [ -f "$work/err" ] && sed 's/^/  stderr: /' "$work/err"; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
printf '[ShortCuts]\nKivo@New Report Page=16466\n' >"$work/config/kivo/kivo.ini"
chmod 666 "$work/config/kivo/kivo.ini"

# Runs the program on a file with the key script given on standard input; "as" names a
# user to run as, "ns" a mount namespace set up by the command in $setup.
run() {
  file=$1 how=${2:-}
  cat >"$work/keys"
  chmod 644 "$work/keys"
  set -- env XDG_CONFIG_HOME="$work/config" KIVO_KEY_SCRIPT="$work/keys" QT_QPA_PLATFORM=offscreen \
    timeout 60 "$program" "$file"
  case $how in
  as) set -- setpriv --reuid=65534 --regid=65534 --clear-groups "$@" ;;
  ns) set -- unshare $unshare_flags sh -c "$setup"' && { "$@"; s=$?; '"$after"'; exit $s; }' sh "$@" ;;
  esac
  "$@" >"$work/out" 2>"$work/err"
  status=$?
  [ $status -eq 124 ] && fail "the program did not finish: the key script is stuck"
  grep -q "kivo key script" "$work/err" && fail "the key script failed"
  return 0
}
# The file loads, and holds the page the edit made.
has_new_page() {
  "$info" "$1" >"$work/info" 2>>"$work/err" || fail "$1 does not load"
  grep -q "^page .*\.Page1 " "$work/info" || fail "$1 does not hold the new page: $(cat "$work/info")"
}
unchanged() { cmp -s "$sample" "$1" || fail "$1 changed"; }

case $case_name in
ctrl-s)
  # Ctrl+S writes the file; closing after it asks nothing (the script would be stuck).
  cp "$sample" "$work/p.kvp"
  run "$work/p.kvp" <<EOF
wait Kivo Designer
key Ctrl+R
key Ctrl+S
key Alt+X
EOF
  [ $status -eq 0 ] || fail "exit status $status"
  has_new_page "$work/p.kvp"
  ;;
close-question)
  # Cancel keeps working; Discard closes and leaves the file alone.
  cp "$sample" "$work/p.kvp"
  run "$work/p.kvp" <<EOF
wait Kivo Designer
key Ctrl+R
key Alt+X
wait Save the changes to p.kvp
key Escape
wait Kivo Designer - p.kvp*
key Alt+X
wait Save the changes to p.kvp
key Alt+D
EOF
  [ $status -eq 0 ] || fail "exit status $status"
  unchanged "$work/p.kvp"
  # Save in the question writes the file before the window goes.
  run "$work/p.kvp" <<EOF
wait Kivo Designer
key Ctrl+R
key Alt+X
wait Save the changes to p.kvp
key Return
EOF
  [ $status -eq 0 ] || fail "exit status $status"
  has_new_page "$work/p.kvp"
  ;;
read-only)
  # The folder is read-only: the reason in words, then Save As to another folder. A
  # second round cancels the offer, and closing still asks instead of dropping the work.
  mkdir -p "$work/ro" "$work/other"
  cp "$sample" "$work/ro/p.kvp"
  chmod 644 "$work/ro/p.kvp"
  chmod 555 "$work/ro"
  chmod 777 "$work/other"
  how=""
  # Permissions do not bind the superuser: the program then runs as nobody.
  if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || skip "running as root without setpriv"
    how=as
  fi
  run "$work/ro/p.kvp" $how <<EOF
wait Kivo Designer
key Ctrl+R
key Ctrl+S
wait Cannot save the project
key Return
wait Save Project As
type $work/other/saved.kvp
key Return
wait Kivo Designer - saved.kvp
key Alt+X
EOF
  [ $status -eq 0 ] || fail "exit status $status"
  grep -q "cannot save the project to $work/ro/p.kvp: the folder $work/ro is read-only" "$work/err" ||
    fail "no reason in words"
  unchanged "$work/ro/p.kvp"
  has_new_page "$work/other/saved.kvp"
  run "$work/ro/p.kvp" $how <<EOF
wait Kivo Designer
key Ctrl+R
key Ctrl+S
wait Cannot save the project
key Escape
wait Kivo Designer - p.kvp*
key Alt+X
wait Save the changes to p.kvp
key Alt+D
EOF
  [ $status -eq 0 ] || fail "exit status $status"
  unchanged "$work/ro/p.kvp"
  chmod 755 "$work/ro"
  ;;
disk-full)
  # A disk with no room left: the old file stays whole, the reason says the disk is full,
  # and Save As puts the project elsewhere. The disk is a small memory file system of a
  # mount namespace of the program's own.
  mkdir -p "$work/full" "$work/other"
  if unshare -m true 2>/dev/null; then unshare_flags=-m
  elif unshare -rm true 2>/dev/null; then unshare_flags=-rm
  else skip "no mount namespace can be made here"; fi
  setup="mount -t tmpfs -o size=64k tmpfs '$work/full' && cp '$sample' '$work/full/p.kvp' &&
         { dd if=/dev/zero of='$work/full/filler' bs=1k count=100 2>/dev/null; true; }"
  # The file system goes with the namespace: what the save left is copied out first.
  after="cp '$work/full/p.kvp' '$work/full.after'"
  run "$work/full/p.kvp" ns <<EOF
wait Kivo Designer
key Ctrl+R
key Ctrl+S
wait Cannot save the project
key Return
wait Save Project As
type $work/other/saved.kvp
key Return
wait Kivo Designer - saved.kvp
key Alt+X
EOF
  grep -q "mount" "$work/err" && skip "the memory file system cannot be mounted: $(head -1 "$work/err")"
  [ $status -eq 0 ] || fail "exit status $status"
  grep -q "cannot save the project to $work/full/p.kvp: the disk is full" "$work/err" || fail "no reason in words"
  unchanged "$work/full.after"
  has_new_page "$work/other/saved.kvp"
  ;;
host-c)
  # The C example saves through its procedure while the window is open.
  cp "$sample" "$work/p.kvp"
  run "$work/p.kvp" <<EOF
wait Kivo Designer
key Ctrl+R
key Ctrl+S
key Alt+X
EOF
  [ $status -eq 0 ] || fail "exit status $status"
  grep -q "saved 1 time(s) to $work/p.kvp while the window was open" "$work/out" || fail "$(cat "$work/out")"
  has_new_page "$work/p.kvp"
  ;;
bad-script)
  # A script that cannot be played ends the program with status 3 and names the line, so
  # a test never waits for an answer nobody gives; the file is left alone.
  cp "$sample" "$work/p.kvp"
  for script in "wait Kivo Designer
press Ctrl+S" "wait Kivo Designer
key Ctrl+R
key Ctrl+Nothing"; do
    printf '%s\n' "$script" >"$work/keys"
    XDG_CONFIG_HOME="$work/config" KIVO_KEY_SCRIPT="$work/keys" QT_QPA_PLATFORM=offscreen \
      timeout 60 "$program" "$work/p.kvp" >"$work/out" 2>"$work/err"
    status=$?
    [ $status -eq 3 ] || fail "exit status $status, wanted 3"
    line=$(printf '%s\n' "$script" | wc -l)
    grep -q "kivo key script, line $line: " "$work/err" || fail "the failing line is not named"
    unchanged "$work/p.kvp"
  done
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
